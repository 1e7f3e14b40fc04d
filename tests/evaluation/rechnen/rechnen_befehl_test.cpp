/*
 * Runs the calculator command inside the test process with argument lists and string streams, and
 * compares its exit code and output lines. An output line holds the result, a tab and a status
 * that starts with 000 on success. Expressions come from the arguments or, without any, from the
 * input stream. Variables pass from one line to the next, and from run to run through a folder,
 * where they belong to the user named by --nutzer.
 */
#include "evaluation/rechnen/rechnen_befehl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"

namespace kalvera {
namespace {

struct lauf {
    int code = 0;
    std::vector<std::string> zeilen;
    std::string fehler;
};

// The output is split with getline, so a final line break gives no empty entry and the tab stays
// inside its entry.
lauf rechnen(const std::vector<std::string>& argumente, const std::string& eingabe = {}) {
    std::istringstream ein(eingabe);
    std::ostringstream aus, fehler;
    lauf r;
    r.code = kalvera_rechnen(argumente, ein, aus, fehler);
    std::istringstream z(aus.str());
    for (std::string s; std::getline(z, s);) r.zeilen.push_back(s);
    r.fehler = fehler.str();
    return r;
}

TEST(KalveraRechnen, UnitsConstantsAndVariablesOnSeededTables) {
    // x is 2500 m, so x/1[h] is 2.5 km/h and prints in the unit fixed for v. Reading v alone gives
    // 2500 m / 3600 s = 0.694 m/s, of which three characters are compared.
    const lauf r = rechnen({"2[km]+500[m]", "x:=2[km]+500[m]", "x*2", "c͙*2[s]", "v[km/h]:=x/1[h]", "v"});
    ASSERT_EQ(r.code, 0) << r.fehler;
    ASSERT_EQ(r.zeilen.size(), 6u);
    EXPECT_EQ(r.zeilen[0], "2500 [m]\t000");
    EXPECT_EQ(r.zeilen[1], "2500 [m]\t000");
    EXPECT_EQ(r.zeilen[2], "5000 [m]\t000");
    EXPECT_EQ(r.zeilen[3].substr(0, r.zeilen[3].find('\t')), "5.9958*10⁸ [m]");
    EXPECT_EQ(r.zeilen[4], "2.5[km/h]\t000");
    EXPECT_EQ(r.zeilen[5].substr(0, 3), "0.6");
}

TEST(KalveraRechnen, AFailingLineStoresNothingAndTheNextRuns) {
    // With an empty argument list the six lines are read from the stream. The run ends with code 1
    // although 1+1 succeeds.
    const lauf r = rechnen({}, "y:=1/0\ny\n1+1\nif 1<2\nc͙:=3\n2☃\n");
    EXPECT_EQ(r.code, 1);
    ASSERT_EQ(r.zeilen.size(), 6u);
    EXPECT_EQ(r.zeilen[0], "\t150: Division durch 0");
    EXPECT_EQ(r.zeilen[1], "\t-01: y ist nicht definiert");  // y was not stored
    EXPECT_EQ(r.zeilen[2], "2\t000");
    EXPECT_EQ(r.zeilen[3], "\tCodewort if: nicht ausgeführt");
    EXPECT_EQ(r.zeilen[4], "\t179: c͙ ist eine Konstante");
    EXPECT_NE(r.zeilen[5].find("Rechnerzeichensatz"), std::string::npos);
}

TEST(KalveraRechnen, AProgramFolderKeepsTheVariables) {
    // The process id keeps test processes running at the same time apart; remove_all clears what
    // an aborted run with the same id left behind.
    const auto ordner =
        std::filesystem::temp_directory_path() / ("kalvera_rechnen_befehl_" + std::to_string(getpid()));
    std::filesystem::remove_all(ordner);
    std::filesystem::create_directories(ordner);
    lauf r = rechnen({"--ordner", ordner.string(), "--nutzer", "anna", "t:=5[s]"});
    ASSERT_EQ(r.code, 0) << r.fehler;
    r = rechnen({"--ordner", ordner.string(), "--nutzer", "anna", "t*2"});
    ASSERT_EQ(r.zeilen.size(), 1u);
    EXPECT_EQ(r.zeilen[0], "10 [s]\t000");
    r = rechnen({"--ordner", ordner.string(), "--nutzer", "bert", "t*2"});
    EXPECT_EQ(r.zeilen[0], "\t-01: t ist nicht definiert");
    EXPECT_EQ(rechnen({"--nutzer", "zulange", "1"}).code, 2);
    EXPECT_EQ(rechnen({"--ordner"}).code, 2);
    // Five characters, six bytes: a mark of its own.
    r = rechnen({"--ordner", ordner.string(), "--nutzer", "jürgn", "t:=7[s]"});
    ASSERT_EQ(r.code, 0) << r.fehler;
    r = rechnen({"--ordner", ordner.string(), "--nutzer", "jürgn", "t*2"});
    ASSERT_EQ(r.zeilen.size(), 1u);
    EXPECT_EQ(r.zeilen[0], "14 [s]\t000");
    // jürgen has six characters and is refused, while jürgn with its six bytes passes: the limit
    // counts characters.
    EXPECT_EQ(rechnen({"--ordner", ordner.string(), "--nutzer", "jürgen", "1"}).code, 2);
    std::filesystem::remove_all(ordner);
}

TEST(KalveraRechnen, ARunLogsTheConstantsItCopiesAndStartsWithAnEmptyLog) {
    const auto ordner =
        std::filesystem::temp_directory_path() / ("kalvera_rechnen_protokoll_" + std::to_string(getpid()));
    std::filesystem::remove_all(ordner);
    std::filesystem::create_directories(ordner);
    const std::filesystem::path log = ordner / "temp" / "anna" / "pv_res_anna.dbf";
    // Each call opens the log in a new workspace, so it reads what the finished run left on disk.
    // A row becomes anw|znr.
    auto zeilen = [&] {
        tables::Workspace ws(tables::Settings::unbuffered());
        auto c = ws.useFile(log);
        EXPECT_TRUE(c.isOk()) << c.status().message;
        std::vector<std::string> r;
        if (!c) return r;
        for (Status s = (*c)->top(); s && !(*c)->eof(); s = (*c)->skip())
            r.push_back((*c)->value("anw")->trimmed() + "|" +
                        std::to_string(static_cast<int>((*c)->value("znr")->asNumber())));
        return r;
    };
    lauf r = rechnen({"--ordner", ordner.string(), "--nutzer", "anna", "c͙*2[s]", "c͙*3[s]", "1+1"});
    ASSERT_EQ(r.code, 0) << r.fehler;
    // The constant is used in two lines but logged once. Its mark is stored as U+00F8, the font
    // code F8 taken as a character.
    EXPECT_EQ(zeilen(), std::vector<std::string>{"c\u00f8|0"});
    // the next run starts with an empty log; the constant is the user's already
    r = rechnen({"--ordner", ordner.string(), "--nutzer", "anna", "c͙*2[s]"});
    ASSERT_EQ(r.code, 0) << r.fehler;
    EXPECT_TRUE(zeilen().empty());
    // a mark that would lead out of the folder is refused
    EXPECT_EQ(rechnen({"--ordner", ordner.string(), "--nutzer", "..", "1"}).code, 2);
    EXPECT_EQ(rechnen({"--ordner", ordner.string(), "--nutzer", "a/b", "1"}).code, 2);
    std::filesystem::remove_all(ordner);
}

TEST(KalveraRechnen, FontCodesBothWays) {
    std::string codes, fehler;
    ASSERT_TRUE(utf8_zu_schrift("√9²°c͙", codes, fehler));
    // The literal is split because a hex escape takes in every hex digit after it: \xCF9 and \xB0c
    // would each become one value too large for a char.
    EXPECT_EQ(codes,
              "\xCF"
              "9\xB2\xB0"
              "c\xF8");
    EXPECT_EQ(schrift_zu_utf8(codes), "√9²°c͙");
    EXPECT_FALSE(utf8_zu_schrift("1☃", codes, fehler));
    EXPECT_NE(fehler.find("Stelle 2"), std::string::npos);
}

}  // namespace
}  // namespace kalvera
