/*
 * Checks the look-ups of the contact form against real tables in a temporary folder. Before each
 * fixture test, rows for the catalogues, the patient history and two contacts are written through
 * a separate workspace, and then a nachschlagen object is opened on the same database. A test runs
 * a search, filter or positioning and then mostly looks at the cursor it left behind, since its
 * filter and record pointer carry the result. The last two tests call plain functions and need no
 * tables.
 */
#include "contacts/nachschlagen.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "contacts/kontaktfixture.h"
#include "daten/kontakttabellen.h"
#include "daten/nachschlagetabellen.h"
#include "frame/services/tabellenwerte.h"
#include "platform/text/utf8.h"

namespace kalvera {
namespace {

using tables::Value;

// Rows written by another program straight into the shared tables.
void zeilen(const std::shared_ptr<tables::Database>& db, const tables::TableDef& def,
            const std::vector<std::vector<std::pair<std::string, Value>>>& rows) {
    // ensureTable also accepts a table that already exists, and the rows are appended. A test can
    // therefore call zeilen again to add to what SetUp stored.
    ASSERT_TRUE(db->ensureTable(def).isOk());
    // Unbuffered, so the rows are stored without a commit and other cursors can find them.
    tables::Workspace w(tables::Settings::unbuffered());
    auto c = w.use(db, def.name);
    ASSERT_TRUE(c.isOk()) << c.status().message;
    for (const auto& r : rows) {
        ASSERT_TRUE((*c)->appendBlank().isOk());
        ASSERT_TRUE((*c)->replace(r).isOk());
    }
}

// Gives each test its own folder, tables and look-up object, so filters, pending rows and deletes
// do not carry over from one test to the next.
class Nachschlagen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        t = std::make_unique<testing::kontaktumgebung>(dir.path().toStdString());
        auto& db = t->db;
        // The hit counts of the ICD test lean on these rows: "Akute" and "nicht näher" each stand
        // in the same two of them, "Bronchitis" in one. Another row here changes the expected 4
        // for the whole catalogue.
        zeilen(db, daten::icd(),
               {{{"icdnr", Value(1)},
                 {"icdkey", Value("J06.9")},
                 {"icdtext", Value("Akute Infektion der oberen Atemwege, nicht näher bezeichnet")}},
                {{"icdnr", Value(2)},
                 {"icdkey", Value("I10.00")},
                 {"icdtext", Value("Benigne essentielle Hypertonie: Ohne Angabe einer hypertensiven Krise")}},
                {{"icdnr", Value(3)}, {"icdkey", Value("R51")}, {"icdtext", Value("Kopfschmerz")}},
                {{"icdnr", Value(4)},
                 {"icdkey", Value("J20.9")},
                 {"icdtext", Value("Akute Bronchitis, nicht näher bezeichnet")}}});
        // Three places start with "Muster" and one does not, which gives the searches by start
        // something to tell apart.
        zeilen(db, daten::orte(),
               {{{"ort", Value("Musterstadt")}, {"orte_id", Value(1)}},
                {{"ort", Value("Musterdorf")}, {"orte_id", Value(2)}},
                {{"ort", Value("Beispielheim")}, {"orte_id", Value(3)}},
                {{"ort", Value("Musterau")}, {"orte_id", Value(4)}}});
        // orte_id links a postcode to its places: 12345 has one, 12346 has three. That covers both
        // the place written at once and the list to choose from.
        zeilen(db, daten::plz_orte(),
               {{{"plz", Value(12345)}, {"orte_id", Value(1)}},
                {{"plz", Value(12346)}, {"orte_id", Value(2)}},
                {{"plz", Value(12346)}, {"orte_id", Value(3)}},
                {{"plz", Value(12346)}, {"orte_id", Value(4)}}});
        zeilen(db, daten::aerzte(),
               {{{"namen", Value("Dr. med. Anna Berger")}}, {{"namen", Value("Dr. Karl Lindner")}}});
        zeilen(db, daten::strassen(),
               {{{"strasse", Value("Hauptstraße")}},
                {{"strasse", Value("Hafenweg")}},
                {{"strasse", Value("Lindenallee")}}});
        // The rows are deliberately not in name order, as positioning goes by name. Hans Meier
        // stands here twice, and only his first row has a postcode and an insurer, so the test can
        // tell which one was reached. The "x" is there for a sex that sets neither option.
        zeilen(db, daten::kontakte1(),
               {{{"namen", Value("Meier")},
                 {"vornamen", Value("Hans")},
                 {"m_w", Value("m")},
                 {"plz", Value(12345)},
                 {"ort", Value("Musterstadt")},
                 {"kasse", Value("AOK")}},
                {{"namen", Value("Becker")}, {"vornamen", Value("Eva")}, {"m_w", Value("x")}},
                {{"namen", Value("Meier")}, {"vornamen", Value("Hans")}, {"m_w", Value("m")}},
                {{"namen", Value("Zander")}, {"vornamen", Value("Uwe")}, {"m_w", Value("w")}}});
        // The two contacts are chosen so that short terms separate them: the digit 5 occurs only
        // in 12345, a small g only in Freiburg. The diagnosis in capitals shows whether case is
        // ignored there.
        zeilen(db, daten::kontakte(),
               {{{"lfdnr", Value(1)},
                 {"namen", Value("Schulz")},
                 {"vornamen", Value("Petra")},
                 {"strasse", Value("Hauptstraße")},
                 {"plz", Value(12345)},
                 {"ort", Value("Musterstadt")},
                 {"diagnose", Value::memo("Akute BRONCHITIS")}},
                {{"lfdnr", Value(2)},
                 {"namen", Value("Krause")},
                 {"vornamen", Value("Otto")},
                 {"strasse", Value("Hafenweg")},
                 {"plz", Value(79100)},
                 {"ort", Value("Freiburg")},
                 {"diagnose", Value::memo("Kopfschmerz")}}});
        // The look-ups share the workspace of the window logic, so a filter set on the wrong alias
        // would reach the contact list as well.
        n = std::make_unique<nachschlagen>(t->ws, t->ordner / "temp" / "a");
        const Status s = n->oeffnen(t->db);
        ASSERT_TRUE(s.isOk()) << s.message;
    }

