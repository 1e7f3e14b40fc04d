/*
 * Follows an invoice from its data to the finished ODT document. The name lines and placeholder
 * values are checked on their own first, then the two steps on real files: word_pv_erstellen picks
 * the template and creates the document under its number, and word_pv_ersetzen fills it. The
 * second step works on the document of the first, whose paths the object keeps, so the order is
 * fixed. The tests on files use demo templates in a temporary folder, and the last one has
 * LibreOffice convert the result to compare what is printed.
 */
#include "billing/rechnungsdokument.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fstream>

#include "billing/demovorlagen.h"
#include "platform/docs/odtdocument.h"
#include "platform/docs/odtpackage.h"
#include "platform/docs/office.h"
#include "platform/os/processes.h"

namespace kalvera {
namespace {

// A document that cannot be opened is recorded as a failure and read as empty text, so the calling
// test goes on to its remaining checks.
std::string text(const QString& pfad) {
    auto d = docs::OdtDocument::open(pfad.toStdString());
    EXPECT_TRUE(d.isOk()) << d.status().message;
    return d ? d.value().plainText() : std::string();
}

// First and last name share a line when their trimmed lengths add up to at most 32, not counting
// the blank between them. Then the top line stays empty and the salutation moves to the second.
TEST(Namensregel, TableOfCases) {
    struct Fall {
        const char* anrede;
        const char* titel;
        const char* vname;
        const char* fname;
        // The three lines from top to bottom. Without a title the salutation keeps its trailing
        // blank, as in "An ".
        namenszeilen erwartet;
    };
    const Fall faelle[] = {
        // 3 + 6 characters: one name line, the address moves up
        {"An", "", "Eva", "Mayer ", {"", "An ", "Eva Mayer"}},
        {"An", "Dr.", " Eva", "Mayer", {"", "An Dr.", "Eva Mayer"}},
        // 20 + 12 = 32 still share a line
        {"An", "", "Annemarie Elisabetha", "Schmidt-Kolb", {"", "An ", "Annemarie Elisabetha Schmidt-Kolb"}},
        // 20 + 13 = 33 stay on two lines
        {"An",
         "Prof.",
         "Annemarie Elisabetha",
         "Schmidt-Kolbe",
         {"An Prof.", "Annemarie Elisabetha", "Schmidt-Kolbe"}},
    };
    for (const Fall& f : faelle) {
        rechnungsempfaenger e;
        e.anrede = QString::fromUtf8(f.anrede);
        e.titel = QString::fromUtf8(f.titel);
        e.vname = QString::fromUtf8(f.vname);
        e.fname = QString::fromUtf8(f.fname);
        EXPECT_EQ(namensregel(e), f.erwartet) << f.vname << " " << f.fname;
    }
}

// Sample data shared by the tests below. The postcode has only four digits, 7951, and has to come
// out as 07951.
rechnungsdaten beispiel() {
    rechnungsdaten d;
    d.empfaenger = {"An", "Dr.", "Erika", "Mustermann", "Hauptstraße 7a", "D", "7951", "Demoort"};
    d.rn1 = QStringLiteral("001P1");
    d.rn2 = QStringLiteral("2025");
    d.kontaktdatum = QStringLiteral("09.04.2025");
    d.rechnungsdatum = QStringLiteral("10.04.2025");
    d.anredenamen = QStringLiteral("Mustermann");
    // Not the sum of the two positions below, so 84,50 in the document shows that the amount is
    // taken from here and not added up from the text.
    d.rechnungsbetrag = 84.5;
    d.rechnungstext = QStringLiteral(
        "Nr.  Leistung                 Betrag\r\n1    Beratung                  10,72\r\n"
        "5    Symptombez. Untersuchung  10,72");
    return d;
}

TEST(Rechnungsplatzhalter, ValuesOfTheInvoiceTemplate) {
    const auto werte = rechnungsplatzhalter(beispiel());
    // The map is only for looking up by name. A missing placeholder gives an empty string there
    // and so fails its comparison.
    std::map<QString, QString> m(werte.begin(), werte.end());
    // Checked on the list itself, because the map sorts its keys and loses the original order.
    EXPECT_EQ(werte.front().first, QStringLiteral("<rechnr>"));
    EXPECT_EQ(m[QStringLiteral("<rechnr>")], QStringLiteral("001P1/2025"));
    EXPECT_EQ(m[QStringLiteral("<plz>")], QStringLiteral("07951"));
    EXPECT_EQ(m[QStringLiteral("<rechnungswert>")], QStringLiteral("84,50 Euro"));
    // The title comes from the recipient and is put before the name, which is stored without it.
    EXPECT_EQ(m[QStringLiteral("<anredenamen>")], QStringLiteral("Dr. Mustermann"));
    EXPECT_EQ(m[QStringLiteral("<name2>")], QStringLiteral("Erika Mustermann"));
    // Counted on the list, since looking up a missing key would add an entry to the map.
    EXPECT_EQ(werte.size(), 11u);
}

// Writes the templates anew for each test, so a test may delete or replace them without affecting
// the others.
class Rechnungsdokument : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(demovorlagen_schreiben(tmp.path())); }
    QString rechnung(const QString& name) const { return QDir(tmp.path()).filePath("rechnungen/" + name); }
    // Has to be declared before dok, which is initialised with its path.
    QTemporaryDir tmp;
    rechnungsdokument dok{tmp.path()};
};

