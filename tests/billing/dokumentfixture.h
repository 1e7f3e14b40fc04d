/*
 * Wires fakes and a real temporary database together so that billing code runs without an office
 * program, a window or real waiting. A test derives from programmordner, writes templates and
 * contacts as needed, and passes the members on to the code it examines. That code and the test
 * share the same objects: the test changes the clock, the window flag or the editor's sets, and
 * the code sees it at its next look.
 */
#pragma once
// A program folder in a temporary directory with the demo templates and the contact table, an editor that
// only records what it was asked to do, and the main window's state as a flag.

#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "billing/demovorlagen.h"
#include "billing/editoraufsicht.h"
#include "daten/kontakttabellen.h"
#include "frame/services/tabellenwerte.h"
#include "platform/docs/office.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/fakeclock.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera::testing {

// Running and holding a document are two independent sets. Opening adds a process to laufend but
// nothing to haelt, so a test that needs a held document inserts its path itself, spelled exactly
// as the code will ask for it.
class fakeeditor : public docs::Editor {
  public:
    bool installiert = true;
    std::vector<std::string> geoeffnet;
    std::set<int> laufend;
    std::set<std::string> haelt;  // documents it holds
    std::vector<int> beendet;

    bool available() const override { return installiert; }
    // Each call yields a new number, starting at 40001, even for a document that was opened
    // before. It succeeds whatever installiert says; that flag affects available alone.
    Result<int> open(const std::string& dokument) override {
        geoeffnet.push_back(dokument);
        const int pid = ++naechste_;
        laufend.insert(pid);
        return pid;
    }
    bool isRunning(int pid) override { return laufend.count(pid) != 0; }
    bool holds(const std::string& dokument) override { return haelt.count(dokument) != 0; }
    // Ends the process in the books only and leaves haelt as it is. An unknown number is recorded
    // and reported as ok too.
    Status quit(int pid) override {
        beendet.push_back(pid);
        laufend.erase(pid);
        return Status::ok();
    }

  private:
    int naechste_ = 40000;
};

// normalisiert counts each call of normal, including those made while the window was not
// minimised.
class fakefenster : public hauptfensterzustand {
  public:
    bool min = false;
    int normalisiert = 0;
    bool minimiert() const override { return min; }
    void minimieren() override { min = true; }
    void normal() override {
        min = false;
        ++normalisiert;
    }
};

// Values of one contact row, with defaults that give a complete patient; a test overrides just the
// fields it cares about.
struct kontaktwerte {
    long long lfdnr = 1;
    QString abart = QStringLiteral("G");
    QString namen = QStringLiteral("Mustermann"), vornamen = QStringLiteral("Erika");
    // The house number carries its own leading space, so street and number can be joined directly.
    QString strasse = QStringLiteral("Hauptstraße"), hausnr = QStringLiteral(" 7a");
    // Stored as a number, so the leading zero of 07951 is lost and has to be restored for output.
    long long plz = 7951;
    QString ort = QStringLiteral("Demoort");
    QString kasse = QStringLiteral("Demo Privat");
    QDate gebdat = QDate(1915, 3, 2);
    QDateTime zeitpunkt = QDateTime(QDate(2025, 4, 9), QTime(22, 15));
    QString rdatei;
};

class programmordner {
  public:
    // The folder path is set first because the invoice folder and the database are placed below
    // it. The cursor comes last, since its table must exist.
    programmordner() {
        ordner = tmp.path();
        QDir(ordner).mkpath(QStringLiteral("rechnungen"));
        auto d = tables::Database::open(std::filesystem::path(ordner.toStdString()) / "pvdaten.db");
        db = d.value();
        (void)db->createTable(daten::kontakte());
        kontakte = ws.use(db, "kontakte").value();
    }
    // Closes the cursors while the database and the temporary folder still exist; afterwards
    // kontakte must not be used.
    ~programmordner() { ws.closeAll(); }

    bool vorlagen() { return demovorlagen_schreiben(ordner).isOk(); }
    QString rechnungen() const { return QDir(ordner).filePath(QStringLiteral("rechnungen")); }
    QString rechnung(const QString& name) const { return QDir(rechnungen()).filePath(name); }

    // Adds a further row on each call and commits it. It does not move back to an earlier row, so
    // a test that needs the first one calls top itself.
    void kontakt(const kontaktwerte& k) {
        (void)kontakte->appendBlank();
        (void)kontakte->replace({{"lfdnr", tables::Value(k.lfdnr)},
                                 {"abart", wert(k.abart)},
                                 {"namen", wert(k.namen)},
                                 {"vornamen", wert(k.vornamen)},
                                 {"strasse", wert(k.strasse)},
                                 {"hausnr", wert(k.hausnr)},
                                 {"plz", tables::Value(k.plz)},
                                 {"ort", wert(k.ort)},
                                 {"kasse", wert(k.kasse)},
                                 {"gebdat", wert(k.gebdat)},
                                 {"zeitpunkt", wert(k.zeitpunkt)},
                                 {"rdatei", wert(k.rdatei)}});
        (void)kontakte->commit();
    }

    // The declaration order is part of the design: members are destroyed in reverse, so the folder
    // outlives the database, and aufsicht goes before the editor, clock, dialogs and window it
    // refers to.
    QTemporaryDir tmp;
    QString ordner;
    std::shared_ptr<tables::Database> db;
    tables::Workspace ws;
    tables::Cursor* kontakte = nullptr;
    ui::FakeDialogs dialoge;
    // A fixed start on 10.04.2025, one day after the default zeitpunkt, keeps expected dates
    // independent of the day the tests run.
    ui::FakeClock uhr{QDateTime(QDate(2025, 4, 10), QTime(9, 0))};
    fakeeditor editor;
    fakefenster fenster;
    editoraufsicht aufsicht{editor, uhr, dialoge, fenster};
};

}  // namespace kalvera::testing