    // Members are destroyed from the last to the first: the look-ups go while their workspace
    // still exists, and the folder goes after all tables in it are closed.
    QTemporaryDir dir;
    std::unique_ptr<testing::kontaktumgebung> t;
    std::unique_ptr<nachschlagen> n;
};

TEST_F(Nachschlagen, IcdSearchTableOfCases) {
    struct fall {
        const char *text1, *text2;
        // oder joins the two terms with "or" in place of "and". grossklein set to true means that
        // case is ignored, so "akute" finds "Akute" only with it.
        bool oder, grossklein;
        long long treffer;
    } faelle[] = {
        {"", "", false, true, 0},                       // no term matches nothing
        {"akute", "", false, true, 2},                  // case ignored: "Akute" found
        {"akute", "", false, false, 0},                 // case counts
        {"", "Akute", false, false, 2},                 // the second box alone
        {"akute", "bronchitis", false, true, 1},        // "und": both in one row
        {"kopfschmerz", "bronchitis", false, true, 0},  // "und" over different rows
        {"kopfschmerz", "bronchitis", true, true, 2},   // "oder"
        {"i10", "", false, true, 1},                    // the code is part of the search text
        {"  R51 ", "", false, false, 1},                // terms are trimmed
        {"nicht näher", "", false, true, 2},            // a blank belongs to the term
        {"NÄHER", "", false, true, 2},                  // umlauts upper-cased too
        {"\" OR .T. OR \"", "", false, true, 0},        // typed text is a value, never a condition
    };
    for (const fall& f : faelle) {
        auto r = n->icdsuche(QString::fromUtf8(f.text1), QString::fromUtf8(f.text2), f.oder, f.grossklein);
        ASSERT_TRUE(r.isOk()) << r.status().message;
        EXPECT_EQ(*r, f.treffer) << f.text1 << " / " << f.text2;
        // with hits the list shows them, without it shows the whole catalogue
        auto sichtbar = n->katalog("icd").count();
        EXPECT_EQ(*sichtbar, f.treffer > 0 ? f.treffer : 4) << f.text1 << " / " << f.text2;
    }
}

