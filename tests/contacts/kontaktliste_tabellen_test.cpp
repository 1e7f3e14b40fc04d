// The contact list's actions over the tables: delete, the cells of the list, "Details->", the catalogue read.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "contacts/ebmkatalogladen.h"
#include "contacts/kontaktfixture.h"
#include "contacts/kontaktkorrektur.h"
#include "contacts/kontaktlistenmodell.h"
#include "contacts/kontaktloeschen.h"
#include "daten/stammtabellen.h"
#include "frame/services/tabellenwerte.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

using testing::kontaktumgebung;

// A row for liste to store. With the defaults {1, "Arndt"} is enough for a contact of kind "E"
// without positions.
struct kontakt {
    long long lfdnr;
    const char* namen;
    const char* abart = "E";
    std::vector<const char*> positionen = {};
};

// A program folder with the window logic open on it and a few contacts with stored positions.
struct liste {
    // The order of these members counts: u is built from the path of tmp, and l refers to the
    // logic inside u. Destruction runs the other way, so the tables are closed before the folder
    // is removed.
    QTemporaryDir tmp;
    kontaktumgebung u{tmp.path().toStdString()};
    pv_run_logik& l = *u.logik;

    // Stores the contacts through the window's own cursors. These buffer their changes, so each
    // contact and its positions are committed before the next one; the tests then start with
    // nothing pending.
    explicit liste(const std::vector<kontakt>& kontakte) {
        tables::Cursor& k = l.kontakte();
        for (const auto& c : kontakte) {
            EXPECT_TRUE(k.appendBlank().isOk());
            EXPECT_TRUE(k.replace({{"lfdnr", tables::Value(c.lfdnr)},
                                   {"namen", tables::Value(c.namen)},
                                   {"abart", tables::Value(c.abart)},
                                   {"dienstart", tables::Value("f")},
                                   {"m_w", tables::Value("w")},
                                   {"jahr", tables::Value(25)},
                                   {"zeitpunkt", wert(QDateTime(QDate(2025, 4, 9), QTime(21, 35)))},
                                   {"diagnose", tables::Value::memo("Infekt")}})
                            .isOk());
            EXPECT_TRUE(k.commit().isOk());
            // Positions count from 1 within a contact: Arndt's 01210 gets pos 1 and 01223 gets pos
            // 2. The shared lfdnr is what ties them to the contact.
            int pos = 0;
            for (const char* p : c.positionen) {
                EXPECT_TRUE(lfdposit().appendBlank().isOk());
                EXPECT_TRUE(lfdposit()
                                .replace({{"lfdnr", tables::Value(c.lfdnr)},
                                          {"pos", tables::Value(++pos)},
                                          {"ckey", tables::Value(p)},
                                          {"anz", tables::Value(1)},
                                          {"betrag", tables::Value(10.0)},
                                          {"ergebnis1", tables::Value(10.0)}})
                                .isOk());
            }
            EXPECT_TRUE(lfdposit().commit().isOk());
        }
    }
    // Nothing is opened here: lfdposit must already be open in the workspace that the window logic
    // uses.
    tables::Cursor& lfdposit() { return *u.ws.cursor("lfdposit"); }
    // Puts the record pointer on the named contact, which is the record that deleting and
    // correcting then work on. ALLTRIM takes the padding off the stored name, so the plain name
    // compares equal.
    void auf(const char* namen) {
        ASSERT_TRUE(l.kontakte().locate("ALLTRIM(namen) == ?1", {tables::Value(namen)}).value()) << namen;
    }
    // What stays visible: "<lfdnr>:<name>" of the contacts, "<lfdnr>:<ckey>" of the stored positions.
    QStringList kontakte() {
        // The walk leaves the record pointer at the end of the table, so a test calls this after
        // the action that needs the current contact. A failing skip ends the loop too and would
        // show up as a list that is too short.
        QStringList r;
        tables::Cursor& k = l.kontakte();
        for (Status s = k.top(); s && !k.eof(); s = k.skip())
            r << QStringLiteral("%1:%2").arg(ganzzahlvon(k, "lfdnr")).arg(textvon(k, "namen"));
        return r;
    }
    QStringList positionen() {
        QStringList r;
        tables::Cursor& c = lfdposit();
        for (Status s = c.top(); s && !c.eof(); s = c.skip())
            r << QStringLiteral("%1:%2").arg(ganzzahlvon(c, "lfdnr")).arg(textvon(c, "ckey"));
        return r;
    }
};

