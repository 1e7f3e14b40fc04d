/*
 * Builds the program folder that the contact tests run in. The constructor opens the database,
 * fills the globals, stores the settings record if its table is missing and then opens a window
 * logic on all of it. The order matters, because the logic is handed the globals and the workspace
 * when it is made. Tests reach the tables through the logic or through a workspace of their own on
 * the same database.
 */
#include "contacts/kontaktfixture.h"

#include <gtest/gtest.h>

#include "daten/kontakttabellen.h"
#include "frame/services/tabellenwerte.h"

namespace kalvera::testing {

namespace {

// ASSERT_TRUE leaves only this helper, so a failed step is recorded as a failure while the calling
// function goes on with its next line.
void pruefe(const Status& s) { ASSERT_TRUE(s.isOk()) << s.number << " " << s.message; }

}  // namespace

void parametersatzanlegen(const std::shared_ptr<tables::Database>& db) {
    if (!db->hasTable("parameter")) pruefe(db->createTable(daten::parameter()));
    // Unbuffered, so the replaced values are stored without a commit.
    tables::Workspace w(tables::Settings::unbuffered());
    auto c = w.use(db, "parameter");
    ASSERT_TRUE(c.isOk());
    pruefe((*c)->appendBlank());
    pruefe((*c)->replace({{"ct_punkt", tables::Value(12.3934)},
                          {"wg2tag", tables::Value(3.58)},
                          {"wg2nacht", tables::Value(7.16)},
                          {"wg25tag", tables::Value(6.65)},
                          {"wg25nacht", tables::Value(10.23)},
                          {"wg510tag", tables::Value(10.23)},
                          {"wg510nacht", tables::Value(15.34)},
                          {"wg1025tag", tables::Value(15.34)},
                          {"wg1025nach", tables::Value(25.56)},
                          {"wg26", tables::Value(0.26)},
                          {"abw_bis8", tables::Value(51.13)}}));
    if (!db->hasTable("plz_orte")) pruefe(db->createTable(daten::plz_orte()));
    auto p = w.use(db, "plz_orte");
    ASSERT_TRUE(p.isOk());
    pruefe((*p)->appendBlank());
    pruefe((*p)->replace({{"plz", tables::Value(bekanntePlz)}, {"orte_id", tables::Value(1)}}));
}

void kkassenanlegen(const std::shared_ptr<tables::Database>& db) {
    tables::TableDef def{"kkassen",
                         {tables::FieldDef::C("kasse", 20), tables::FieldDef::N("faktor", 10, 3)},
                         {tables::IndexTag{"kasse", "UPPER(kasse)", {}, false}}};
    pruefe(db->createTable(def));
    tables::Workspace w(tables::Settings::unbuffered());
    auto c = w.use(db, "kkassen");
    ASSERT_TRUE(c.isOk());
    for (auto [name, faktor] : {std::pair{"DKV", 2.3}, {"KVB", 2.2}, {"Post-B", 1.9}}) {
        pruefe((*c)->appendBlank());
        pruefe((*c)->replace({{"kasse", tables::Value(name)}, {"faktor", tables::Value(faktor)}}));
    }
}

kontaktumgebung::kontaktumgebung(const std::filesystem::path& o, const std::string& instanz, QDateTime jetzt)
    : ordner(o), uhr(jetzt) {
    std::filesystem::create_directories(ordner / "daten");
    auto d = tables::Database::openProgramFolder(ordner);
    EXPECT_TRUE(d.isOk()) << d.status().message;
    // Without a database the constructor ends here, and db and logik stay null.
    if (!d) return;
    db = *d;
    g.datenbank = db;
    g.dialoge = &dialoge;
    g.uhr = &uhr;
    g.sys2008 = QString::fromStdString(ordner.string());
    g.pidna = 4711;
    // the practice's own user, who keeps the shared settings
    g.nutzer = std::make_unique<nutzer>();
    g.nutzer->kennzeichen = QStringLiteral("abc");
    g.nutzer->rechte = QStringLiteral("A");
    // parametersatzanlegen appends a record on each call, so a second environment on the same
    // folder must skip it to keep a single settings record.
    if (!db->hasTable("parameter")) parametersatzanlegen(db);
    logik = neuelogik(ws, instanz);
}

kontaktumgebung::~kontaktumgebung() {
    // The logic works on the cursors of ws, so it has to go before they are closed.
    logik.reset();
    ws.closeAll();
}

std::unique_ptr<pv_run_logik> kontaktumgebung::neuelogik(tables::Workspace& w, const std::string& instanz) {
    // The instance name picks the working folder: two logics on one program folder need different
    // names to keep their working tables apart.
    auto l = std::make_unique<pv_run_logik>(g, w, ordner / "temp" / instanz, &abrechnung);
    const Status s = l->oeffnen();
    EXPECT_TRUE(s.isOk()) << s.number << " " << s.message;
    l->seiteaktivieren(1);
    return l;
}

void kontaktumgebung::gueltigfuellen(pv_run_logik& l, const QString& namen) {
    tables::Cursor& k = l.kontakte();
    pruefe(k.replace({{"namen", wert(namen)},
                      {"vornamen", wert(QStringLiteral("Erika"))},
                      {"gebdat", wert(QDate(1960, 5, 1))},
                      {"plz", tables::Value(bekanntePlz)},
                      {"diagnose", tables::Value::memo("Infekt")}}));
    // The sex goes into the fields of the active page, not into the row, so the page to be checked
    // must be active before this call.
    seitenfelder& f = l.seite(l.aktiveseite());
    f.m = false;
    f.w = true;
}

}  // namespace kalvera::testing