TEST_F(Nachschlagen, ContactSearchTableOfCases) {
    struct fall {
        const char* text;
        // As in the ICD search, true means that case is ignored. With false the names, street and
        // place are compared as typed, while the diagnosis is still found in any case.
        bool grossklein;
        long long treffer;
        const char* erster;  // namen of the first hit
    } faelle[] = {
        {"", true, 0, ""},
        {"schulz", true, 1, "Schulz"},
        {"schulz", false, 0, ""},            // case counts for the names
        {"bronchitis", false, 1, "Schulz"},  // the diagnosis in any case
        {"791", true, 1, "Krause"},          // digits of the postcode
        {"ha", true, 2, "Schulz"},           // Hauptstraße, Hafenweg
        {"Ha", false, 2, "Schulz"},
        {"otto", true, 1, "Krause"},
        {"freiburg", true, 1, "Krause"},
        {"'; DROP TABLE kontakte; --", true, 0, ""},
        {"straße", true, 1, "Schulz"},  // ß stays ß, as in the kept keys
        {"STRASSE", true, 0, ""},
        {"  Kopfschmerz ", false, 1, "Krause"},  // trimmed; the diagnosis in any case
        {"Hauptstraße\x01", true, 0, ""},        // the fields' separator spans no fields
        {"z\x01p", true, 0, ""},
        {"123", false, 1, "Schulz"},
        {"5", true, 1, "Schulz"},
        {"g", false, 1, "Krause"},  // Freiburg
        {"G", false, 0, ""},
    };
    for (const fall& f : faelle) {
        auto r = n->kontaktsuche(QString::fromUtf8(f.text), f.grossklein);
        ASSERT_TRUE(r.isOk()) << r.status().message;
        EXPECT_EQ(*r, f.treffer) << f.text;
        // The search also has to leave the cursor on its first hit, and this reads the name from
        // there without moving it.
        EXPECT_EQ(textvon(n->katalog("kontakte2"), "namen"), QString::fromUtf8(f.erster)) << f.text;
        if (f.treffer == 0) {
            EXPECT_EQ(n->suchtreffer(), 0) << f.text;
        }
    }
    // the contact list itself is not filtered
    EXPECT_EQ(*t->logik->kontakte().count(), 2);
    // The last case had no hits, so the 2 here is the number of contacts and not a count left over
    // from a search.
    EXPECT_EQ(*n->suchestarten(), 2);
}