// One contact for each way the billing kind can stand: "E", "G" and empty. Clausen also covers a
// contact that has no positions at all.
const std::vector<kontakt> dreikontakte = {
    {1, "Arndt", "E", {"01210", "01223"}}, {2, "Bauer", "G", {"01212"}}, {3, "Clausen", ""}};

TEST(KontaktLoeschen, TheContactAndItsStoredPositionsGo) {
    struct Fall {
        const char* loeschen;
        ui::Answer antwort;
        QStringList kontakte;
        QStringList positionen;
    };
    const Fall faelle[] = {
        // the contact and its positions; the other contacts' positions stay
        {"Arndt", ui::Answer::Yes, {"2:Bauer", "3:Clausen"}, {"2:01212"}},
        {"Bauer", ui::Answer::Yes, {"1:Arndt", "3:Clausen"}, {"1:01210", "1:01223"}},
        {"Arndt", ui::Answer::No, {"1:Arndt", "2:Bauer", "3:Clausen"}, {"1:01210", "1:01223", "2:01212"}},
    };
    for (const auto& f : faelle) {
        // Every case gets a fresh folder, so what one case deletes is still there for the next.
        liste t(dreikontakte);
        t.auf(f.loeschen);
        // The answer has to be queued before the call, since the scripted dialog hands it out at
        // the moment the question is asked.
        t.u.dialoge.queueAnswer(f.antwort);
        const loeschergebnis e = kontaktloeschenfragen(t.l.kontakte(), t.lfdposit(), t.u.dialoge);
        EXPECT_TRUE(e.status.isOk()) << e.status.message;
        EXPECT_EQ(e.geloescht, f.antwort == ui::Answer::Yes);
        EXPECT_EQ(t.kontakte(), f.kontakte) << f.loeschen;
        EXPECT_EQ(t.positionen(), f.positionen) << f.loeschen;
        // the question names the contact; a delete is confirmed
        ASSERT_FALSE(t.u.dialoge.shown().isEmpty());
        EXPECT_TRUE(t.u.dialoge.shown()[0].text.contains(QString::fromUtf8(f.loeschen)));
        EXPECT_EQ(t.u.dialoge.shown().size(), f.antwort == ui::Answer::Yes ? 2 : 1);
    }
}

TEST(KontaktLoeschen, TheFreedNumberBringsNoPositionsToTheNextContact) {
    // Bauer holds the highest number, so deleting him frees 2 and the next new contact gets 2
    // again. Had his positions stayed behind, fillpositionen would load 01212 and 01223 into the
    // new contact.
    liste t({{1, "Arndt", "E", {"01210"}}, {2, "Bauer", "E", {"01212", "01223"}}});
    t.auf("Bauer");
    ASSERT_TRUE(kontaktloeschen(t.l.kontakte(), t.lfdposit()).isOk());
    ASSERT_TRUE(t.l.neu_ebm().isOk());
    EXPECT_EQ(t.l.lfdnr, 2);
    ASSERT_TRUE(t.u.abrechnung.fillpositionen(t.u.ws, 2).isOk());
    EXPECT_EQ(t.l.positionen().anzahl().value(), 0);
}