TEST_F(Rechnungsdokument, DemoTemplateIsFilledCompletely) {
    const rechnungsdaten d = beispiel();
    ASSERT_TRUE(dok.word_pv_erstellen(d));
    EXPECT_EQ(dok.ausgdnword(), rechnung("r001P1_2025.odt"));
    EXPECT_TRUE(dok.ausgdnvorlage().endsWith(QStringLiteral("/pv_rvorlage.odt")));
    ASSERT_TRUE(dok.word_pv_ersetzen(d));
    const QString t = QString::fromStdString(text(dok.ausgdnword()));
    // No placeholder is left.
    EXPECT_FALSE(t.contains(QRegularExpression(QStringLiteral("<[a-z0-9_]+>")))) << t.toStdString();
    // The last fragment begins with a line break and spans two lines: the CR LF in the invoice
    // text must have become line breaks, and the runs of blanks that form the columns must be
    // kept.
    for (const char* teil :
         {"Privatrechnung Nr. 001P1/2025", "Rechnungsdatum: 10.04.2025", "Leistungstag: 09.04.2025",
          "07951 Demoort", "Sehr geehrte(r) Dr. Mustermann,", "Rechnungsbetrag: 84,50 Euro",
          "\n1    Beratung                  10,72\n5    Symptombez. Untersuchung  10,72"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(teil))) << teil << "\n" << t.toStdString();
    // The plain text says nothing about formatting, so the style of the amount is checked in the
    // XML.
    auto xml = docs::readPart(dok.ausgdnword().toStdString(), "content.xml");
    ASSERT_TRUE(xml);
    EXPECT_NE(xml.value().find("<text:span text:style-name=\"KalveraFett\">84,50 Euro</text:span>"),
              std::string::npos);
}

TEST_F(Rechnungsdokument, IntegratedCareUsesTheSecondTemplateWithoutTheShape) {
    rechnungsdaten d = beispiel();
    // The salutation decides which template is used; the rest of the data stays the same.
    d.empfaenger.anrede = QStringLiteral("Morvena Kliniken");
    ASSERT_TRUE(dok.word_pv_erstellen(d));
    EXPECT_TRUE(dok.ausgdnvorlage().endsWith(QStringLiteral("/pv_rvorlage_ok.odt")));
    // Makes sure the template contains the hint at all. Otherwise its absence from the filled
    // document would prove nothing.
    ASSERT_TRUE(text(dok.ausgdnvorlage()).find("Hinweis für Patienten") != std::string::npos);
    ASSERT_TRUE(dok.word_pv_ersetzen(d));
    const std::string t = text(dok.ausgdnword());
    EXPECT_EQ(t.find("Hinweis für Patienten"), std::string::npos);
    EXPECT_NE(t.find("Sammelrechnung Nr. 001P1/2025"), std::string::npos);
    // "An" (and a salutation that only contains the name later) keeps the first template.
    d.empfaenger.anrede = QStringLiteral("An Morvena");
    // A new number is needed because the document for 001P1 exists and would be refused.
    d.rn1 = QStringLiteral("002P1");
    ASSERT_TRUE(dok.word_pv_erstellen(d));
    EXPECT_TRUE(dok.ausgdnvorlage().endsWith(QStringLiteral("/pv_rvorlage.odt")));
}

