/*
 * Sets up a database in a temporary folder and connects it to the global context, so that form and
 * toolbar code can run against real rows. Building the fixture writes the customers first, then
 * enters registry, database and error handler in the context, and last creates the application and
 * its toolbar. Forms opened afterwards share that database but work in their own workspace, while
 * stored rows are read back through a separate one. On destruction the forms go first, because
 * they still use the other members.
 */
#pragma once
// A small data-entry form over a fixture table of customers, with the navigation toolbar of a running
// program: fake dialogs, a fake clock, the open-form registry, an application object holding the toolbar.

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <deque>
#include <memory>

#include "frame/app/anwendung.h"
#include "frame/forms/ausdrucksgenerator.h"
#include "frame/forms/basissteuerelemente.h"
#include "frame/forms/commandbuttonzrk.h"
#include "frame/forms/formzrk.h"
#include "frame/forms/toolbarzrk.h"
#include "frame/formtestkontext.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/ui/formregistry.h"

namespace kalvera::test {

// The expression builder's answers come from a queue; what it was opened with is recorded.
class fakegenerator : public ausdrucksgenerator {
  public:
    std::deque<QString> antworten;
    QStringList titel, vorgaben;
    QString bedingung(const QString& t, const QString& vorgabe,
                      const std::vector<tables::FieldDef>&) override {
        titel << t;
        vorgaben << vorgabe;
        // With no answer queued the result is a null string, so a test must queue one answer for
        // each expected call. Title and default are recorded either way.
        if (antworten.empty()) return {};
        QString a = antworten.front();
        antworten.pop_front();
        return a;
    }
};

inline tables::TableDef kundentabelle() {
    tables::TableDef d;
    d.name = "kunden";
    d.fields = {tables::FieldDef::C("kd_nr", 6), tables::FieldDef::C("name", 20),
                tables::FieldDef::C("ort", 15), tables::FieldDef::N("betrag", 8, 2)};
    // Both orders differ from the record order. KD_NR gives D0001 to D0005, while NAME gives
    // Albers, Berger, Müller, Otto, Zander, that is D0001, D0002, D0004, D0005, D0003.
    d.tags = {{"KD_NR", "kd_nr", "", false}, {"NAME", "UPPER(name)", "", false}};
    return d;
}

struct kunde {
    const char* kd_nr;
    const char* name;
    const char* ort;
    double betrag;
};

// Record order: D0003 Zander, D0001 Albers, D0004 Müller, D0002 Berger, D0005 Otto.
inline const kunde kunden[] = {{"D0003", "Zander", "Berlin", 50},
                               {"D0001", "Albers", "Hamburg", 120},
                               {"D0004", "Müller", "Berlin", 300},
                               {"D0002", "Berger", "Köln", 80},
                               {"D0005", "Otto", "Berlin", 150}};

// The line edits have the form as Qt parent, which deletes them, so the plain pointers own nothing
// and are valid only as long as the form.
class testformular : public formzrk {
  public:
    testformular(globale& g, const std::shared_ptr<tables::Database>& db, const QString& name = "kundenform")
        : formzrk(g, name) {
        resize(400, 300);
        feldNr = new QLineEdit(this);
        feldNr->setObjectName("kd_nr");
        feldName = new QLineEdit(this);
        feldName->setObjectName("name");
        feldName->move(0, 30);
        feldOrt = new QLineEdit(this);
        feldOrt->move(0, 60);
        binden(feldNr, "kd_nr");
        binden(feldName, "name");
        feldBetrag = new QLineEdit(this);
        feldBetrag->move(0, 90);
        binden(feldOrt, "ort");
        binden(feldBetrag, "betrag");
        dateivorhanden = positionierenmöglich = neumöglich = löschenmöglich = korrigierenmöglich = true;
        // The table is opened in the form's own workspace. If that fails, the form still exists
        // but has no customer cursor, and satzneu then returns false.
        auto c = arbeitsbereich()->use(db, "kunden");
        if (c) {
            // Sorted by number the first row is D0001 Albers, whereas the first record stored is
            // D0003 Zander.
            EXPECT_TRUE((*c)->setOrder("KD_NR").isOk());
        }
    }