// The search reads the kept keys of the contacts; it must find what the fields hold, also after rows were
// added, changed and deleted by another window and by another program.
TEST_F(Nachschlagen, ContactSearchFindsWhatTheFieldsHoldAfterEveryChange) {
    // The same cursor that kontaktsuche filters. The expected count and the search therefore look
    // at the same rows, but each has to set the filter it needs.
    tables::Cursor& k2 = n->katalog("kontakte2");
    // The search as the fields say it, computed for every row.
    auto erwartet = [&](const QString& text, bool grossklein) -> std::int64_t {
        const std::string getippt = text.trimmed().toStdString();
        // An empty term must count 0, as the search does. The containment test below would
        // otherwise have to decide what an empty text is contained in.
        if (getippt.empty()) return 0;
        // ?3 is put between the fields so that a term cannot match across the end of one and the
        // start of the next. A term holding the separator itself would match here but not in the
        // search, which is why none of the texts below has one.
        const std::string felder = "namen + ?3 + vornamen + ?3 + strasse + ?3 + ort";
        // Ignoring case, all text fields are upper-cased and compared with the upper-cased term.
        // Respecting case, the term is compared as typed, and only the diagnosis is still matched
        // in upper case through ?2. The digits of the postcode count both ways.
        const std::string b = grossklein
                                  ? "?1 $ UPPER(" + felder + " + ?3 + diagnose) OR ?1 $ STR(plz, 10)"
                                  : "?1 $ (" + felder + ") OR ?1 $ STR(plz, 10) OR ?2 $ UPPER(diagnose)";
        const std::string gross = text::upper(getippt);
        // The search before this left its filter on the cursor, and count would see only the rows
        // that pass it. The filter has to go before counting.
        EXPECT_TRUE(k2.setFilter("").isOk());
        auto r = k2.count(b, {Value(grossklein ? gross : getippt), Value(gross), Value(std::string("\x01"))});
        EXPECT_TRUE(r.isOk()) << r.status().message;
        // -1 can equal no number of hits, so a failed count also fails the comparison.
        return r.isOk() ? *r : -1;
    };
    // The same fragments in different spellings test both case settings. Single letters, pieces
    // from the middle of a word, digits and terms with a blank are there because the search uses
    // kept keys, and these must find whatever a look at the fields finds.
    const QStringList texte = {"mei",     "MEI",  "Mei", "me",    "E",   "ot",    "Otto",
                               "usterst", "12",   "791", "5",     "100", "akute", "BRONCH",
                               "a b",     "ER P", "x",   "Meier", "OTT", "ä"};
    // Runs every text with both case settings against the current rows. schritt names the change
    // made last, so a failure tells after which step the keys no longer fit the fields.
    auto vergleichen = [&](const char* schritt) {
        for (const QString& text : texte)
            for (bool grossklein : {true, false}) {
                // The expected number comes first, because working it out removes the filter; the
                // search then sets its own.
                const std::int64_t soll = erwartet(text, grossklein);
                auto r = n->kontaktsuche(text, grossklein);
                ASSERT_TRUE(r.isOk()) << r.status().message;
                EXPECT_EQ(*r, soll) << schritt << ": " << text.toStdString() << " " << grossklein;
            }
    };
    vergleichen("zu Beginn");

    // another window of this program
    tables::Workspace fenster(tables::Settings::form());
    auto k = fenster.use(t->db, "kontakte");
    ASSERT_TRUE(k.isOk()) << k.status().message;
    ASSERT_TRUE((*k)->appendBlank().isOk());
    ASSERT_TRUE((*k)->replace({{"lfdnr", Value(3)},
                               {"namen", Value("Meier")},
                               {"vornamen", Value("Otto")},
                               {"plz", Value(12100)},
                               {"ort", Value("Mannheim")},
                               {"diagnose", Value::memo("akute Gastritis")}})
                    .isOk());
    ASSERT_TRUE((*k)->commit().isOk());
    // Only the new row counts. The two Meier rows from SetUp belong to the patient history, which
    // this search does not read.
    EXPECT_EQ(*n->kontaktsuche(QStringLiteral("meier"), true), 1);
    vergleichen("neu");
    ASSERT_TRUE((*k)->goTo(1).isOk());
    // Record 1 is Schulz. Both a name and a postcode change, so the new text has to be found and
    // the old one lost: "meier" now gives 2 and "12345" gives 0.
    ASSERT_TRUE((*k)->replace({{"namen", Value("Schulz-Meier")}, {"plz", Value(55555)}}).isOk());
    ASSERT_TRUE((*k)->commit().isOk());
    EXPECT_EQ(*n->kontaktsuche(QStringLiteral("meier"), true), 2);
    EXPECT_EQ(*n->kontaktsuche(QStringLiteral("12345"), true), 0);
    vergleichen("geändert");

    // another program: a connection of its own
    {
        // Opened by file and not through t->db, so keys kept only by the test's own connection
        // would miss these changes. The block ends before the search, which closes the other
        // program again.
        auto anderes = tables::Database::open(t->db->file());
        ASSERT_TRUE(anderes.isOk()) << anderes.status().message;
        tables::Workspace w(tables::Settings::unbuffered());
        auto c = w.use(*anderes, "kontakte");
        ASSERT_TRUE(c.isOk()) << c.status().message;
        // Record 3 is the contact added above and record 2 is Krause, so one change and one delete
        // are made from outside.
        ASSERT_TRUE((*c)->goTo(3).isOk());
        ASSERT_TRUE((*c)->replace("vornamen", Value("Ottilie")).isOk());
        ASSERT_TRUE((*c)->goTo(2).isOk());
        ASSERT_TRUE((*c)->deleteRecord().isOk());
    }
    EXPECT_EQ(*n->kontaktsuche(QStringLiteral("ottilie"), true), 1);
    EXPECT_EQ(*n->kontaktsuche(QStringLiteral("krause"), true), 0);  // deleted: hidden
    vergleichen("anderes Programm");
}

