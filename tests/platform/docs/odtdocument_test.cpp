/*
 * Checks how an OpenDocument text is filled in: placeholders replaced, shapes removed, text set at
 * a bookmark, and the package opened, saved and copied. A typical test writes a small document
 * with the fixture, changes it through OdtDocument, saves it, and then opens the file again, so
 * that what counts is the file on disk and not the state in memory. The results are read in two
 * ways, as plain text and as the XML of the content part, because styles and runs do not show in
 * the text. Each test works in a directory of its own.
 */
#include "platform/docs/odtdocument.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>

#include "platform/docs/odtfixture.h"
#include "platform/docs/odtpackage.h"

namespace fs = std::filesystem;
using namespace kalvera;
using namespace kalvera::docs;
using kalvera::docs::odtfixture::writeOdt;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp overwrites the X characters in place with the name it chose, so it needs a
        // writable string and not a literal.
        std::string tmpl = (fs::temp_directory_path() / "kalvera-docs-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    // The directory goes with all its files when the test ends, also after a failed ASSERT, which
    // leaves the test by a plain return.
    ~TempDir() { fs::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// Gives the parsed content part for XPath checks. A part that cannot be read is recorded as a
// failure and yields an empty document.
pugi::xml_document contentOf(const std::string& path) {
    pugi::xml_document d;
    auto xml = readPart(path, "content.xml");
    EXPECT_TRUE(xml.isOk()) << xml.status().message;
    if (xml) {
        // By default pugixml drops text nodes that hold only white space. The extra flag keeps
        // them, as blanks between runs are part of the text.
        EXPECT_TRUE(d.load_string(xml.value().c_str(), pugi::parse_default | pugi::parse_ws_pcdata));
    }
    return d;
}

// EXPECT is used because the ASSERT macros return without a value and so do not compile in a
// function that returns one.
OdtDocument opened(const std::string& path) {
    auto doc = OdtDocument::open(path);
    EXPECT_TRUE(doc.isOk()) << doc.status().message;
    return std::move(doc).value();
}

}  // namespace

TEST(OdtDocument, PlaceholdersAreReplacedEverywhereAlsoWhereSpansSplitThem) {
    TempDir dir;
    const std::string f = dir.file("t.odt");
    // "<rechnr>" split over three runs, a second whole one in the same paragraph, one in a text box
    // inside another paragraph and one in the page header.
    ASSERT_TRUE(
        writeOdt(f,
                 "<text:p>Nr. <text:span text:style-name=\"T1\">&lt;rech</text:span>n"
                 "<text:span text:style-name=\"T1\">r&gt;</text:span>, wieder &lt;rechnr&gt;.</text:p>"
                 "<text:p>Anker<draw:frame draw:name=\"Rahmen\"><draw:text-box><text:p>Box &lt;rechnr&gt;"
                 "</text:p></draw:text-box></draw:frame></text:p>"
                 "<text:p>&lt;rech<text:s/>nr&gt; bleibt</text:p>",
                 "<text:p>Kopf &lt;rechnr&gt;</text:p>"));
    OdtDocument doc = opened(f);
    // The four are two in the first paragraph, one in the text box and one in the page header, so
    // the count spans the content and the styles part.
    EXPECT_EQ(doc.replaceAll("<rechnr>", "001P1/2024"), 4);
    ASSERT_TRUE(doc.save());

    OdtDocument back = opened(f);
    const std::string text = back.plainText();
    EXPECT_NE(text.find("Nr. 001P1/2024, wieder 001P1/2024."), std::string::npos) << text;
    EXPECT_NE(text.find("Box 001P1/2024"), std::string::npos) << text;
    // A space element between the halves is a real blank: that is no placeholder.
    EXPECT_NE(text.find("<rech nr> bleibt"), std::string::npos) << text;
    auto styles = readPart(f, "styles.xml");
    ASSERT_TRUE(styles);
    EXPECT_NE(styles.value().find("Kopf 001P1/2024"), std::string::npos);
    // The formatting of the first part stays with the text that took its place.
    pugi::xml_document c = contentOf(f);
    // The placeholder began in the first span with "<rech", so the whole value lands there and the
    // later runs lose their share of the placeholder.
    EXPECT_STREQ(c.select_node("//text:p[1]/text:span[1]").node().child_value(), "001P1/2024");
}

TEST(OdtDocument, ValuesAreWrittenAsTextNeverAsMarkup) {
    TempDir dir;
    const std::string f = dir.file("t.odt");
    ASSERT_TRUE(writeOdt(f, "<text:p>An &lt;name1&gt;</text:p>"));
    OdtDocument doc = opened(f);
    // The value holds everything that could damage the XML: tags, an ampersand, quotes, a double
    // blank, a tab and a control character that XML 1.0 does not allow.
    const std::string evil = "</text:p><text:p>Fremd & \"Co\" <b>  zwei\tTab\x07";
    EXPECT_EQ(doc.replaceAll("<name1>", evil), 1);
    ASSERT_TRUE(doc.save());

    auto xml = readPart(f, "content.xml");
    ASSERT_TRUE(xml);
    EXPECT_EQ(xml.value().find("<b>"), std::string::npos);
    EXPECT_EQ(xml.value().find('\x07'), std::string::npos);
    pugi::xml_document c = contentOf(f);
    // Had the tags in the value been taken as markup, there would be two paragraphs here.
    EXPECT_EQ(c.select_nodes("//text:p").size(), 1u);
    // The tags come back as plain characters, the double blank and the tab survive, and the
    // control character is gone. The line break at the end closes the paragraph.
    EXPECT_EQ(opened(f).plainText(), "An </text:p><text:p>Fremd & \"Co\" <b>  zwei\tTab\n");
}

TEST(OdtDocument, BoldValueStandsInARunOfBoldType) {
    TempDir dir;
    const std::string f = dir.file("t.odt");
    // The placeholder starts in the bare text of the paragraph and ends inside an italic span, so
    // the bold value cannot simply take over one existing run.
    ASSERT_TRUE(writeOdt(f,
                         "<text:p>Betrag: &lt;rechnungs<text:span text:style-name=\"T1\">wert&gt;</text:span>"
                         " zahlbar</text:p>"));
    OdtDocument doc = opened(f);
    EXPECT_EQ(doc.replaceAll("<rechnungswert>", "84,50 Euro", true), 1);
    ASSERT_TRUE(doc.save());

    pugi::xml_document c = contentOf(f);
    pugi::xml_node run = c.select_node("//text:span[text()='84,50 Euro']").node();
    ASSERT_TRUE(run);
    const std::string style = run.attribute("text:style-name").value();
    // The run only names its style; the weight stands in the style definition, so the name has to
    // be followed there.
    pugi::xml_node props =
        c.select_node(("//style:style[@style:name='" + style + "']/style:text-properties").c_str()).node();
    EXPECT_STREQ(props.attribute("fo:font-weight").value(), "bold");
    EXPECT_EQ(opened(f).plainText(), "Betrag: 84,50 Euro zahlbar\n");
}

TEST(OdtDocument, NamedShapeIsRemovedAndOthersStay) {
    TempDir dir;
    const std::string f = dir.file("t.odt");
    ASSERT_TRUE(writeOdt(f,
                         "<text:p><draw:frame draw:name=\"Text Box 95\"><draw:text-box><text:p>Hinweis"
                         "</text:p></draw:text-box></draw:frame><draw:custom-shape draw:name=\"Logo\"/>"
                         "Brief</text:p>"));
    OdtDocument doc = opened(f);
    // The result is the number of shapes removed; a name that no shape bears gives 0 and is no
    // error.
    EXPECT_EQ(doc.removeShapes("Text Box 95"), 1);
    EXPECT_EQ(doc.removeShapes("Text Box 9"), 0);
    ASSERT_TRUE(doc.save());
    pugi::xml_document c = contentOf(f);
    EXPECT_FALSE(c.select_node("//draw:frame"));
    EXPECT_TRUE(c.select_node("//draw:custom-shape[@draw:name='Logo']"));
    // The text inside the frame goes with it, while the paragraph that held the frame keeps its
    // own text.
    EXPECT_EQ(opened(f).plainText(), "Brief\n");
}

TEST(OdtDocument, TextAtBookmarkKeepsLinesAndBlanksInTheMonospacedFont) {
    TempDir dir;
    const std::string f = dir.file("t.odt");
    ASSERT_TRUE(writeOdt(
        f, "<text:p>Leistungen:<text:bookmark text:name=\"goaetext\"/></text:p><text:p>Ende</text:p>"));
    OdtDocument doc = opened(f);
    // Both kinds of line end occur, and the leading break puts the first item on a new line below
    // "Leistungen:". The runs of blanks form the columns; OpenDocument readers collapse plain
    // repeated blanks, so they need a special form in the XML.
    const std::string text = "\r\n  1 Beratung          10,72\r\n    Summe            10,72";
    ASSERT_TRUE(doc.insertAtBookmark("goaetext", text));
    // An unknown bookmark is reported as an error, and the text inserted before it is still saved.
    EXPECT_EQ(doc.insertAtBookmark("fehlt", "x").number, err::InvalidValue);
    ASSERT_TRUE(doc.save());

    EXPECT_EQ(opened(f).plainText(),
              "Leistungen:\n  1 Beratung          10,72\n    Summe            10,72\nEnde\n");
    pugi::xml_document c = contentOf(f);
    pugi::xml_node run = c.select_node("//text:bookmark/following-sibling::text:span").node();
    ASSERT_TRUE(run);
    pugi::xml_node props =
        c.select_node(("//style:style[@style:name='" + std::string(run.attribute("text:style-name").value()) +
                       "']/style:text-properties")
                          .c_str())
            .node();
    EXPECT_STREQ(props.attribute("style:font-name").value(), "Courier New");
    EXPECT_STREQ(props.attribute("fo:font-size").value(), "10pt");
    // A style refers to a font by name, so the font itself has to be declared in the document too,
    // here with a fixed pitch.
    EXPECT_TRUE(c.select_node("//style:font-face[@style:name='Courier New'][@style:font-pitch='fixed']"));
}

// The OpenDocument standard wants this entry first and stored without compression, so that
// programs can tell the file type from its first bytes.
TEST(OdtPackage, SavedFileKeepsTheMimetypeFirstAndUncompressed) {
    TempDir dir;
    const std::string f = dir.file("t.odt");
    ASSERT_TRUE(writeOdt(f, "<text:p>&lt;datum&gt;</text:p>"));
    OdtDocument doc = opened(f);
    doc.replaceAll("<datum>", "05.03.2024");
    ASSERT_TRUE(doc.save());
    int code = 0;
    zip_t* za = zip_open(f.c_str(), ZIP_RDONLY, &code);
    ASSERT_NE(za, nullptr);
    zip_stat_t st;
    // Index 0 is the first entry of the archive, so this checks the order as well as the name.
    ASSERT_EQ(zip_stat_index(za, 0, 0, &st), 0);
    EXPECT_STREQ(st.name, "mimetype");
    EXPECT_EQ(st.comp_method, ZIP_CM_STORE);
    // Closes the archive without writing anything back.
    zip_discard(za);
    EXPECT_EQ(opened(f).plainText(), "05.03.2024\n");
}

TEST(OdtPackage, OpenRefusesWhatIsNoTextDocument) {
    TempDir dir;
    EXPECT_EQ(OdtDocument::open(dir.file("fehlt.odt")).status().number, err::FileNotFound);
    // The temporary stream is destroyed at the end of the statement, which writes and closes the
    // file before it is opened below.
    std::ofstream(dir.file("alt.doc")) << "\xD0\xCF\x11\xE0 old binary document";
    EXPECT_EQ(OdtDocument::open(dir.file("alt.doc")).status().number, err::InvalidValue);
    ASSERT_TRUE(writeTextPackage(dir.file("kaputt.odt"), {{"content.xml", "<x/>"}}));
    // A package whose mimetype says text, but whose content is not readable, is refused as well.
    EXPECT_EQ(OdtDocument::open(dir.file("kaputt.odt")).status().number, err::InvalidValue);
}

TEST(OdtPackage, CopyExclusiveNeverReplacesAnExistingFile) {
    TempDir dir;
    ASSERT_TRUE(writeOdt(dir.file("vorlage.odt"), "<text:p>Vorlage</text:p>"));
    std::ofstream(dir.file("r1_2024.odt")) << "fremd";
    Status s = copyExclusive(dir.file("vorlage.odt"), dir.file("r1_2024.odt"));
    EXPECT_EQ(s.number, err::FileExists);
    std::ifstream in(dir.file("r1_2024.odt"));
    // The bytes are read back because the error number alone would not show that the existing file
    // was left as it was.
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "fremd");

    ASSERT_TRUE(copyExclusive(dir.file("vorlage.odt"), dir.file("r2_2024.odt")));
    EXPECT_EQ(opened(dir.file("r2_2024.odt")).plainText(), "Vorlage\n");
    EXPECT_EQ(copyExclusive(dir.file("fehlt.odt"), dir.file("r3_2024.odt")).number, err::FileNotFound);
    // A failed copy must not leave an empty target behind, since that file would block the name
    // for the next exclusive copy.
    EXPECT_FALSE(fs::exists(dir.file("r3_2024.odt")));
}