// The list reads windows of rows as the view asks for them: every row shows what a walk through the
// alias shows at its place, wherever the view jumps, and the alias's record pointer stays where it was.
TEST(Kontaktlistenmodell, ReadsTheRowsInWindowsWhereverTheViewJumps) {
    // Two full windows and a rest of 37 rows, so the last window is only partly filled.
    const int anzahl = 2 * kontaktlistenmodell::fenstergroesse + 37;
    liste t({});
    tables::Cursor& k = t.l.kontakte();
    {
        // The rows are written through an unbuffered workspace of its own, which stores them
        // without a commit and leaves the cursor under test alone.
        tables::Workspace w(tables::Settings::unbuffered());
        tables::Cursor* schnell = w.use(t.u.db, "kontakte").value();
        for (int i = 1; i <= anzahl; ++i) {
            ASSERT_TRUE(schnell->appendBlank().isOk());
            ASSERT_TRUE(
                schnell
                    ->replace({{"lfdnr", tables::Value(i)},
                               {"namen", tables::Value("N" + std::to_string(1000 + (i * 37) % anzahl))}})
                    .isOk());
        }
    }
    ASSERT_TRUE(k.setOrder("lfdnr", true).isOk());
    // The record numbers in the order of a plain walk are the yardstick for everything the model
    // answers. The pointer is then parked on place 40, so any move of it can be noticed.
    std::vector<std::int64_t> reihe;
    for (Status s = k.top(); s && !k.eof(); s = k.skip()) reihe.push_back(k.recno());
    ASSERT_EQ(static_cast<int>(reihe.size()), anzahl);
    ASSERT_TRUE(k.goTo(reihe[40]).isOk());

    kontaktlistenmodell m(k);
    m.neuladen();
    ASSERT_EQ(m.rowCount(), anzahl);
    const int namen = 9;  // see listenspalten()
    const int f = kontaktlistenmodell::fenstergroesse;
    // The jumps go to both ends and the middle first. The rows from f - 1 to f + 10 then lie
    // around the length of one window, where a wrongly computed window start would show.
    for (int zeile :
         {anzahl - 1, 0, anzahl / 2, 1, anzahl - 2, f + 8, f + 9, f + 10, f + 2, f + 1, f - 1, f}) {
        EXPECT_EQ(m.satznummer(zeile), reihe[static_cast<size_t>(zeile)]) << zeile;
        // The expected name is read through the alias itself, so the pointer must go back to place
        // 40 before the model is asked; otherwise the check on recno below would prove nothing.
        ASSERT_TRUE(k.goTo(reihe[static_cast<size_t>(zeile)]).isOk());
        const QString erwartet = textvon(k, "namen");
        ASSERT_TRUE(k.goTo(reihe[40]).isOk());
        EXPECT_EQ(m.data(m.index(zeile, namen), Qt::DisplayRole).toString(), erwartet) << zeile;
        EXPECT_EQ(k.recno(), reihe[40]) << "the pointer moved after row " << zeile;
    }
    // zeilevon is the reverse of satznummer. Outside the list the two answer differently: a row
    // past the end gives record number 0, an unknown record gives row -1.
    for (int zeile : {0, 128, anzahl - 1, 77})
        EXPECT_EQ(m.zeilevon(reihe[static_cast<size_t>(zeile)]), zeile);
    EXPECT_EQ(m.satznummer(anzahl), 0);
    EXPECT_EQ(m.zeilevon(999999), -1);
    // at the end of the table the pointer stays at the end
    ASSERT_TRUE(k.bottom().isOk());
    ASSERT_TRUE(k.skip().isOk());
    ASSERT_TRUE(k.eof());
    EXPECT_EQ(m.satznummer(3), reihe[3]);
    EXPECT_TRUE(k.eof());
}