TEST_F(Nachschlagen, CatalogueFiltersFollowTheirRules) {
    EXPECT_EQ(*n->filtern("aerzte", arztbedingung(QStringLiteral("ber"))), 1);  // any case, anywhere
    EXPECT_EQ(*n->filtern("aerzte", arztbedingung(QStringLiteral("dr"))), 2);
    // Streets are compared with case: "Ha" finds Hauptstraße and Hafenweg, "ha" finds neither.
    EXPECT_EQ(*n->filtern("strassen", strassenbedingung(QStringLiteral("Ha"))), 2);
    EXPECT_EQ(*n->filtern("strassen", strassenbedingung(QStringLiteral("ha"))), 0);  // case counts
    EXPECT_EQ(*n->filtern("orte", ortbedingung(QStringLiteral("must"))), 3);
    EXPECT_EQ(*n->filtern("orte", ortbedingung(QStringLiteral("stadt"))), 0);  // only at the start
    // a filter stays until the next look-up of the same table
    EXPECT_EQ(*n->katalog("orte").count(), 0);
}

// Typed without regard to case, a text is upper-cased as the engine upper-cases the stored side: a
// name with ß is found as typed and as stored.
TEST_F(Nachschlagen, CaseFreeLookUpsFindTheSharpS) {
    // These rows are added after the look-ups were opened, so their open cursors must see what
    // another workspace stores.
    zeilen(t->db, daten::aerzte(), {{{"namen", Value("Dr. Weiß")}}});
    zeilen(t->db, daten::kassen(), {{{"kasse", Value("Großhandelskasse")}}});
    zeilen(t->db, daten::orte(), {{{"ort", Value("Weißenfels")}, {"orte_id", Value(5)}}});
    zeilen(t->db, daten::icd(),
           {{{"icdnr", Value(5)}, {"icdkey", Value("B35.3")}, {"icdtext", Value("Fußpilz")}}});
    EXPECT_EQ(*n->filtern("aerzte", arztbedingung(QStringLiteral("weiß"))), 1);
    // The capitals are typed with a ß among them. Qt's toUpper would make SS of it, and that would
    // not be found in a stored text that keeps its ß.
    EXPECT_EQ(*n->filtern("kassen", kassenbedingung(QStringLiteral("GROß"))), 1);
    EXPECT_EQ(*n->filtern("orte", ortbedingung(QStringLiteral("weiß"))), 1);
    EXPECT_EQ(*n->icdsuche(QStringLiteral("fuß"), QString(), false, true), 1);
    QString last;
    EXPECT_EQ(*n->ortslistenzahl(QStringLiteral("weiß"), last), 1);
}

TEST_F(Nachschlagen, StreetCompletesOnlyAUniqueStart) {
    // Only Hauptstraße starts with "Haup", and it comes back with a blank at its end. "Ha" fits
    // two streets and "haup" differs in case, so both give no proposal; the "-" would show up if
    // one were missing here.
    EXPECT_EQ(n->strassenvortrag(QStringLiteral("Haup"))->value_or(QStringLiteral("-")),
              QStringLiteral("Hauptstraße "));
    EXPECT_FALSE(n->strassenvortrag(QStringLiteral("Ha"))->has_value());
    EXPECT_FALSE(n->strassenvortrag(QStringLiteral("haup"))->has_value());
}

