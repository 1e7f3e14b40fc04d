/*
 * Runs the entry logic against real tables in a temporary folder: contacts are started, filled,
 * given positions, saved, discarded and corrected, and the settings are changed. Answers to
 * dialogs are queued before the call that asks. Stored data is mostly read back through
 * gespeichert, which has its own workspace on the same database, so a check sees what was written
 * and not what the entry still holds. Starting a contact leads from the list into an entry state;
 * saving or discarding leads back, while a failed save leaves the entry open.
 */
#include "contacts/pv_run_logik.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <set>

#include "contacts/kontaktfixture.h"
#include "contacts/kontaktkorrektur.h"
#include "contacts/lfdpositfortschreiben.h"
#include "contacts/parameterpruefung.h"
#include "frame/services/tabellenwerte.h"

namespace kalvera {
namespace {

using testing::kontaktumgebung;

// What another program sees in the shared tables.
struct gespeichert {
    explicit gespeichert(const std::shared_ptr<tables::Database>& d) : db(d) {}
    std::shared_ptr<tables::Database> db;
    // A separate workspace keeps these cursors and their record pointers apart from those of the
    // logic under test.
    tables::Workspace w{tables::Settings::unbuffered()};

    // Opens a table at its first use and later hands out the same cursor, with the order and
    // record pointer that the last user left.
    tables::Cursor& tabelle(const char* name) {
        if (auto* c = w.cursor(name)) return *c;
        auto c = w.use(db, name);
        EXPECT_TRUE(c.isOk()) << c.status().message;
        return **c;
    }
    long long anzahl(const char* name, const std::string& bedingung = ".T.",
                     std::vector<tables::Value> p = {}) {
        auto n = tabelle(name).count(bedingung, std::move(p));
        // A failed count gives -1, so it cannot pass for an expected 0.
        return n ? *n : -1;
    }
    // The stored positions of a running number as "pos:ckey:ergebnis1", in number order.
    QStringList positionen(long long lfdnr) {
        tables::Cursor& c = tabelle("lfdposit");
        EXPECT_TRUE(c.setOrder("lfdnr_pos", false).isOk());
        QStringList r;
        auto f = c.locate("lfdnr = ?1", {tables::Value(lfdnr)});
        // Stops at a failed search, at no further match or at the end of the table, so a number
        // without rows gives an empty list.
        while (f && *f && !c.eof()) {
            // The amount is written in its shortest form: 15.20 appears as 15.2, and a row whose
            // result was not calculated ends in 0.
            r << QStringLiteral("%1:%2:%3")
                     .arg(ganzzahlvon(c, "pos"))
                     .arg(textvon(c, "ckey"))
                     .arg(zahlvon(c, "ergebnis1"));
            f = c.continueLocate();
        }
        return r;
    }
};

// Leaves running number, position number and results at their defaults. Tests that store rows
// without positionanfuegen have to set pos themselves.
positionszeile goaezeile(const char* ckey, double betrag, double faktor = 2.3, int anz = 1) {
    positionszeile z;
    z.ckey = QString::fromUtf8(ckey);
    z.postext = QStringLiteral("Leistung ") + z.ckey;
    z.anz = anz;
    z.betrag = betrag;
    z.faktor = faktor;
    return z;
}

// An EBM row differs just in its multiplier of 0.
positionszeile ebmzeile(const char* ckey, double betrag) { return goaezeile(ckey, betrag, 0); }

class PvRunLogik : public ::testing::Test {
  protected:
    // The order of these members matters: the environment needs the folder's path when it is built
    // and must be gone before the folder is removed, and l refers into the environment.
    QTemporaryDir tmp;
    std::unique_ptr<kontaktumgebung> u = std::make_unique<kontaktumgebung>(tmp.path().toStdString());
    pv_run_logik& l = *u->logik;
};

TEST_F(PvRunLogik, FirstContactOfAnEmptyTable) {
    ASSERT_TRUE(l.neu_ebm().isOk());
    EXPECT_EQ(l.zustand(), fensterzustand::ebmerfassung);
    EXPECT_EQ(l.aktiveseite(), 2);
    EXPECT_EQ(l.lfdnr, 1);
    const seitenfelder& f = l.seite(2);
    // There is no earlier contact to copy from, so the page shows its starting values and neither
    // sex is chosen.
    EXPECT_EQ(f.dienstart, QLatin1Char('S'));
    EXPECT_EQ(f.cdatum, QStringLiteral("10.04.2025"));
    EXPECT_EQ(f.hh, 12);
    EXPECT_EQ(f.mm, 30);
    EXPECT_FALSE(f.m || f.w);
    // the record exists from the new button on, with its number, quarter and year
    gespeichert andere(u->db);
    // April lies in quarter 2, and the year is stored with two digits.
    EXPECT_EQ(andere.anzahl("kontakte", "lfdnr = 1 AND quartal = 2 AND jahr = 25 AND patienten = 1"), 1);
}

TEST_F(PvRunLogik, RunningNumberSequenceSaveAndDiscard) {
    ASSERT_TRUE(l.neu_ebm().isOk());
    u->gueltigfuellen(QStringLiteral("Erster"));
    // Set after gueltigfuellen, so that these values and not the filled-in ones are saved. They
    // differ from the starting values, which lets the next contact show where it got its own.
    l.seite(2).dienstart = QLatin1Char('F');
    l.seite(2).hh = 21;
    l.seite(2).mm = 15;
    l.seite(2).cdatum = QStringLiteral("09.04.2025");
    ASSERT_EQ(l.speichern(), pv_run_logik::speicherergebnis::gespeichert);
    EXPECT_EQ(l.zustand(), fensterzustand::liste);
    EXPECT_EQ(l.aktiveseite(), 1);
    EXPECT_EQ(ganzzahlvon(l.kontakte(), "lfdnr"), 1);  // the list stands on the newest contact

    // the next contact takes number, kind of duty and time of the highest one, and the sex "m"
    ASSERT_TRUE(l.neu_goae().isOk());
    EXPECT_EQ(l.lfdnr, 2);
    EXPECT_EQ(l.seite(3).dienstart, QLatin1Char('F'));
    EXPECT_EQ(l.seite(3).cdatum, QStringLiteral("09.04.2025"));
    EXPECT_EQ(l.seite(3).hh, 21);
    EXPECT_EQ(l.seite(3).mm, 15);
    EXPECT_TRUE(l.seite(3).m);

    // Has to be queued before verwerfen, which asks while it runs.
    u->dialoge.queueAnswer(ui::Answer::Yes);
    EXPECT_TRUE(l.verwerfen());
    EXPECT_EQ(u->dialoge.shown().last().text, QStringLiteral("Neuerfassung verwerfen"));
    gespeichert andere(u->db);
    // The record was created by neu_goae, so discarding has to delete it from the shared table;
    // forgetting the page fields would not be enough.
    EXPECT_EQ(andere.anzahl("kontakte", "lfdnr = 2"), 0);

    ASSERT_TRUE(l.neu_goae().isOk());
    EXPECT_EQ(l.lfdnr, 2);  // a discarded number is given again
}

TEST_F(PvRunLogik, DiscardAnsweredNoKeepsTheEntry) {
    ASSERT_TRUE(l.neu_ebm().isOk());
    u->dialoge.queueAnswer(ui::Answer::No);
    EXPECT_FALSE(l.verwerfen());
    EXPECT_EQ(l.zustand(), fensterzustand::ebmerfassung);
    gespeichert andere(u->db);
    // With the answer No the record made by neu_ebm stays, and the entry can go on with its
    // number.
    EXPECT_EQ(andere.anzahl("kontakte", "lfdnr = 1"), 1);
}

TEST_F(PvRunLogik, SaveStoresRecordPositionsAndHistory) {
    ASSERT_TRUE(l.neu_ebm().isOk());
    u->gueltigfuellen();
    // A kind of duty left empty is stored as '?'.
    l.seite(2).dienstart = QChar();
    ASSERT_TRUE(l.positionanfuegen(ebmzeile("01210", 15.20)).isOk());
    ASSERT_TRUE(l.positionanfuegen(ebmzeile("01223", 4.74)).isOk());
    // The page totals are up to date after each added row, without a separate call: 15.20 + 4.74 =
    // 19.94.
    EXPECT_EQ(l.summen(2).summepos, QStringLiteral("2"));
    EXPECT_EQ(l.summen(2).summeergebnis1, QStringLiteral("19,94"));
    ASSERT_EQ(l.speichern(), pv_run_logik::speicherergebnis::gespeichert);

    gespeichert andere(u->db);
    EXPECT_EQ(andere.anzahl("kontakte", "lfdnr = 1 AND abart = 'E' AND dienstart = '?' AND m_w = 'w'"), 1);
    EXPECT_EQ(andere.positionen(1), QStringList({"1:01210:15.2", "2:01223:4.74"}));
    // The same save also writes one row with patient and diagnosis to kontakte1.
    EXPECT_EQ(andere.anzahl("kontakte1", "lfdnr = 1 AND namen == 'Mustermann' AND diagnose == 'Infekt'"), 1);
}

TEST_F(PvRunLogik, StoringAgainReplacesTheRowsOfThatNumberOnly) {
    gespeichert andere(u->db);
    tables::Cursor& lp = andere.tabelle("lfdposit");
    std::vector<positionszeile> erste = {ebmzeile("01210", 15.20), ebmzeile("01223", 4.74)};
    std::vector<positionszeile> zweite = {ebmzeile("01212", 25.10)};
    zweite[0].lfdnr = 7;  // a working row carrying another number is stored under the contact's own
    // These rows do not pass through positionanfuegen, so the numbers 1, 2 are given here.
    for (size_t i = 0; i < erste.size(); ++i) erste[i].pos = static_cast<int>(i) + 1;
    zweite[0].pos = 1;
    ASSERT_TRUE(lfdpositfortschreiben(lp, erste, 1).isOk());
    ASSERT_TRUE(lfdpositfortschreiben(lp, erste, 2).isOk());
    ASSERT_TRUE(lfdpositfortschreiben(lp, zweite, 1).isOk());
    // The results are 0 because storing does not calculate: the rows went to the table without
    // passing through the entry logic.
    EXPECT_EQ(andere.positionen(1), QStringList({"1:01212:0"}));
    EXPECT_EQ(andere.positionen(2), QStringList({"1:01210:0", "2:01223:0"}));
    // The number inside the working row must not reach the table.
    EXPECT_EQ(andere.anzahl("lfdposit", "lfdnr = 7"), 0);
    // an empty working table removes the contact's rows and adds none
    ASSERT_TRUE(lfdpositfortschreiben(lp, {}, 2).isOk());
    EXPECT_TRUE(andere.positionen(2).isEmpty());
}

TEST_F(PvRunLogik, FailedChecksStoreNothing) {
    ASSERT_TRUE(l.neu_ebm().isOk());
    // A postcode that the checks refuse. Its message pads the number to ten characters, hence the
    // five spaces in the text expected below.
    EXPECT_TRUE(l.kontakte().replace("plz", tables::Value(12345)).isOk());
    ASSERT_TRUE(l.positionanfuegen(ebmzeile("01210", 15.20)).isOk());
    EXPECT_EQ(l.speichern(), pv_run_logik::speicherergebnis::eingabefehler);
    EXPECT_EQ(l.zustand(), fensterzustand::ebmerfassung);
    const QStringList texte = u->dialoge.shownTexts();
    // sex, name, birth date and postcode are missing; the messages come in this order
    ASSERT_GE(texte.size(), 4);
    EXPECT_EQ(texte.first(), QStringLiteral("Herr/Frau muss sein!"));
    EXPECT_TRUE(texte.contains(QStringLiteral("fehlender Patientenname")));
    EXPECT_TRUE(texte.contains(QStringLiteral("     12345 ist ungültig!")));
    EXPECT_EQ(texte.last(), QStringLiteral(" m  / w  ist nicht zugeordnet!"));
    gespeichert andere(u->db);
    // The contact record has existed since neu_ebm, so the proof is in the other two tables: the
    // position waiting on the page and the history row must not be written when a check fails.
    EXPECT_EQ(andere.anzahl("lfdposit"), 0);
    EXPECT_EQ(andere.anzahl("kontakte1"), 0);
}

TEST_F(PvRunLogik, AStoreHeldElsewhereIsReportedAndTheEntryStaysOpen) {
    // rows left under number 1 by an earlier contact, one of them locked by another workstation
    tables::Workspace anderer;
    // Both sides give up on a lock after a short time, otherwise the refused save would hold up
    // the test.
    anderer.settings().lockRetry = std::chrono::milliseconds(50);
    u->ws.settings().lockRetry = std::chrono::milliseconds(50);
    auto lp = anderer.use(u->db, "lfdposit");
    ASSERT_TRUE(lp.isOk());
    positionszeile alt = ebmzeile("alt", 1.0);
    alt.pos = 1;
    ASSERT_TRUE(lfdpositfortschreiben(**lp, {alt}, 1).isOk());
    ASSERT_TRUE((*lp)->commit().isOk());
    // The lock applies to the current record, so the pointer has to stand on the stored row first.
    ASSERT_TRUE((*lp)->top().isOk());
    ASSERT_TRUE((*lp)->lock().isOk());

    ASSERT_TRUE(l.neu_ebm().isOk());
    u->gueltigfuellen();
    ASSERT_TRUE(l.positionanfuegen(ebmzeile("01210", 15.20)).isOk());
    u->dialoge.clear();
    EXPECT_EQ(l.speichern(), pv_run_logik::speicherergebnis::fehlgeschlagen);
    EXPECT_EQ(l.zustand(), fensterzustand::ebmerfassung);
    EXPECT_TRUE(u->dialoge.shownTexts().last().startsWith("Der Kontakt wurde nicht gespeichert"));
    gespeichert andere(u->db);
    // The save has to be all or nothing: the old position is still there, the contact has not
    // received its kind 'E', and kontakte1 is empty. A partial save would leave new rows beside
    // old ones or add a second history row on the next try.
    EXPECT_EQ(andere.positionen(1), QStringList({"1:alt:0"}));
    EXPECT_EQ(andere.anzahl("kontakte", "lfdnr = 1 AND abart = 'E'"), 0);
    EXPECT_EQ(andere.anzahl("kontakte1"), 0);

    // the other workstation lets go: saving again stores all of it once
    (*lp)->unlock();
    // The same entry is saved again without refilling it, so the failed attempt must have kept
    // page fields and positions.
    EXPECT_EQ(l.speichern(), pv_run_logik::speicherergebnis::gespeichert);
    EXPECT_EQ(andere.positionen(1), QStringList({"1:01210:15.2"}));
    EXPECT_EQ(andere.anzahl("kontakte", "lfdnr = 1 AND abart = 'E'"), 1);
    EXPECT_EQ(andere.anzahl("kontakte1", "lfdnr = 1"), 1);
    anderer.closeAll();
}

TEST_F(PvRunLogik, GoaeContactCarriesNoFeeAndTakesThePrivateInsurer) {
    ASSERT_TRUE(l.neu_goae().isOk());
    u->gueltigfuellen();
    // The fee of 10 is put in on purpose: saving has to overwrite it with 0 and the reason '---',
    // and has to copy the insurer from kkasse to kasse.
    EXPECT_TRUE(l.kontakte()
                    .replace({{"kkasse", wert(QStringLiteral("DKV"))}, {"nf_gebuehr", tables::Value(10.0)}})
                    .isOk());
    ASSERT_EQ(l.speichern(), pv_run_logik::speicherergebnis::gespeichert);
    gespeichert andere(u->db);
    EXPECT_EQ(
        andere.anzahl("kontakte", "abart = 'G' AND nf_gebuehr = 0 AND nf_grund == '---' AND kasse == 'DKV'"),
        1);
}

TEST_F(PvRunLogik, IntegratedCareIsWrittenIntoTheInsurerField) {
    ASSERT_TRUE(l.neu_iv_goae().isOk());
    // The flag, the text in the insurer field and the notice to the user belong together; all
    // three are set as soon as the entry starts.
    EXPECT_TRUE(l.page3ivfrage);
    EXPECT_EQ(textvon(l.kontakte(), "kasse"), QStringLiteral("integr. Versorgung"));
    EXPECT_EQ(u->dialoge.shown().last().text, QStringLiteral("IV wird im Feld Kasse gespeichert!"));
}

TEST_F(PvRunLogik, TravelFeeOnThePageIsTheFeeOfTheInvoice) {
    ASSERT_TRUE(l.neu_goae().isOk());
    u->gueltigfuellen();
    // The distance is one way and counts double: 200 km give the 400 in the sum below.
    EXPECT_TRUE(
        l.kontakte().replace({{"km_haus", tables::Value(200.0)}, {"patienten", tables::Value(1)}}).isOk());
    l.seite(3).hh = 10;
    ASSERT_TRUE(l.positionanfuegen(goaezeile("1", 4.66)).isOk());
    // Changing the record or the hour does not promise a new fee on the page; this call works it
    // out from the current values.
    ASSERT_TRUE(l.wegegeldaktualisieren().isOk());
    // 0.26 x 400 + 51.13: a fee of more than 100 keeps its cents
    EXPECT_EQ(l.summen(3).wegegeld, QStringLiteral("155,13"));
    EXPECT_EQ(l.summen(3).summeergebnis1, QStringLiteral("10,72"));
    // Row results plus travel fee: 10.72 + 155.13 = 165.85.
    EXPECT_EQ(l.summen(3).summeohneauslagen, QStringLiteral("165,85"));
    // Kept before saving, because the save leaves page 3.
    const QString seite = l.summen(3).summeohneauslagen;
    ASSERT_EQ(l.speichern(), pv_run_logik::speicherergebnis::gespeichert);

    // Loads the stored rows into the working table, so the print calculation works on what was
    // saved. Page and invoice must show the same amount to the cent.
    ASSERT_TRUE(u->abrechnung.fillpositionen(u->ws, 1).isOk());
    const drucksummen d = l.positionenneuberechnen_druck(3);
    EXPECT_EQ(summentext(d.ergebnis1 + d.wegegeld), seite);
}

TEST_F(PvRunLogik, DivisorOfTheTravelFee) {
    ASSERT_TRUE(l.neu_goae().isOk());
    EXPECT_TRUE(
        l.kontakte().replace({{"km_haus", tables::Value(3.0)}, {"patienten", tables::Value(3)}}).isOk());
    l.seite(3).hh = 22;
    ASSERT_TRUE(l.wegegeldaktualisieren().isOk());
    // The night fee of 10.23 for 3 km is shared by 3 patients: 10.23 / 3 = 3.41.
    EXPECT_EQ(l.summen(3).wegegeld, QStringLiteral("3,41"));
    EXPECT_TRUE(l.summen(3).teilersichtbar);
    EXPECT_EQ(l.summen(3).teilerstring, QStringLiteral("(.../3)"));
    // a stored contact without patients is not divided by zero
    EXPECT_TRUE(l.kontakte().replace("patienten", tables::Value(0)).isOk());
    ASSERT_TRUE(l.wegegeldaktualisieren().isOk());
    // With 0 patients the full fee is shown, and the hint at the divisor disappears.
    EXPECT_EQ(l.summen(3).wegegeld, QStringLiteral("10,23"));
    EXPECT_FALSE(l.summen(3).teilersichtbar);
}

TEST_F(PvRunLogik, InsurerMultiplierFollowsACorrectedChoice) {
    // The insurer table has to exist before the second logic is built, since that logic opens it.
    testing::kkassenanlegen(u->db);
    tables::Workspace w;
    auto l2 = u->neuelogik(w, "b");  // opens the insurer list
    ASSERT_TRUE(l2->neu_goae().isOk());
    ASSERT_TRUE(l2->positionanfuegen(goaezeile("1", 4.66)).isOk());
    ASSERT_TRUE(l2->positionanfuegen(goaezeile("5", 10.0, 3.5)).isOk());
    // a wrongly picked insurer, then the right one
    l2->ckkfaktor = QStringLiteral("2,200");
    // The multiplier is held as text with a decimal comma and reaches the rows with this call. The
    // row at 2.3 follows to 2.2; the row at 3.5 was set by hand and stays.
    ASSERT_TRUE(l2->positionenneuberechnen().isOk());
    auto z = l2->positionen().zeilen();
    ASSERT_TRUE(z.isOk());
    EXPECT_DOUBLE_EQ(z->at(0).faktor, 2.2);
    EXPECT_DOUBLE_EQ(z->at(1).faktor, 3.5);
    // The first row now stands at 2.2, which is not the standard. It can follow back just because
    // the logic remembers the multiplier it applied last.
    l2->ckkfaktor = QStringLiteral("2,300");
    ASSERT_TRUE(l2->positionenneuberechnen().isOk());
    z = l2->positionen().zeilen();
    EXPECT_DOUBLE_EQ(z->at(0).faktor, 2.3);
    EXPECT_DOUBLE_EQ(z->at(0).ergebnis1, 10.72);
    EXPECT_DOUBLE_EQ(z->at(1).faktor, 3.5);

    // page 3 entered for a contact of a known insurer takes its multiplier
    EXPECT_TRUE(l2->kontakte().replace("kkasse", wert(QStringLiteral("Post-B"))).isOk());
    l2->seiteaktivieren(3);  // active again: no entry actions
    // The insurer in the record has changed, but activating the page that is already open does not
    // look it up, so the old value stays.
    EXPECT_EQ(l2->ckkfaktor, QStringLiteral("2,300"));
    EXPECT_EQ(u->abrechnung.kkassenfaktorbestimmung(w, QStringLiteral("Post-B")), QStringLiteral("1,900"));
    // No insurer and an unknown insurer both give the standard multiplier; the unknown one is also
    // reported to the user.
    EXPECT_EQ(u->abrechnung.kkassenfaktorbestimmung(w, QStringLiteral("")), QStringLiteral("2,300"));
    EXPECT_EQ(u->abrechnung.kkassenfaktorbestimmung(w, QStringLiteral("Unbekannt")), QStringLiteral("2,300"));
    EXPECT_EQ(u->dialoge.shown().last().text, QStringLiteral(">Unbekannt< fehlt in KKassen-Datei"));
    w.closeAll();
}

TEST_F(PvRunLogik, APickedInsurerReachesTheRowsAtOnceAndIsStored) {
    testing::kkassenanlegen(u->db);
    tables::Workspace w;
    auto l2 = u->neuelogik(w, "b");
    ASSERT_NE(l2->kkassen(), nullptr);
    ASSERT_TRUE(l2->neu_goae().isOk());
    testing::kontaktumgebung::gueltigfuellen(*l2, QStringLiteral("Privat"));
    ASSERT_TRUE(l2->positionanfuegen(goaezeile("1", 4.66)).isOk());
    const auto zeilen = l2->kkassen()->zeilen();
    ASSERT_TRUE(zeilen.isOk());
    const auto post = kkloc(*zeilen, QStringLiteral("Post-B"));
    ASSERT_TRUE(post);
    // kkloc gives an index into the list that was read, while uebernahme wants the record number
    // held in that row.
    const auto wahl = l2->kkassen()->uebernahme((*zeilen)[*post].satznr);
    ASSERT_TRUE(wahl);
    // Taking over the choice sets insurer and multiplier and recalculates the rows in one step. No
    // separate call to positionenneuberechnen is needed before saving.
    ASSERT_TRUE(l2->kkassenuebernommen(*wahl).isOk());
    EXPECT_EQ(l2->ckkfaktor, QStringLiteral("1,900"));
    EXPECT_EQ(textvon(l2->kontakte(), "kkasse"), QStringLiteral("Post-B"));
    EXPECT_EQ(l2->summen(3).summeergebnis1, QStringLiteral("8,85"));  // 4.66 x 1.9
    // saved right after the pick: the stored row carries the insurer's multiplier
    ASSERT_EQ(l2->speichern(), pv_run_logik::speicherergebnis::gespeichert);
    gespeichert andere(u->db);
    EXPECT_EQ(andere.positionen(l2->lfdnr), QStringList({"1:1:8.85"}));
    w.closeAll();
}

TEST_F(PvRunLogik, TwoGoaeContactsCorrectedOneAfterTheOtherKeepTheirMultipliers) {
    testing::kkassenanlegen(u->db);
    tables::Workspace w;
    auto l2 = u->neuelogik(w, "b");
    // contact 1 at the insurer's 1.9
    ASSERT_TRUE(l2->neu_goae().isOk());
    testing::kontaktumgebung::gueltigfuellen(*l2, QStringLiteral("Erster"));
    ASSERT_TRUE(l2->positionanfuegen(goaezeile("1", 4.66)).isOk());
    ASSERT_TRUE(l2->kkassenuebernommen({QStringLiteral("Post-B"), QStringLiteral("1,900")}).isOk());
    ASSERT_EQ(l2->speichern(), pv_run_logik::speicherergebnis::gespeichert);
    const long long erster = l2->lfdnr;
    // contact 2 without an insurer, with a key whose own multiplier happens to be 1.9
    ASSERT_TRUE(l2->neu_goae().isOk());
    testing::kontaktumgebung::gueltigfuellen(*l2, QStringLiteral("Zweiter"));
    ASSERT_TRUE(l2->positionanfuegen(goaezeile("1", 4.66)).isOk());
    // This 1.9 belongs to the key itself and equals the multiplier of contact 1's insurer just by
    // chance.
    ASSERT_TRUE(l2->positionanfuegen(goaezeile("5", 10.0, 1.9)).isOk());
    ASSERT_EQ(l2->speichern(), pv_run_logik::speicherergebnis::gespeichert);
    const long long zweiter = l2->lfdnr;
    gespeichert andere(u->db);
    ASSERT_EQ(andere.positionen(zweiter), QStringList({"1:1:10.72", "2:5:19"}));

    // Correcting contact 1 leaves 1.9 behind as the last applied multiplier. If contact 2
    // inherited it, the row "5" would look like one at the previous insurer's multiplier and go to
    // 2.3, storing 23 instead of 19. The remembered value therefore has to start anew with each
    // contact.
    for (long long nummer : {erster, zweiter}) {
        // The correction works on the contact at which the record pointer stands.
        ASSERT_TRUE(*l2->kontakte().seek(tables::Value(nummer), {tables::SeekMode::Exact, false}));
        auto seite = kontaktkorrektur(*l2, w);
        ASSERT_TRUE(seite.isOk());
        ASSERT_EQ(*seite, 3);
        // kontaktkorrektur names the page but leaves opening it to the caller. The page has to be
        // opened before the save, as its entry actions set the multiplier.
        ASSERT_TRUE(l2->seiteaktivieren(3));
        u->dialoge.queueAnswer(ui::Answer::Yes);
        ASSERT_EQ(l2->speichern(), pv_run_logik::speicherergebnis::gespeichert);
    }
    EXPECT_EQ(andere.positionen(erster), QStringList({"1:1:8.85"}));
    EXPECT_EQ(andere.positionen(zweiter), QStringList({"1:1:10.72", "2:5:19"}));
    w.closeAll();
}

TEST_F(PvRunLogik, AMissingInsurerIsOfferedAndLookedUpAgain) {
    testing::kkassenanlegen(u->db);
    tables::Workspace w;
    auto l2 = u->neuelogik(w, "b");
    QStringList angeboten;
    // Collects the names passed to the callback in place of opening the insurer list.
    l2->kkassenfehlen = [&](const QString& k) { angeboten << k; };
    ASSERT_TRUE(l2->neu_goae().isOk());
    testing::kontaktumgebung::gueltigfuellen(*l2, QStringLiteral("Neukunde"));
    ASSERT_TRUE(l2->kontakte().replace("kkasse", wert(QStringLiteral("Neue PKV"))).isOk());
    ASSERT_TRUE(l2->positionanfuegen(goaezeile("1", 4.66)).isOk());
    ASSERT_EQ(l2->speichern(), pv_run_logik::speicherergebnis::gespeichert);
    // Saving a new contact with an unlisted insurer does not offer to add it; the lookup comes
    // when page 3 is entered for a correction.
    EXPECT_TRUE(angeboten.isEmpty());

    ASSERT_EQ(*kontaktkorrektur(*l2, w), 3);
    ASSERT_TRUE(l2->seiteaktivieren(3));
    EXPECT_EQ(angeboten, QStringList({"Neue PKV"}));
    EXPECT_TRUE(u->dialoge.shownTexts().contains(QStringLiteral(">Neue PKV< fehlt in KKassen-Datei")));
    // Until the insurer is listed, the contact is calculated with the standard multiplier.
    EXPECT_EQ(l2->ckkfaktor, QStringLiteral("2,300"));
    // the insurer is added while the list is open; its closing looks the contact's insurer up again
    {
        // A short-lived workspace plays the part of the insurer list and is closed at the end of
        // the block, before the lookup is repeated.
        tables::Workspace andere(tables::Settings::unbuffered());
        auto k = andere.use(u->db, "kkassen").value();
        ASSERT_TRUE(k->appendBlank().isOk());
        ASSERT_TRUE(
            k->replace({{"kasse", tables::Value("Neue PKV")}, {"faktor", tables::Value(1.8)}}).isOk());
    }
    // Repeats the lookup for the contact's insurer and recalculates the rows: 4.66 x 1.8 = 8.388,
    // shown as 8,39.
    ASSERT_TRUE(l2->kkassenfaktorneu().isOk());
    EXPECT_EQ(l2->ckkfaktor, QStringLiteral("1,800"));
    EXPECT_EQ(l2->summen(3).summeergebnis1, QStringLiteral("8,39"));  // 4.66 x 1.8
    w.closeAll();
}

TEST_F(PvRunLogik, PositionsDeleteAndMoveRenumber) {
    ASSERT_TRUE(l.neu_ebm().isOk());
    for (const char* k : {"a", "b", "c", "d"}) ASSERT_TRUE(l.positionanfuegen(ebmzeile(k, 1.0)).isOk());
    // Deleting closes the gap: a, b, c, d become 1a, 2c, 3d. Moving 3 to 1 then puts d in front
    // and shifts the others down by one.
    ASSERT_TRUE(l.positionloeschen(2).isOk());
    ASSERT_TRUE(l.verschieben(3, 1).isOk());
    auto z = l.positionen().zeilen();
    ASSERT_TRUE(z.isOk());
    QStringList r;
    for (const auto& p : *z) r << QString::number(p.pos) + p.ckey;
    EXPECT_EQ(r, QStringList({"1d", "2a", "3c"}));
    EXPECT_EQ(l.summen(2).summepos, QStringLiteral("3"));

    u->dialoge.clear();
    // A move to the same number is no error for the caller: the status is ok, and the user gets a
    // message.
    ASSERT_TRUE(l.verschieben(2, 2).isOk());
    EXPECT_EQ(u->dialoge.shownTexts(), QStringList({"das war nix!"}));
}

TEST_F(PvRunLogik, LoadingStoredPositionsSkipsRepeatedNumbers) {
    gespeichert andere(u->db);
    tables::Cursor& lp = andere.tabelle("lfdposit");
    // Number 12 has position 1 twice, with a row of number 13 among its own. The first row with a
    // repeated position wins, and the foreign row is left out.
    for (auto [nr, pos, key] :
         {std::tuple{12, 1, "x"}, {12, 1, "dup"}, {12, 2, "y"}, {13, 1, "other"}, {12, 3, "z"}}) {
        ASSERT_TRUE(lp.appendBlank().isOk());
        ASSERT_TRUE(
            lp.replace(
                  {{"lfdnr", tables::Value(nr)}, {"pos", tables::Value(pos)}, {"ckey", tables::Value(key)}})
                .isOk());
    }
    ASSERT_TRUE(u->abrechnung.fillpositionen(u->ws, 12).isOk());
    auto z = l.positionen().zeilen();
    ASSERT_TRUE(z.isOk());
    QStringList r;
    for (const auto& p : *z) r << QString::number(p.pos) + p.ckey;
    EXPECT_EQ(r, QStringList({"1x", "2y", "3z"}));

    u->dialoge.clear();
    ASSERT_TRUE(u->abrechnung.fillpositionen(u->ws, 99).isOk());
    // A number without stored rows still empties the working table, otherwise the rows of contact
    // 12 would appear under 99. The user is told, but the status stays ok.
    EXPECT_TRUE(l.positionen().zeilen()->empty());
    EXPECT_EQ(u->dialoge.shownTexts(), QStringList({"Fehler fillpositionen lfdnr.xx   -->      9901fehlt"}));
}

TEST_F(PvRunLogik, SettingsSaveAndRevert) {
    // Page 5 cannot be opened directly; einstellungen changes the state first and then shows it.
    EXPECT_FALSE(l.seiteaktivieren(5));  // disabled in the list state
    struct Fall {
        bool verwerfen;
        ui::Answer antwort;
        double erwartet;
        const char* meldung;
    };
    const Fall faelle[] = {
        {false, ui::Answer::Yes, 10.5, "Die Parameterdaten wurden gespeichert!"},
        {false, ui::Answer::No, 12.3934, "Parameterdaten wurden nicht verändert!"},
        {true, ui::Answer::Ok, 12.3934, "Parametereinstellungen werden nicht geändert!"},
    };
    for (const auto& f : faelle) {
        l.einstellungen();
        ASSERT_EQ(l.zustand(), fensterzustand::einstellungen);
        ASSERT_EQ(l.aktiveseite(), 5);
        ASSERT_TRUE(l.parametertabelle().replace("ct_punkt", tables::Value(10.5)).isOk());
        // Just the saving cases get an answer, so that none is left over from the discarding one.
        if (!f.verwerfen) u->dialoge.queueAnswer(f.antwort);
        // Both branches of the conditional need the same type: verwerfen gives a bool, speichern
        // an enum, which the comma expression replaces with true.
        f.verwerfen ? l.verwerfen() : (l.speichern(), true);
        EXPECT_EQ(u->dialoge.shown().last().text, QString::fromUtf8(f.meldung));
        EXPECT_EQ(l.zustand(), fensterzustand::liste);
        gespeichert andere(u->db);
        tables::Cursor& p = andere.tabelle("parameter");
        EXPECT_TRUE(p.top().isOk());
        // Both the answer No and discarding must leave the stored value alone, although the field
        // was changed in the open settings.
        EXPECT_DOUBLE_EQ(zahlvon(p, "ct_punkt"), f.erwartet) << f.meldung;
        // back to the seeded value for the next case
        ASSERT_TRUE(p.replace("ct_punkt", tables::Value(12.3934)).isOk());
    }
}

// Two programs on one data folder that start contacts at the same moment.
TEST(PvRunLogikTwoPrograms, DifferentRunningNumbersAndOwnWorkingRows) {
    QTemporaryDir tmp;
    const std::filesystem::path ordner = tmp.path().toStdString();
    { kontaktumgebung vorbereiten(ordner); }
    constexpr int jeProgramm = 6;
    pid_t kinder[2];
    for (int i = 0; i < 2; ++i) {
        // The environment that created the tables is already closed here, so the children do not
        // share open files or locks with the parent and each opens the folder for itself.
        kinder[i] = fork();
        ASSERT_GE(kinder[i], 0);
        if (kinder[i] == 0) {
            // Failures are counted and not asserted: a failed expectation in a child process would
            // not reach the parent's test result.
            int fehler = 0;
            {
                // The second argument differs, so that the programs can be told apart while they
                // work in the same folder.
                kontaktumgebung u(ordner, i == 0 ? "erstes" : "zweites");
                pv_run_logik* l = u.logik.get();
                for (int n = 0; n < jeProgramm && l; ++n) {
                    if (!l->neu_ebm().isOk()) ++fehler;
                    // rows of this program only: its own key
                    positionszeile z = ebmzeile(i == 0 ? "A" : "B", 1.0);
                    if (!l->positionanfuegen(z).isOk()) ++fehler;
                    auto zeilen = l->positionen().zeilen();
                    // Exactly one row with the own key shows two things: the working table was
                    // emptied for the new contact, and the other program's rows do not appear in
                    // it.
                    if (!zeilen || zeilen->size() != 1 || zeilen->front().ckey != z.ckey) ++fehler;
                    u.gueltigfuellen(*l, QStringLiteral("Parallel"));
                    if (l->speichern() != pv_run_logik::speicherergebnis::gespeichert) ++fehler;
                }
            }
            // Leaves without running destructors, so the child neither deletes the temporary
            // folder still in use nor goes on with other tests. The environment needs its
            // destructor and therefore sits in an inner block that ends before this line.
            _exit(fehler == 0 ? 0 : 1);
        }
    }
    for (pid_t k : kinder) {
        int status = 0;
        waitpid(k, &status, 0);
        // A child ended by a signal counts as failed too, not just one with an exit code other
        // than 0.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    kontaktumgebung u(ordner, "pruefen");
    gespeichert andere(u.db);
    tables::Cursor& k = andere.tabelle("kontakte");
    std::set<long long> nummern;
    for (Status s = k.top(); s && !k.eof(); s = k.skip(1)) nummern.insert(ganzzahlvon(k, "lfdnr"));
    // The set swallows duplicates, so a number given twice would make it smaller than 12. Together
    // with the lowest number 1 and the highest 12 this proves that there are no gaps.
    EXPECT_EQ(nummern.size(), 2u * jeProgramm);
    EXPECT_EQ(*nummern.begin(), 1);
    EXPECT_EQ(*nummern.rbegin(), 2 * jeProgramm);
    // every contact has exactly the one row its own program gave it
    for (long long n : nummern) EXPECT_EQ(andere.positionen(n).size(), 1) << n;
}

// The settings are stored before success is reported; a refused save stores nothing and says why.
TEST_F(PvRunLogik, SettingsRefusedWithoutTheRightOrWithABadAmount) {
    struct Fall {
        const char* rechte;
        const char* feld;
        tables::Value wert;
        const char* meldung;
        // A missing right leads back to the list, since further input would be pointless; a bad
        // value keeps the settings open for correction.
        fensterzustand danach;
    };
    const Fall faelle[] = {
        {"", "ct_punkt", tables::Value(10.5), "Die Parameterdaten dürfen Sie nicht ändern",
         fensterzustand::liste},
        {"A", "ct_punkt", tables::Value(0.0), "Punktbewertung: der Betrag muss größer als 0 sein!",
         fensterzustand::einstellungen},
        {"A", "wg1025nach", tables::Value(-1.0), "Wegegeld 10 bis 25 km Nacht",
         fensterzustand::einstellungen},
        {"A", "browserexe", tables::Value("firefox"), "vollständigen Pfad", fensterzustand::einstellungen},
    };
    for (const auto& f : faelle) {
        u->g.nutzer->rechte = QString::fromUtf8(f.rechte);
        l.einstellungen();
        // Changing the open record succeeds even without the right and with a bad value; the
        // refusal comes when saving.
        ASSERT_TRUE(l.parametertabelle().replace(f.feld, f.wert).isOk());
        u->dialoge.clear();
        u->dialoge.queueAnswer(ui::Answer::Yes);
        EXPECT_EQ(l.speichern(), pv_run_logik::speicherergebnis::fehlgeschlagen) << f.meldung;
        ASSERT_FALSE(u->dialoge.shownTexts().isEmpty());
        // The expected text may be just a part of a message, so the messages are joined and
        // searched.
        EXPECT_TRUE(u->dialoge.shownTexts().join('|').contains(QString::fromUtf8(f.meldung))) << f.meldung;
        EXPECT_FALSE(
            u->dialoge.shownTexts().contains(QStringLiteral("Die Parameterdaten wurden gespeichert!")));
        EXPECT_EQ(l.zustand(), f.danach) << f.meldung;
        gespeichert andere(u->db);
        tables::Cursor& p = andere.tabelle("parameter");
        ASSERT_TRUE(p.top().isOk());
        // All three fields are compared in each case, so a refused save that stored some other
        // field would be noticed as well.
        EXPECT_DOUBLE_EQ(zahlvon(p, "ct_punkt"), 12.3934) << f.meldung;
        EXPECT_DOUBLE_EQ(zahlvon(p, "wg1025nach"), 25.56) << f.meldung;
        EXPECT_EQ(textvon(p, "browserexe"), QString()) << f.meldung;
        // Drops the bad value and returns to the list, so that the next case starts with unchanged
        // settings.
        if (l.zustand() == fensterzustand::einstellungen) l.verwerfen();
    }
    // corrected, the same save stores the record
    u->g.nutzer->rechte = QStringLiteral("A");
    l.einstellungen();
    // A full path is accepted where the bare program name was refused above.
    ASSERT_TRUE(l.parametertabelle().replace("browserexe", tables::Value("/usr/bin/firefox")).isOk());
    u->dialoge.clear();
    u->dialoge.queueAnswer(ui::Answer::Yes);
    EXPECT_EQ(l.speichern(), pv_run_logik::speicherergebnis::gespeichert);
    EXPECT_EQ(u->dialoge.shownTexts().last(), QStringLiteral("Die Parameterdaten wurden gespeichert!"));
    gespeichert andere(u->db);
    tables::Cursor& p = andere.tabelle("parameter");
    ASSERT_TRUE(p.top().isOk());
    EXPECT_EQ(textvon(p, "browserexe"), QStringLiteral("/usr/bin/firefox"));
}

// Reverses the text: enough to tell the stored form from the clear text in a test.
class umkehrschutz : public geheimnisschutz {
  public:
    // The prefix marks protected text: "geheim" becomes "S1:mieheg".
    QString verschluesseln(const QString& k) const override {
        QString r = QStringLiteral("S1:");
        for (auto i = k.size(); i > 0; --i) r += k[i - 1];
        return r;
    }
    std::optional<QString> entschluesseln(const QString& g) const override {
        // Text without the prefix is returned as it is, which is how a password stored in clear
        // can still be read.
        if (!g.startsWith(QStringLiteral("S1:"))) return g;
        QString r;
        // Stops at 3 to leave out the three characters of the prefix.
        for (auto i = g.size(); i > 3; --i) r += g[i - 1];
        return r;
    }
};

TEST_F(PvRunLogik, EmailPasswordStoredOnlyInProtectedForm) {
    l.einstellungen();
    EXPECT_FALSE(l.emailpasswortsetzen(QStringLiteral("geheim")).isOk());  // no key: nothing in clear
    umkehrschutz schutz;
    // l is given a plain pointer, so schutz has to live as long as the password is set or read.
    l.schutz = &schutz;
    ASSERT_TRUE(l.emailpasswortsetzen(QStringLiteral("geheim")).isOk());
    u->dialoge.queueAnswer(ui::Answer::Yes);
    EXPECT_EQ(l.speichern(), pv_run_logik::speicherergebnis::gespeichert);
    gespeichert andere(u->db);
    tables::Cursor& p = andere.tabelle("parameter");
    ASSERT_TRUE(p.top().isOk());
    // Read from the table itself, as emailpasswort would return the clear text in either case.
    EXPECT_EQ(textvon(p, "emailpassw"), QStringLiteral("S1:mieheg"));
    EXPECT_EQ(l.emailpasswort(), QStringLiteral("geheim"));
    // an older record's clear text is still read
    ASSERT_TRUE(p.replace("emailpassw", tables::Value("alt")).isOk());
    ASSERT_TRUE(p.commit().isOk());
    // Goes to the record again, because it was changed through another workspace.
    ASSERT_TRUE(l.parametertabelle().top().isOk());
    EXPECT_EQ(l.emailpasswort(), QStringLiteral("alt"));
}

}  // namespace
}  // namespace kalvera