// The list counts what is stored when it is loaded again: a contact that another program stores or
// deletes in the meantime is in the count and in its place, or gone from both.
TEST(Kontaktlistenmodell, ReloadCountsWhatAnotherProgramStoredOrDeleted) {
    liste t({{1, "Arndt"}, {2, "Berg"}, {3, "Cordes"}});
    tables::Cursor& k = t.l.kontakte();
    kontaktlistenmodell m(k);
    m.neuladen();
    ASSERT_EQ(m.rowCount(), 3);

    // Opening the folder a second time gives a database object of its own, which plays the other
    // program. Its workspace uses the form settings, so its changes need a commit before the list
    // can count them.
    auto anderes = tables::Database::openProgramFolder(t.u.ordner);
    ASSERT_TRUE(anderes.isOk()) << anderes.status().message;
    tables::Workspace w(tables::Settings::form(), "anderes");
    tables::Cursor* fremd = w.use(*anderes, "kontakte").value();
    ASSERT_TRUE(fremd->appendBlank().isOk());
    ASSERT_TRUE(fremd->replace({{"lfdnr", tables::Value(4)}, {"namen", tables::Value("Dorn")}}).isOk());
    ASSERT_TRUE(fremd->commit().isOk());
    const std::int64_t dorn = fremd->recno();

    m.neuladen();
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.zeilevon(dorn), 3);
    EXPECT_EQ(m.satznummer(3), dorn);

    ASSERT_TRUE(fremd->locate("lfdnr = 2").value());
    // The record number is noted before the delete, because afterwards it is the only handle left
    // to ask the model for the vanished row. With Berg gone, Dorn moves up from row 3 to row 2.
    const std::int64_t berg = fremd->recno();
    ASSERT_TRUE(fremd->deleteRecord().isOk());
    ASSERT_TRUE(fremd->commit().isOk());
    m.neuladen();
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.zeilevon(berg), -1);
    EXPECT_EQ(m.zeilevon(dorn), 2);
    w.closeAll();
}

TEST(Kontaktlistenmodell, KeyColumnsRefuseTypingOtherCellsTakeIt) {
    liste t({{7, "Arndt"}});
    kontaktlistenmodell m(t.l.kontakte());
    m.neuladen();
    ASSERT_EQ(m.rowCount(), 1);
    // danach is the text the cell shows after the attempt; a null pointer leaves that check out.
    struct Fall {
        int spalte;  // see listenspalten()
        bool editierbar;
        const char* eingabe;
        bool angenommen;
        const char* danach;
    };
    // The cases share one row and build on each other: the refused "zwölf" must leave the 12,5 of
    // the case before it. The birth date is typed with four digits for the year and shown with
    // two.
    const Fall faelle[] = {
        {0, true, "rot", true, "rot"},                   // marke
        {22, true, "zurückrufen", true, "zurückrufen"},  // notiz
        {9, true, "Arndt-Berg", true, "Arndt-Berg"},     // namen
        {16, true, "12,5", true, "12,5"},                // km_haus with the decimal comma
        {16, true, "zwölf", false, "12,5"},              // no number
        {11, true, "01.02.1950", true, "01.02.50"},      // gebdat
        {5, false, "99", false, "7"},                    // lfdnr
        {2, false, "30", false, "25"},                   // jahr
        {6, false, "01.01.2025 10:00", false, nullptr},  // zeitpunkt
        {7, false, "G", false, "E"},                     // abart
    };
    for (const auto& f : faelle) {
        const QModelIndex i = m.index(0, f.spalte);
        EXPECT_EQ(bool(m.flags(i) & Qt::ItemIsEditable), f.editierbar) << f.spalte;
        // setData is called on the read-only cells as well, so the model itself has to refuse and
        // not merely report the cell as not editable.
        EXPECT_EQ(m.setData(i, QString::fromUtf8(f.eingabe), Qt::EditRole), f.angenommen) << f.spalte;
        if (f.danach) {
            EXPECT_EQ(m.data(i, Qt::DisplayRole).toString(), QString::fromUtf8(f.danach)) << f.spalte;
        }
    }
    // typed cells wait in the buffer for the next table update
    tables::Cursor& k = t.l.kontakte();
    EXPECT_TRUE(k.hasChanges());
    // After the commit the values are read from the cursor by field. The km value has to be the
    // number 12.5 and not the typed text, and the refused 99 must have left lfdnr at 7.
    ASSERT_TRUE(k.commit().isOk());
    ASSERT_TRUE(k.top().isOk());
    EXPECT_EQ(textvon(k, "marke"), QStringLiteral("rot"));
    EXPECT_EQ(zahlvon(k, "km_haus"), 12.5);
    EXPECT_EQ(ganzzahlvon(k, "lfdnr"), 7);
}

