/*
 * Builds the expensive part, a database folder and the unit catalogue, once for a suite, and a new
 * evaluation state for each test. Tests share the tables on disk but not the fields of k, such as
 * the error number, the stack or the user settings. Expressions pass through codes and rechne, and
 * the helpers wert and code take the result apart.
 */
#pragma once
// A program folder with the seeded unit tables, shared by a test suite, and an evaluation state on it.
// Expressions are written in UTF-8 and turned into calculator-font codes as a sheet holds them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "daten/einheitentabellen.h"
#include "evaluation/rechnen/auswertung.h"
#include "platform/tables/database.h"
#include "quantities/einheiten.h"
#include "quantities/katalog/einheitenladen.h"
#include "quantities/katalog/programmtext.h"
#include "quantities/katalog/variablenspeicher.h"

namespace kalvera::test {

// Converts in two steps, from UTF-8 to program characters and from there to font codes. If either
// step fails, the result is the single byte 1, so a mistyped expression shows up as a failing test
// and not as an exception.
inline std::string codes(const std::string& utf8) {
    const auto p = daten::programmzeichen(utf8);
    if (!p) return "\x01";
    const auto s = schrifttext(*p);
    return s ? *s : "\x01";
}

// A real value with the metre exponent m.
inline element wertelement(double x, std::int64_t m = 0) {
    element e;
    e.glzahl = x;
    e.pz_m = m;
    return e;
}

class Rechentest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int nummer = 0;
        // The process number and a counter keep suites apart, including those of test processes
        // running at the same time. A folder left over under the same name is removed first, so
        // the tables start out newly seeded.
        ordner_ = new std::filesystem::path(std::filesystem::temp_directory_path() / "kalvera_rechnen_tests" /
                                            (std::to_string(getpid()) + "_" + std::to_string(++nummer)));
        std::filesystem::remove_all(*ordner_);
        std::filesystem::create_directories(*ordner_ / "daten");
        auto d = tables::Database::openProgramFolder(*ordner_);
        ASSERT_TRUE(d) << d.status().message;
        db_ = new std::shared_ptr<tables::Database>(*d);
        ASSERT_TRUE(einheitentabellen_einrichten(*db_));
        auto kat = einheitenkatalog_laden(*db_);
        ASSERT_TRUE(kat);
        katalog_ = new std::shared_ptr<const einheitenkatalog>(kat->katalog);
    }
    static void TearDownTestSuite() {
        // The suite's hold on the database goes before its folder is deleted. The states of the
        // tests, which share it, are gone by then.
        delete db_;
        delete katalog_;
        std::filesystem::remove_all(*ordner_);
        delete ordner_;
    }
    void SetUp() override {
        k = std::make_unique<rechenstand>();
        k->db = *db_;
        k->rk.nutzer = "anna";
        // Status texts that show the inserts, so that tests see them.
        k->rk.fehlertext = [](const std::string& key, const std::string& p1, const std::string& p2,
                              const std::string& p3) {
            return key.substr(0, 3) + ": " + key + " " + p1 + " " + p2 + " " + p3;
        };
        einheiten_anschliessen(k->rk, *katalog_);
        ASSERT_TRUE(va_init(k->rk, k->db));
        ASSERT_TRUE(co_init(k->rk, k->db));
    }
    // Evaluates at level 0, the outermost one. The count is handed out only when the caller passes
    // a pointer for it.
    element rechne(const std::string& utf8, bool implicit = false, int* count = nullptr) {
        element e;
        int n = 0;
        zahlausdruck(*k, e, codes(utf8), implicit, n, 0);
        if (count) *count = n;
        return e;
    }
    // The value is held in glzahl together with expz and expn, so tests compare this result. A
    // check of glzahl alone is enough for zero.
    static double wert(const element& e) { return plainwert(e.glzahl, e.expz, e.expn); }
    static std::string code(const element& e) { return e.ft.substr(0, 3); }

    std::unique_ptr<rechenstand> k;
    static inline std::filesystem::path* ordner_ = nullptr;
    static inline std::shared_ptr<tables::Database>* db_ = nullptr;
    static inline std::shared_ptr<const einheitenkatalog>* katalog_ = nullptr;
};

}  // namespace kalvera::test