TEST_F(Rechnungsdokument, StepsReportTheirFailuresAndLeaveNoHalfMadeDocument) {
    rechnungsdaten d = beispiel();
    // A document of that number exists (another workstation took it): it is not replaced.
    ASSERT_TRUE(dok.word_pv_erstellen(d));
    EXPECT_EQ(dok.word_pv_erstellen(d).number, err::FileExists);

    // A template without the bookmark cannot take the invoice text: the document goes again.
    const QString vorlage = QDir(tmp.path()).filePath(QStringLiteral("pv_rvorlage.odt"));
    ASSERT_TRUE(QFile::remove(vorlage));
    // This template has the placeholder for the number but no bookmark goaetext. Creating the
    // document therefore succeeds, and only filling it fails.
    ASSERT_TRUE(docs::writeTextPackage(
        vorlage.toStdString(),
        {{"content.xml",
          "<?xml version=\"1.0\"?><office:document-content "
          "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>"
          "<text:p>&lt;rechnr&gt;</text:p></office:text></office:body></office:document-content>"}}));
    d.rn1 = QStringLiteral("003P1");
    ASSERT_TRUE(dok.word_pv_erstellen(d));
    const Status s = dok.word_pv_ersetzen(d);
    EXPECT_FALSE(s.isOk());
    EXPECT_NE(s.message.find("goaetext"), std::string::npos);
    // The document had already been created by the first step, so the failing second step has to
    // remove it.
    EXPECT_FALSE(QFile::exists(rechnung("r003P1_2025.odt")));

    // A missing template is named.
    ASSERT_TRUE(QFile::remove(vorlage));
    d.rn1 = QStringLiteral("004P1");
    const Status fehlt = dok.word_pv_erstellen(d);
    EXPECT_EQ(fehlt.number, err::FileNotFound);
    EXPECT_NE(fehlt.message.find("pv_rvorlage.odt"), std::string::npos);
    EXPECT_FALSE(QFile::exists(rechnung("r004P1_2025.odt")));
    // After the failed first step there is no document to fill, and the second step must report
    // that too.
    EXPECT_EQ(dok.word_pv_ersetzen(d).number, err::FileNotFound);

    // A number that is no file name never becomes a path.
    d.rn1 = QStringLiteral("../../x");
    EXPECT_EQ(dok.word_pv_erstellen(d).number, err::InvalidValue);
}

// The demo invoice as LibreOffice itself prints it.
TEST_F(Rechnungsdokument, FilledDemoInvoiceConvertedByLibreOfficeHoldsTheValues) {
    // Needs both LibreOffice and pdftotext. Where one is absent the test is skipped and does not
    // count as failed.
    auto office = docs::findOffice();
    if (!office) GTEST_SKIP() << "LibreOffice (soffice) is not installed: the conversion check is skipped";
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the conversion check is skipped";
    const rechnungsdaten d = beispiel();
    ASSERT_TRUE(dok.word_pv_erstellen(d));
    ASSERT_TRUE(dok.word_pv_ersetzen(d));
    os::Processes p;
    // The conversion gets a profile folder of its own inside the temporary folder, which keeps it
    // apart from the user's LibreOffice profile and from an instance running with it.
    auto pdf = docs::convertDocument(p, *office, QDir(tmp.path()).filePath("profil").toStdString(),
                                     dok.ausgdnword().toStdString(), tmp.path().toStdString(), "pdf", 180000);
    ASSERT_TRUE(pdf.isOk()) << pdf.status().message;
    const std::string txt = QDir(tmp.path()).filePath("r.txt").toStdString();
    // The PDF is turned into text so it can be searched; the option keeps the arrangement of the
    // page.
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf.value() + "' '" + txt + "'").c_str()), 0);
    std::ifstream in(txt);
    const std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* teil : {"Privatrechnung Nr. 001P1/2025", "Erika Mustermann", "07951 Demoort",
                             "Rechnungsbetrag: 84,50 Euro", "Beratung", "Symptombez. Untersuchung"})
        EXPECT_NE(t.find(teil), std::string::npos) << teil << "\n" << t;
    EXPECT_EQ(t.find("<rechnr>"), std::string::npos) << t;
}

}  // namespace
}  // namespace kalvera