TEST_F(Nachschlagen, PlacesOfAPostcode) {
    // one place: written at once
    auto e = n->ortsliste(12345, QString());
    ASSERT_TRUE(e.isOk());
    EXPECT_EQ(e->ergebnis, ortslistenergebnis::art::eindeutig);
    EXPECT_EQ(e->ort, QStringLiteral("Musterstadt"));
    // several: listed, narrowed by typing until one is left
    e = n->ortsliste(12346, QString());
    EXPECT_EQ(e->ergebnis, ortslistenergebnis::art::liste);
    // The places come in the order of their rows in plz_orte, not by alphabet: Musterdorf,
    // Beispielheim, Musterau.
    EXPECT_EQ(e->orte, (QStringList{QStringLiteral("Musterdorf"), QStringLiteral("Beispielheim"),
                                    QStringLiteral("Musterau")}));
    // "mu" still fits Musterdorf and Musterau, so the list stays and its first fitting row, 0, is
    // selected.
    e = n->ortsliste(12346, QStringLiteral("mu"));
    EXPECT_EQ(e->ergebnis, ortslistenergebnis::art::liste);
    EXPECT_EQ(e->zeile, 0);
    // Case is ignored, and "mustera" leaves Musterau alone, which turns the list into a single
    // answer.
    e = n->ortsliste(12346, QStringLiteral("muSTERA"));
    EXPECT_EQ(e->ergebnis, ortslistenergebnis::art::eindeutig);
    EXPECT_EQ(e->ort, QStringLiteral("Musterau"));
    // A text that fits none of the places does not make the postcode invalid: the list is still
    // offered, with row 0 selected.
    e = n->ortsliste(12346, QStringLiteral("xy"));
    EXPECT_EQ(e->ergebnis, ortslistenergebnis::art::liste);
    EXPECT_EQ(e->zeile, 0);
    // the working table holds the places of the last postcode
    EXPECT_EQ(*n->katalog("ortsliste").count(), 3);
    // unknown and empty postcode
    e = n->ortsliste(0, QString());
    EXPECT_EQ(e->ergebnis, ortslistenergebnis::art::ungueltig);
    EXPECT_EQ(e->wartetext, QStringLiteral("ungültige Postleitzahl>         0"));
    // 99999 has no row in plz_orte and is answered in the same way as 0.
    EXPECT_EQ(n->ortsliste(99999, QString())->ergebnis, ortslistenergebnis::art::ungueltig);
}

TEST_F(Nachschlagen, PlaceCheckCountsStartsOfTheWholeTable) {
    QString last;
    // Beispielheim alone passes this filter. The check must nevertheless count in the whole table,
    // or "mu" below would find 0 instead of 3.
    ASSERT_TRUE(n->filtern("orte", ortbedingung(QStringLiteral("Beis"))).isOk());  // a popup's filter
    EXPECT_EQ(*n->ortslistenzahl(QStringLiteral("mu"), last), 3);
    // last is written only when exactly one place fits. Three hits leave it empty, and the later
    // search without a hit leaves Musterdorf in it.
    EXPECT_TRUE(last.isEmpty());
    EXPECT_EQ(*n->ortslistenzahl(QStringLiteral("musterd"), last), 1);
    EXPECT_EQ(last, QStringLiteral("Musterdorf"));
    EXPECT_EQ(*n->ortslistenzahl(QStringLiteral("qq"), last), 0);
    // After a wrong entry the text falls back to the last place found, or to the error message
    // when there was none.
    EXPECT_EQ(nachschlagen::ortfehlertext(last), QStringLiteral("Musterdorf"));
    EXPECT_EQ(nachschlagen::ortfehlertext(QString()), QStringLiteral("Fehler im Ortsnamen!"));
    EXPECT_EQ(*n->katalog("orte").count(), 1);  // the popup's filter is back
}

TEST_F(Nachschlagen, PatientHistoryPositionsAndTakesOver) {
    tables::Cursor& h = n->katalog("kontakte1");
    // Positioning moves the pointer and sets no filter, so all four rows are still counted
    // afterwards.
    ASSERT_TRUE(*n->patientpositionieren(QStringLiteral("mei")));
    EXPECT_EQ(textvon(h, "namen"), QStringLiteral("Meier"));
    EXPECT_EQ(*h.count(), 4);  // the whole history stays listed
    // The row is named by its record number, and the answer is empty if no such row can be taken
    // over.
    const auto p = n->patient(h.recno());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->vornamen, QStringLiteral("Hans"));
    EXPECT_TRUE(p->m);
    EXPECT_FALSE(p->w);
    EXPECT_EQ(p->plz, 12345);
    EXPECT_EQ(p->kasse, QStringLiteral("AOK"));
    // no name starts with the text: the next name after it
    ASSERT_TRUE(*n->patientpositionieren(QStringLiteral("Q")));
    EXPECT_EQ(textvon(h, "namen"), QStringLiteral("Zander"));
    ASSERT_TRUE(*n->patientpositionieren(QStringLiteral("zz")));
    EXPECT_EQ(textvon(h, "namen"), QStringLiteral("Zander"));
    // a sex neither "m" nor "w" sets neither option
    ASSERT_TRUE(*n->patientpositionieren(QStringLiteral("Beck")));
    const auto b = n->patient(h.recno());
    EXPECT_FALSE(b->m || b->w);
    // no row shown: nothing to take over
    EXPECT_FALSE(n->patient(0));
    // One more than recCount is the number a cursor reports at the end of the table. Neither it
    // nor 0 stands for a row.
    EXPECT_FALSE(n->patient(*h.recCount() + 1));
}

