#pragma once
// A program folder in a temporary directory with the shared database, the practice's settings record and
// one known postcode; globals with scripted dialogs and a clock standing on a fixed day.

#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "billing/fensterabrechnung.h"
#include "contacts/ebmdienste.h"
#include "contacts/pv_run_logik.h"
#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/fakeclock.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera::testing {

// The public GOÄ travel-fee figures and the 2025 EBM point value (demo data).
void parametersatzanlegen(const std::shared_ptr<tables::Database>& db);
// The private insurers the multiplier tests need.
void kkassenanlegen(const std::shared_ptr<tables::Database>& db);
// The tables of the data service form that the contact road itself does not create: the GOÄ catalogue and
// the streets in the layouts that form uses, and whatever else of its tables is missing.
void servicetabellenanlegen(const std::shared_ptr<tables::Database>& db);
// The web look-ups and the points of 01210 recorded as the entry pages call them.
struct aufgezeichnetedienste : ebmdienste {
    QStringList aufrufe;
    int modify1210(const QString& d) override {
        aufrufe << QStringLiteral("1210 ") + d;
        return 120;
    }
    Status ortsuche(const ebmeinstellungen& e, long long plz, const QString& ort) override {
        aufrufe << QStringLiteral("ort %1 %2 | %3 %4").arg(plz).arg(ort, e.plz, e.ort);
        return Status::ok();
    }
    Status kmpruefung(const ebmeinstellungen& e, long long plz, const QString& ort, const QString& strasse,
                      const QString& hausnr) override {
        aufrufe << QStringLiteral("km %1 %2 %3 %4 | %5").arg(plz).arg(ort, strasse, hausnr, e.strasse);
        return Status::ok();
    }
    Status ortsinfo(const ebmeinstellungen&, const QString& ort) override {
        aufrufe << QStringLiteral("info ") + ort;
        return Status::ok();
    }
    double hlocalresult(bool ftp_is_ok) override {
        aufrufe << QStringLiteral("hlocalresult %1").arg(ftp_is_ok);
        return -1;
    }
};

// A postcode of the practice's region.
inline constexpr long long bekanntePlz = 79100;

class kontaktumgebung {
  public:
    explicit kontaktumgebung(const std::filesystem::path& ordner, const std::string& instanz = "a",
                             QDateTime jetzt = QDateTime(QDate(2025, 4, 10), QTime(9, 0)));
    ~kontaktumgebung();

    std::filesystem::path ordner;
    std::shared_ptr<tables::Database> db;
    ui::FakeDialogs dialoge;
    ui::FakeClock uhr;
    globale g;
    tables::Workspace ws;
    fensterabrechnung abrechnung{g};
    std::unique_ptr<pv_run_logik> logik;

    // A fresh window logic on this folder (a program of its own: its own working table folder).
    std::unique_ptr<pv_run_logik> neuelogik(tables::Workspace& w, const std::string& instanz);

    // Fills the bound fields of a new contact so that it passes the checks.
    void gueltigfuellen(const QString& namen = QStringLiteral("Mustermann")) {
        gueltigfuellen(*logik, namen);
    }
    static void gueltigfuellen(pv_run_logik& l, const QString& namen);
};

}  // namespace kalvera::testing