    // Appends a blank row and enters the number if one is given; an invalid wert leaves kd_nr
    // blank. The result of replace is dropped, so true says only that the row was appended.
    std::optional<bool> satzneu(const QVariant& wert) override {
        tables::Cursor* c = arbeitsbereich()->cursor("kunden");
        if (!c || !c->appendBlank()) return false;
        if (wert.isValid()) (void)c->replace("kd_nr", tables::Value::text(wert.toString().toStdString()));
        return true;
    }
    void masterrückgabe() override { ++rueckgaben; }

    QString nr() const { return feldNr->text(); }

    QLineEdit* feldNr;
    QLineEdit* feldName;
    QLineEdit* feldOrt;
    QLineEdit* feldBetrag;
    int rueckgaben = 0;
};

// Members are destroyed in reverse order of declaration: the application goes before generator,
// registry and database, and the context k, which the application was built on, goes last. Keep
// that order when adding members.
struct programmtest {
    formtestkontext k;
    QTemporaryDir ordner;
    std::shared_ptr<tables::Database> db;
    ui::FormRegistry formulare;
    fakegenerator generator;
    std::unique_ptr<anwendung> anw;
    // Not owned: the toolbar belongs to anw->symbolleiste, and this pointer ends with it.
    toolbarzrk* leiste = nullptr;
    int prozessenden = 0;
    QList<fehlerfall> fehler;

    programmtest() {
        auto r = tables::Database::open(QDir(ordner.path()).filePath("daten.db").toStdString());
        db = r.value();
        (void)db->createTable(kundentabelle());
        // Unbuffered, so that the rows are in the table itself before a form opens it.
        tables::Workspace ws(tables::Settings::unbuffered());
        tables::Cursor* c = ws.use(db, "kunden").value();
        for (const auto& z : kunden) {
            (void)c->appendBlank();
            (void)c->replace({{"kd_nr", tables::Value::text(z.kd_nr)},
                              {"name", tables::Value::text(z.name)},
                              {"ort", tables::Value::text(z.ort)},
                              {"betrag", tables::Value::number(z.betrag)}});
        }
        k.g.formulare = &formulare;
        k.g.datenbank = db;
        // Errors are collected and answered with "go on", so a test can check fehler afterwards
        // instead of meeting a dialog.
        k.g.fehlerbehandlung = [this](globale&, const fehlerfall& f) {
            fehler << f;
            return fehlerentscheidung::weiter;
        };
        anwendungshaken h;
        h.prozessende = [this](int) { ++prozessenden; };
        anw = std::make_unique<anwendung>(k.g, std::move(h), umgebung{});
        auto l = std::make_unique<toolbarzrk>(k.g);
        // The pointer must be taken before the move below, which leaves l empty.
        leiste = l.get();
        anw->symbolleiste = std::move(l);
    }

    ~programmtest() {
        for (ui::Form* f : formulare.forms()) {
            f->release();
        }
        // Deferred deletions normally wait for the event loop. Delivering them here destroys the
        // released forms while database, registry and generator still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        anw->istbeendet = true;
    }

    // Opens a test form as DoForm would, modeless, and makes it the active form.
    testformular* oeffnen(const QString& name = "kundenform") {
        auto* f = new testformular(k.g, db, name);
        // Set before Init and before the form is shown, so that the queue answers from the start.
        f->setAusdrucksgenerator(&generator);
        f->Init();
        // A record lock held elsewhere is given up on quickly.
        f->arbeitsbereich()->settings().lockRetry = std::chrono::milliseconds(50);
        formulare.showModeless(f);
        formulare.activate(f);
        return f;
    }

    // The rows another workstation sees.
    std::vector<std::string> gespeichert(const std::string& feld = "kd_nr") {
        // A workspace of its own sees what has been written to the table, not what a form still
        // holds in its buffer.
        tables::Workspace ws(tables::Settings::unbuffered());
        tables::Cursor* c = ws.use(db, "kunden").value();
        std::vector<std::string> out;
        for (auto s = c->top(); s.isOk() && !c->eof(); s = c->skip(1))
            out.push_back(c->value(feld).value().trimmed());
        return out;
    }

    QStringList gezeigt() const { return k.dialoge.shownTexts(); }
};

}  // namespace kalvera::test