TEST(Kontaktkorrektur, OpensTheContactOnItsPageWithItsPositions) {
    struct Fall {
        const char* namen;
        int seite;
        QStringList positionen;
    };
    // Only "E" leads to page 2. "G" and the empty kind both lead to page 3, which is why Clausen
    // opens there.
    const Fall faelle[] = {{"Arndt", 2, {"01210", "01223"}}, {"Bauer", 3, {"01212"}}, {"Clausen", 3, {}}};
    for (const auto& f : faelle) {
        liste t(dreikontakte);
        t.auf(f.namen);
        // Noted before the call, since a correction has to stay on the same record:
        // korrektursatznr and the pointer must both still name it.
        const std::int64_t satz = t.l.kontakte().recno();
        const Result<int> seite = kontaktkorrektur(t.l, t.u.ws);
        ASSERT_TRUE(seite.isOk()) << seite.status().message;
        EXPECT_EQ(*seite, f.seite) << f.namen;
        EXPECT_TRUE(t.l.korrekturmodus);
        EXPECT_EQ(t.l.korrektursatznr, satz);
        EXPECT_EQ(t.l.kontakte().recno(), satz);
        EXPECT_EQ(t.l.zustand(), f.seite == 2 ? fensterzustand::ebmerfassung : fensterzustand::goaeerfassung);
        const seitenfelder& s = t.l.seite(f.seite);
        // The page fields are worked out from the stored row: the service kind "f" comes back in
        // upper case, "w" sets one of the two options, and the time 21:35 is split into date, hour
        // and minute.
        EXPECT_EQ(s.dienstart, QLatin1Char('F'));
        EXPECT_TRUE(s.w);
        EXPECT_FALSE(s.m);
        EXPECT_EQ(s.cdatum, QStringLiteral("09.04.2025"));
        EXPECT_EQ(s.hh, 21);
        EXPECT_EQ(s.mm, 35);
        QStringList codes;
        // The positions come from the logic's own list, so this proves that the correction loaded
        // them for this contact and in stored order.
        const auto zeilen = t.l.positionen().zeilen();
        ASSERT_TRUE(zeilen.isOk());
        for (const auto& z : *zeilen) codes << z.ckey;
        EXPECT_EQ(codes, f.positionen) << f.namen;
        // the copy that a discard writes back carries the diagnosis
        bool diagnose = false;
        for (const auto& [feld, wert] : t.l.kontaktsatz)
            diagnose |= feld == "diagnose" && wert.asText() == "Infekt";
        EXPECT_TRUE(diagnose);
    }
}

TEST(Ebmkatalogladen, CodeOrderWithRecordNumbers) {
    QTemporaryDir tmp;
    kontaktumgebung u(tmp.path().toStdString());
    if (!u.db->hasTable("ebm")) {
        ASSERT_TRUE(u.db->createTable(daten::ebm()).isOk());
    }
    tables::Workspace ws(tables::Settings::unbuffered());
    auto c = ws.use(u.db, "ebm", {.order = "cebmkey"});
    ASSERT_TRUE(c.isOk());
    // Stored out of code order on purpose of the checks below: 01212 is record 1, 01205 is record
    // 2. Sorted by code, row 0 must be 01205 and still carry record number 2.
    for (auto [code, punkte] : {std::pair{"01212", 195.0}, {"01205", 45.0}, {"40220", 0.0}}) {
        ASSERT_TRUE((*c)->appendBlank().isOk());
        ASSERT_TRUE(
            (*c)->replace({{"cebmkey", tables::Value(code)}, {"punkte", tables::Value(punkte)}}).isOk());
    }
    // The load has to walk the whole table, so the pointer is set to a known record first to see
    // that it comes back.
    ASSERT_TRUE((*c)->goTo(2).isOk());
    const auto k = ebmkatalogladen(**c);
    ASSERT_TRUE(k.isOk());
    ASSERT_EQ(k->anzahl(), 3);
    EXPECT_EQ(k->zeile(0).cebmkey, QStringLiteral("01205"));
    EXPECT_EQ(k->zeile(0).satznr, 2);
    EXPECT_EQ(k->zeile(1).punkte, 195);
    EXPECT_EQ((*c)->recno(), 2) << "the pointer stays";
}

}  // namespace
}  // namespace kalvera
