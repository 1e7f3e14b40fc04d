/*
 * Checks how LibreOffice is found, started, ended and used for conversion. Most tests do without
 * an installation: they look at the argument lists and the lock file, or start a shell script in
 * the place of soffice. The last test uses the real program where it is installed: it fills a
 * document, converts it to PDF and reads that back as text. Processes are started through
 * os::Processes, and the profile directory is kept inside the test's temporary directory.
 */
#include "platform/docs/office.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/docs/odtdocument.h"
#include "platform/docs/odtfixture.h"
#include "platform/os/processes.h"

namespace fs = std::filesystem;
using namespace kalvera;
using namespace kalvera::docs;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "kalvera-office-XXXXXX").string();
        // mkdtemp fills in the X characters of the string it is given and creates the directory
        // under that name.
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() { fs::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// A file that cannot be opened gives an empty string and no failure of its own.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits for the condition, however slow the machine is (up to a minute).
template <class F>
bool eventually(F condition) {
    // The condition is tested before each pause, so a result that is already there costs no
    // waiting; 6000 pauses of 10 ms make up the limit.
    for (int i = 0; i < 6000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST(Office, ArgumentsNameTheProgramsOwnProfileAsAFileUrl) {
    const auto args = editArguments("/srv/praxis 1/temp/büro", "/srv/praxis 1/rechnungen/r001P1_2024.odt");
    ASSERT_FALSE(args.empty());
    // The blank becomes %20, and "ü" is two bytes in UTF-8, C3 and BC, each encoded on its own.
    // The slashes stay as they are.
    EXPECT_EQ(args.front(), "-env:UserInstallation=file:///srv/praxis%201/temp/b%C3%BCro");
    // The document is passed as a plain path and comes last; only the profile has to be a URL.
    EXPECT_EQ(args.back(), "/srv/praxis 1/rechnungen/r001P1_2024.odt");
    const auto conv = convertArguments("/p", "/d/a.odt", "/o", "pdf");
    EXPECT_NE(std::find(conv.begin(), conv.end(), "--headless"), conv.end());
    // Left as they are, "#" would start a fragment, "?" a query and "%" an escape, and the path
    // would be cut or misread.
    EXPECT_EQ(fileUrl("/a#b?c%"), "file:///a%23b%3Fc%25");
}

TEST(Office, MissingInstallationIsReportedAndNothingStarts) {
    TempDir dir;
    os::Processes processes;
    OfficeEditor editor(processes, std::nullopt, dir.file("profil"));
    EXPECT_FALSE(editor.available());
    // The missing program is reported as FileNotFound before the document matters, which does not
    // exist here either.
    EXPECT_EQ(editor.open(dir.file("r.odt")).status().number, err::FileNotFound);
}

// A stand-in for soffice that writes the arguments it received and then stays running like an editor.
TEST(Office, EditorStartsItsOwnChildWithTheArgumentListAndEndsOnlyThat) {
    TempDir dir;
    const std::string fake = dir.file("soffice");
    // Asked for its version, the script answers and ends. Otherwise it writes one argument per
    // line to args.tmp and renames that to args, so whoever waits for args never reads a
    // half-written list. The exec replaces the shell by sleep, so the process number stays the
    // same and ending it leaves no second process behind.
    std::ofstream(fake) << "#!/bin/sh\n[ \"$1\" = --version ] && { echo 'LibreOffice 9.9'; exit 0; }\nprintf "
                           "'%s\\n' \"$@\" > \""
                        << dir.file("args.tmp") << "\"\nmv \"" << dir.file("args.tmp") << "\" \""
                        << dir.file("args") << "\"\n"
                        << "exec sleep 60\n";
    ::chmod(fake.c_str(), 0755);
    auto office = findOffice(dir.path.string());
    ASSERT_TRUE(office.has_value());
    EXPECT_EQ(office->program, fake);
    // The version is what the script prints when it is called with --version.
    EXPECT_EQ(office->version, "LibreOffice 9.9");

    // In a shell this name would fall apart at the blanks and the semicolon and would run the
    // commands in it. It has to arrive as one single argument.
    const std::string doc = dir.file("r 1; rm -rf x $(id).odt");
    std::ofstream(doc) << "x";
    os::Processes processes;
    OfficeEditor editor(processes, office, dir.file("profil"));
    auto pid = editor.open(doc);
    ASSERT_TRUE(pid.isOk()) << pid.status().message;
    // open returns once the child has been started, not when the script has written its list, so
    // the test has to wait.
    ASSERT_TRUE(eventually([&] { return fs::exists(dir.file("args")); }));
    const std::string args = readAll(dir.file("args"));
    EXPECT_NE(args.find("-env:UserInstallation=" + fileUrl(dir.file("profil")) + "\n"), std::string::npos);
    EXPECT_NE(args.find("\n" + doc + "\n"), std::string::npos) << args;
    // The profile directory did not exist before; opening a document creates it.
    EXPECT_TRUE(fs::is_directory(dir.file("profil")));

    EXPECT_TRUE(editor.isRunning(*pid));
    // The test's own process is running but was not started by the editor, so quit has to refuse
    // its number.
    EXPECT_EQ(editor.quit(::getpid()).number, err::NotPermitted);
    ASSERT_TRUE(editor.quit(*pid));
    // The end of the process is awaited, as it need not be over at the moment quit returns.
    EXPECT_TRUE(eventually([&] { return !editor.isRunning(*pid); }));
}

TEST(Office, DocumentIsOpenWhileItsLockFileStands) {
    TempDir dir;
    const std::string doc = dir.file("r001P1_2024.odt");
    EXPECT_FALSE(documentOpen(doc));
    // LibreOffice puts this lock file beside the document, with ".~lock." before the full file
    // name and "#" after it.
    std::ofstream(dir.file(".~lock.r001P1_2024.odt#")) << "lock";
    EXPECT_TRUE(documentOpen(doc));
}

// The filled document as LibreOffice itself reads it: converted without a window and read back as text.
TEST(Office, FilledDocumentConvertedByLibreOfficeHoldsTheValues) {
    auto office = findOffice();
    if (!office) GTEST_SKIP() << "LibreOffice (soffice) is not installed: the conversion check is skipped";
    // The exit code only tells whether the tool can be run; its output is thrown away.
    if (::system("pdftotext -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the conversion check is skipped";
    TempDir dir;
    const std::string f = dir.file("r001P1_2024.odt");
    ASSERT_TRUE(odtfixture::writeOdt(
        f,
        "<text:p>Rechnung &lt;rech<text:span text:style-name=\"T1\">nr&gt;</text:span></text:p>"
        "<text:p><draw:frame draw:name=\"Text Box 95\" text:anchor-type=\"paragraph\" svg:width=\"5cm\" "
        "svg:height=\"1cm\"><draw:text-box><text:p>ENTFERNTER HINWEIS</text:p></draw:text-box></draw:frame>"
        "Betrag: &lt;rechnungswert&gt;</text:p>"
        "<text:p>Empfänger: &lt;name1&gt;</text:p>"
        "<text:p>Leistungen:<text:bookmark text:name=\"goaetext\"/></text:p>"));
    {
        // The block ends the life of the document object before LibreOffice reads the saved file.
        auto doc = OdtDocument::open(f);
        ASSERT_TRUE(doc);
        doc.value().replaceAll("<rechnr>", "001P1/2024");
        doc.value().replaceAll("<rechnungswert>", "84,50 Euro", true);
        doc.value().replaceAll("<name1>", "Müller & <Söhne>");
        doc.value().removeShapes("Text Box 95");
        ASSERT_TRUE(doc.value().insertAtBookmark("goaetext",
                                                 "\n1    Beratung        10,72\n5    Untersuchung    10,72"));
        ASSERT_TRUE(doc.value().save());
    }
    os::Processes processes;
    auto pdf = convertDocument(processes, *office, dir.file("profil"), f, dir.path.string(), "pdf", 180000);
    ASSERT_TRUE(pdf.isOk()) << pdf.status().message;
    // The -layout option keeps the position of the words on the page, which the column check below
    // relies on.
    ASSERT_EQ(::system(("pdftotext -layout '" + pdf.value() + "' '" + dir.file("r.txt") + "'").c_str()), 0);
    const std::string text = readAll(dir.file("r.txt"));
    EXPECT_NE(text.find("Rechnung 001P1/2024"), std::string::npos) << text;
    EXPECT_NE(text.find("Betrag: 84,50 Euro"), std::string::npos) << text;
    // The ampersand and the angle brackets have to come through XML, LibreOffice and PDF as
    // ordinary characters.
    EXPECT_NE(text.find("Empfänger: Müller & <Söhne>"), std::string::npos) << text;
    // The columns of the invoice text stand under each other, in a monospaced font.
    const auto line1 = text.find("1    Beratung"), line2 = text.find("5    Untersuchung");
    ASSERT_NE(line1, std::string::npos) << text;
    ASSERT_NE(line2, std::string::npos) << text;
    // The distance from the start of the line to the amount must be equal. In the source it is 21
    // characters for both: 1 + 4 + 8 + 8 for "Beratung" and 1 + 4 + 12 + 4 for "Untersuchung".
    EXPECT_EQ(text.find("10,72", line1) - line1, text.find("10,72", line2) - line2) << text;
    ASSERT_EQ(::system(("pdffonts '" + pdf.value() + "' > '" + dir.file("fonts.txt") + "'").c_str()), 0);
    EXPECT_NE(readAll(dir.file("fonts.txt")).find("Mono"), std::string::npos)
        << readAll(dir.file("fonts.txt"));
    EXPECT_EQ(text.find("ENTFERNTER HINWEIS"), std::string::npos) << text;
}