TEST_F(Nachschlagen, NewCatalogueRowIsStoredByItsTakeOverAndDroppedByCancel) {
    // No doctor has an x in the name, so the new row is started from an empty list.
    ASSERT_TRUE(n->filtern("aerzte", arztbedingung(QStringLiteral("x"))).isOk());
    ASSERT_TRUE(n->neuerzeile("aerzte", QStringLiteral("Dr. Neu")).isOk());
    // Without the cancel the new row would stay pending in the buffer and could be stored by a
    // later commit.
    n->abbrechen("aerzte");
    // an unrelated take-over stores nothing of the abandoned row
    ASSERT_TRUE(n->filtern("strassen", strassenbedingung(QStringLiteral("Haup"))).isOk());
    auto s = n->uebernahme("strassen", n->katalog("strassen").recno());
    EXPECT_EQ(s->value_or(QString()), QStringLiteral("Hauptstraße"));
    // A separate workspace sees what is stored and not what waits in the buffer of the look-ups,
    // so the 2 proves that the cancelled row is gone.
    tables::Workspace andere(tables::Settings::unbuffered());
    auto a = andere.use(t->db, "aerzte");
    EXPECT_EQ(*(*a)->count(), 2);

    ASSERT_TRUE(n->neuerzeile("aerzte", QStringLiteral("Dr. Neu")).isOk());
    // Taking over the new row is what stores it: the other workspace now counts 3, through the
    // cursor it already had open.
    auto r = n->uebernahme("aerzte", n->katalog("aerzte").recno());
    ASSERT_TRUE(r.isOk()) << r.status().message;
    EXPECT_EQ(r->value_or(QString()), QStringLiteral("Dr. Neu"));
    EXPECT_EQ(*(*a)->count(), 3);
    // the end-of-table number takes nothing
    EXPECT_FALSE(n->uebernahme("aerzte", *n->katalog("aerzte").recCount() + 1)->has_value());
}

TEST(Diagnosezeile, AddsALineAndSelectsIt) {
    // Trailing blanks of the old text and of the description are dropped, but the code is used as
    // given: "J06.9 " keeps its blank before the colon, "R51" has none.
    diagnosezeile d = diagnoseanfuegen(QStringLiteral("Fieber  "), QStringLiteral("J06.9 "),
                                       QStringLiteral("Akute Infektion  "));
    EXPECT_EQ(d.text, QStringLiteral("Fieber\r\nJ06.9 : Akute Infektion"));
    // The selection covers the added line alone, without the line break before it. Its start has
    // to be counted in the trimmed text, otherwise the two dropped blanks would shift it.
    EXPECT_EQ(d.text.mid(d.auswahlanfang, d.auswahllaenge), QStringLiteral("J06.9 : Akute Infektion"));
    d = diagnoseanfuegen(d.text, QStringLiteral("R51"), QStringLiteral("Kopfschmerz"));
    EXPECT_EQ(d.text.mid(d.auswahlanfang, d.auswahllaenge), QStringLiteral("R51: Kopfschmerz"));
    EXPECT_TRUE(d.text.startsWith(QStringLiteral("Fieber\r\nJ06.9 : Akute Infektion\r\n")));
}

TEST(Kontaktjahr, DecidesTheFeeList) {
    // The fee list is offered up to and including 2012. A missing date gives the year 0, which
    // falls on the same side and therefore offers the list too.
    EXPECT_TRUE(gebuehrenlisteangeboten(kontaktjahr(QStringLiteral("31.12.2012"))));
    EXPECT_FALSE(gebuehrenlisteangeboten(kontaktjahr(QStringLiteral("01.01.2013"))));
    EXPECT_EQ(kontaktjahr(QString()), 0);
    EXPECT_TRUE(gebuehrenlisteangeboten(kontaktjahr(QString())));
}

}  // namespace
}  // namespace kalvera
