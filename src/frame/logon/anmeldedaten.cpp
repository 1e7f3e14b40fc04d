/*
 * Reads and writes the tables that the log-on needs: users, company record, EBM catalogue and the
 * seed tables. Access to rows passes through oeffnen, which hands out one cursor per alias, shared
 * or exclusive, on the database that datenbank opens once and keeps. Existing rows are changed
 * through schreiben, which finds them by record number and takes a failed change back; exklusiv
 * covers the work that needs a table alone. Since the methods share these cursors, one call can
 * move the position another relied on, and packing the users table outdates record numbers read
 * before.
 */
#include "frame/logon/anmeldedaten.h"

#include <QDir>

#include "daten/anmeldetabellen.h"
#include "daten/stammtabellen.h"
#include "frame/context/globale.h"
#include "frame/logon/geheimnis.h"
#include "frame/services/tabellenwerte.h"
#include "frame/texts/fehlerbehandlung.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"

namespace kalvera {

using tables::Cursor;
using tables::UseOptions;
using tables::Value;

namespace {
const char* const aliasNutzer = "nutzer";

// The secrets among the company record's fields.
const char* const geheimfelder[] = {"pv_pass", "locftppass"};
}  // namespace

anmeldedaten::anmeldedaten(globale& g, tables::Workspace& ws, QString programmordner)
    : g_(g), ws_(ws), programmordner_(std::move(programmordner)) {}

anmeldedaten::~anmeldedaten() { schliessen(); }

QString anmeldedaten::datenordner() const { return QDir(programmordner_).filePath(QStringLiteral("daten")); }

void anmeldedaten::schliessen() {
    for (const char* a : {aliasNutzer, "pvxfirma", "ebm", "positionen", "adressen", "kkassen"})
        if (ws_.isOpen(a)) proceedDespite(ws_.close(a), "closing an open alias only drops it");
    db_.reset();
}

// Opens the database at the first call and hands out the same object until schliessen. The folder
// is tested first so that its absence gives FileNotFound with a clear text.
Result<std::shared_ptr<tables::Database>> anmeldedaten::datenbank() {
    if (db_) return db_;
    if (!QDir(datenordner()).exists()) return Status::fail(err::FileNotFound, "Verzeichnis daten fehlt");
    auto r = tables::Database::openProgramFolder(pfad(programmordner_));
    if (!r) return r.status();
    db_ = r.value();
    return db_;
}

// An open alias is reused when its mode fits; otherwise it is closed and opened in the wanted
// mode, so a cursor obtained earlier must not be used after a call with the other mode. Without
// the table the answer is FileNotFound and no opening is tried.
Result<Cursor*> anmeldedaten::oeffnen(const char* tabelle, bool exklusiv) {
    if (Cursor* c = ws_.cursor(tabelle)) {
        if (c->exclusive() == exklusiv) return c;
        proceedDespite(ws_.close(tabelle), "closing an open alias only drops it");
    }
    auto db = datenbank();
    if (!db) return db.status();
    if (!db.value()->hasTable(tabelle))
        return Status::fail(err::FileNotFound, std::string(tabelle) + " fehlt");
    UseOptions o;
    o.alias = tabelle;
    o.exclusive = exklusiv;
    o.noSelect = true;
    return mitfehlerbehandlung<Cursor*>(g_, QStringLiteral("anmeld"), 0, QStringLiteral("use ") + tabelle,
                                        [&]() { return ws_.use(db.value(), tabelle, o); });
}

// --- users table

Result<std::vector<nutzersatz>> anmeldedaten::nutzerzeilen() {
    // Copies the rows out so that the caller holds no cursor. Rows marked deleted are passed over,
    // and satz is kept because the later writes find a row by that number.
    auto c = oeffnen(aliasNutzer, false);
    if (!c) return c.status();
    Cursor& n = *c.value();
    proceedDespite(n.setOrder(""), "record order always exists");
    std::vector<nutzersatz> zeilen;
    for (Status s = n.top(); s && !n.eof(); s = n.skip()) {
        if (n.deleted()) continue;
        nutzersatz z;
        z.satz = n.recno();
        z.nutzer = textvon(n, "nutzer");
        z.kennwort = textvon(n, "kennwort");
        z.kwhash = textvon(n, "kwhash");
        z.rechte = textvon(n, "rechte");
        z.kurz = textvon(n, "kurz");
        z.templw = textvon(n, "templw");
        z.angemeldet = feld(n, "angemeldet").asLogical();
        z.an_ab_zeit = zeitfeld(n, "an_ab_zeit");
        z.abmeldzeit = zeitfeld(n, "abmeldzeit");
        zeilen.push_back(std::move(z));
    }
    return zeilen;
}

Status anmeldedaten::schreiben(const char* tabelle, long long satz,
                               const std::vector<std::pair<std::string, Value>>& werte) {
    auto c = oeffnen(tabelle, false);
    if (!c) return c.status();
    Cursor& t = *c.value();
    // an older table lacks the newer columns; what it lacks is left out
    std::vector<std::pair<std::string, Value>> vorhanden;
    for (const auto& w : werte)
        if (t.fieldIndex(w.first) >= 0) vorhanden.push_back(w);
    // With eintragen, for example, a users table without pid still gets the other three values. If
    // no column fits, nothing is written and the first name asked for is reported, so werte must
    // not be empty.
    if (vorhanden.empty()) return Status::fail(err::FieldNotFound, werte.front().first);
    // Replace and commit belong together: if either fails, revert takes the change back. As a
    // lambda the step can run directly, when fehlerstill is set, or under mitfehlerbehandlung.
    auto ersetzen = [&]() -> Status {
        if (Status s = t.goTo(satz); !s) return s;
        if (Status s = t.replace(vorhanden); !s) {
            t.revert();
            return s;
        }
        Status s = t.commit();
        if (!s) t.revert();
        return s;
    };
    if (fehlerstill) return ersetzen();
    return mitfehlerbehandlung(g_, QStringLiteral("anmeld"), 0, QStringLiteral("replace"), ersetzen);
}

Status anmeldedaten::angemeldet_setzen(long long satz, bool angemeldet) {
    return schreiben(aliasNutzer, satz, {{"angemeldet", Value(angemeldet)}});
}

Status anmeldedaten::abmeldzeit_setzen(long long satz, const std::optional<QDateTime>& zeit) {
    // Without a time an empty DateTime is written, which clears the field.
    return schreiben(aliasNutzer, satz, {{"abmeldzeit", zeit ? wert(*zeit) : Value(tables::DateTime{})}});
}

Status anmeldedaten::kennwort_umstellen(long long satz, const QString& hash) {
    auto c = oeffnen(aliasNutzer, false);
    if (!c) return c.status();
    // Needed because schreiben leaves out absent columns: without kwhash it would still empty
    // kennwort, and the user would have no password left in either form.
    if (c.value()->fieldIndex("kwhash") < 0) return Status::fail(err::FieldNotFound, "kwhash");
    return schreiben(aliasNutzer, satz, {{"kwhash", wert(hash)}, {"kennwort", Value("")}});
}

Status anmeldedaten::eintragen(const QString& kennzeichen, const QDateTime& zeit, const QString& platz,
                               long long pid) {
    // Marks are compared trimmed and the first match is written, so a second row with the same
    // mark stays as it is.
    auto z = nutzerzeilen();
    if (!z) return z.status();
    for (const auto& zeile : z.value())
        if (zeile.nutzer.trimmed() == kennzeichen.trimmed())
            return schreiben(aliasNutzer, zeile.satz,
                             {{"angemeldet", Value(true)},
                              {"an_ab_zeit", wert(zeit)},
                              {"an_ab_plat", wert(platz)},
                              {"pid", Value(pid)}});
    return Status::ok();  // no row carries the mark: nothing is written
}

// Closes the alias, opens the table exclusively for zap or pack and closes it again, so that the
// next access can open it in shared mode. zap drops all records; pack drops those marked deleted
// and renumbers the rest.
Status anmeldedaten::exklusiv(const char* tabelle, bool leeren) {
    if (ws_.isOpen(tabelle)) proceedDespite(ws_.close(tabelle), "closing an open alias only drops it");
    auto c = oeffnen(tabelle, true);
    if (!c) return c.status();
    Status s = mitfehlerbehandlung(g_, QStringLiteral("anmeld"), 0,
                                   leeren ? QStringLiteral("zap") : QStringLiteral("pack"),
                                   [&]() { return leeren ? c.value()->zap() : c.value()->pack(); });
    proceedDespite(ws_.close(tabelle), "closing an open alias only drops it");
    return s;
}

Status anmeldedaten::nutzer_packen() { return exklusiv(aliasNutzer, false); }

void anmeldedaten::nutzer_schliessen() {
    if (ws_.isOpen(aliasNutzer))
        proceedDespite(ws_.close(aliasNutzer), "closing an open alias only drops it");
}

Status anmeldedaten::positionen_leeren() {
    if (!tabelle_existiert(QStringLiteral("positionen"))) return Status::ok();
    return exklusiv("positionen", true);
}

// --- company record

Result<firmensatz> anmeldedaten::firma(const geheimschluessel* schluessel) {
    // Reads the first record alone. An empty table gives a default firmensatz with an ok status,
    // so the status doesn't tell a caller whether a record was there.
    auto c = oeffnen("pvxfirma", false);
    if (!c) return c.status();
    Cursor& t = *c.value();
    proceedDespite(t.setOrder(""), "record order always exists");
    if (Status s = t.top(); !s) return s;
    firmensatz f;
    if (t.eof()) return f;
    const char* sp[] = {"deu", "eng", "fra", "ita", "spa"};
    // The index ties a language to its place in the arrays: i = 1 reads pv_eng, pv_eng2,
    // pv_url_eng and pv_std_eng. Reordering sp would shift the languages for all readers of these
    // arrays.
    for (int i = 0; i < 5; ++i) {
        const std::string s = sp[i];
        f.pv[i] = feld(t, "pv_" + s).asLogical();
        f.pv2[i] = feld(t, "pv_" + s + "2").asLogical();
        f.pv_url[i] = textvon(t, "pv_url_" + s);
        f.pv_std[i] = textvon(t, "pv_std_" + s);
    }
    // An empty field stays empty and a plain value is returned as stored. An encrypted one needs
    // the key; with no key or a failed decryption the answer is empty text, so no cipher text is
    // taken for a password.
    auto geheim = [&](const char* name) -> QString {
        const QString gespeichert = textvon(t, name);
        if (gespeichert.trimmed().isEmpty()) return {};
        if (!geheimschluessel::verschluesselt(gespeichert)) return gespeichert;  // not yet converted
        if (!schluessel) return {};
        return schluessel->entschluesseln(gespeichert).value_or(QString());
    };
    f.pv_host = textvon(t, "pv_host");
    f.pv_user = textvon(t, "pv_user");
    f.pv_pass = geheim("pv_pass");
    f.pingadresse = textvon(t, "pingadresse");
    f.wwwtimeout = feld(t, "wwwtimeout").asNumber();
    f.wwwversuche = feld(t, "wwwversuche").asNumber();
    f.locftpdir = textvon(t, "locftpdir");
    f.locftpuser = textvon(t, "locftpuser");
    f.locftpserver = textvon(t, "locftpserver");
    f.locftppass = geheim("locftppass");
    f.autostart = feld(t, "autostart").asLogical();
    f.genau = feld(t, "genau").asNumber();
    f.runden = feld(t, "runden").asLogical();
    f.dezgru = feld(t, "dezgru").asNumber();
    f.dezgro = feld(t, "dezgro").asNumber();
    f.msglen = feld(t, "msglen").asNumber();
    f.debugtime = feld(t, "debugtime").asNumber();
    f.save_zeit = feld(t, "save_zeit").asNumber();
    f.protokoll = feld(t, "protokoll").asLogical();
    f.resultapp = textvon(t, "resultapp");
    f.linkerrand = feld(t, "linkerrand").asNumber();
    f.kommersatz = feld(t, "kommersatz").asLogical();
    f.funcexpo = feld(t, "funcexpo").asLogical();
    f.variexpo = feld(t, "variexpo").asLogical();
    f.autostern = feld(t, "autostern").asLogical();
    f.implivar = feld(t, "implivar").asLogical();
    f.ruklatime = feld(t, "ruklatime").asNumber();
    f.dimklatime = feld(t, "dimklatime").asNumber();
    const char* farben[] = {"op", "fu", "za", "di", "ko", "pv", "va", "in"};
    for (int i = 0; i < 8; ++i) f.col[i] = feld(t, std::string("col_") + farben[i]).asNumber();
    f.pvfontname = textvon(t, "pvfontname");
    f.waehrung = textvon(t, "waehrung");
    // An empty date leaves waehrdate unset instead of storing an invalid date.
    if (const auto d = feld(t, "waehrdate").asDate(); !d.empty()) f.waehrdate = qdatum(d);
    f.progpfad = textvon(t, "progpfad");
    f.beisppfad = textvon(t, "beisppfad");
    return f;
}

// Writes to the first record, the one that firma reads. An empty table is an error here, since
// there is no record to change and none is added.
Status anmeldedaten::firmaSchreiben(const std::string& feldname, const Value& v) {
    auto c = oeffnen("pvxfirma", false);
    if (!c) return c.status();
    Cursor& t = *c.value();
    proceedDespite(t.setOrder(""), "record order always exists");
    if (Status s = t.top(); !s) return s;
    if (t.eof()) return Status::fail(err::EndOfFile, "pvxfirma ohne Satz");
    return schreiben("pvxfirma", t.recno(), {{feldname, v}});
}

Status anmeldedaten::firma_schreiben(const QString& feldname, const QString& w) {
    return firmaSchreiben(feldname.toStdString(), wert(w));
}

Status anmeldedaten::firma_schreiben(const QString& feldname, const QDate& w) {
    return firmaSchreiben(feldname.toStdString(), wert(w));
}

Status anmeldedaten::geheimnisse_verschluesseln(const geheimschluessel& schluessel) {
    auto c = oeffnen("pvxfirma", false);
    if (!c) return c.status();
    Cursor& t = *c.value();
    proceedDespite(t.setOrder(""), "record order always exists");
    // schreiben works on this same cursor, but it goes to the record on which the loop stands, so
    // skip continues from the right place.
    for (Status s = t.top(); s && !t.eof(); s = t.skip()) {
        std::vector<std::pair<std::string, Value>> neu;
        for (const char* name : geheimfelder) {
            if (t.fieldIndex(name) < 0) continue;
            const QString klar = textvon(t, name);
            // Empty and already encrypted values are passed over, which makes the run repeatable
            // and prevents a second encryption.
            if (klar.trimmed().isEmpty() || geheimschluessel::verschluesselt(klar)) continue;
            neu.emplace_back(name, wert(schluessel.verschluesseln(klar.trimmed())));
        }
        // The first failed write ends the run; records converted before it stay converted, and a
        // later run takes up the rest.
        if (!neu.empty())
            if (Status w = schreiben("pvxfirma", t.recno(), neu); !w) return w;
    }
    return Status::ok();
}

// --- start-up upgrades

bool anmeldedaten::tabelle_existiert(const QString& tabelle) {
    auto db = datenbank();
    return db.isOk() && db.value()->hasTable(tabelle.toStdString());
}

Result<int> anmeldedaten::feldzahl(const QString& tabelle) {
    auto db = datenbank();
    if (!db) return db.status();
    auto f = db.value()->fields(tabelle.toStdString());
    if (!f) return f.status();
    return static_cast<int>(f.value().size());
}

Result<bool> anmeldedaten::hat_feld(const QString& tabelle, const QString& feldname) {
    auto db = datenbank();
    if (!db) return db.status();
    auto f = db.value()->fields(tabelle.toStdString());
    if (!f) return f.status();
    for (const auto& d : f.value())
        if (QString::fromStdString(d.name).compare(feldname, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Answers true when this call added the column, and false when the table is absent or has the
// column already. The starting value goes to the first record alone; without z.wert nothing is
// filled in.
Result<bool> anmeldedaten::spalte_ergaenzen(const spaltenzusatz& z) {
    if (!tabelle_existiert(z.tabelle)) return false;
    auto hat = hat_feld(z.tabelle, z.spalte);
    if (!hat) return hat.status();
    if (hat.value()) return false;
    tables::FieldDef d;
    const std::string name = z.spalte.toStdString();
    if (z.typ == QLatin1String("I"))
        d = tables::FieldDef::I(name);
    else if (z.typ == QLatin1String("T"))
        d = tables::FieldDef::T(name);
    else
        d = tables::FieldDef::C(name, z.breite);
    const std::string tabelle = z.tabelle.toStdString();
    // The alias must not stay open while the structure changes; it is opened again below when
    // there is a starting value to write.
    if (ws_.isOpen(tabelle)) proceedDespite(ws_.close(tabelle), "closing an open alias only drops it");
    auto db = datenbank();
    if (!db) return db.status();
    Status s =
        mitfehlerbehandlung(g_, QStringLiteral("anmeld"), 0, QStringLiteral("alter table ") + z.tabelle,
                            [&]() { return db.value()->addField(tabelle, d); });
    if (!s) return s;
    if (z.wert) {
        auto c = oeffnen(tabelle.c_str(), false);
        if (!c) return c.status();
        Cursor& t = *c.value();
        proceedDespite(t.setOrder(""), "record order always exists");
        if (Status n = t.top(); n && !t.eof())
            if (Status w = schreiben(tabelle.c_str(), t.recno(), {{name, wert(*z.wert)}}); !w) return w;
    }
    return true;
}

// Expects that the table doesn't exist yet, which tabellenaktualisieren tests beforehand. The rows
// are committed together at the end, and then the alias is closed.
Status anmeldedaten::anlegen(const tables::TableDef& def, const std::vector<Feldwerte>& zeilen) {
    auto db = datenbank();
    if (!db) return db.status();
    if (Status s = db.value()->createTable(def); !s) return s;
    auto c = oeffnen(def.name.c_str(), false);
    if (!c) return c.status();
    Cursor& t = *c.value();
    for (const auto& z : zeilen) {
        if (Status s = t.appendBlank(); !s) return s;
        if (Status s = t.replace(z); !s) return s;
    }
    Status s = t.commit();
    proceedDespite(ws_.close(def.name), "closing an open alias only drops it");
    return s;
}

Status anmeldedaten::adressen_anlegen() {
    std::vector<Feldwerte> zeilen;
    for (const auto& a : daten::adressen_zeilen())
        zeilen.push_back({{"ad1", Value(a.ad1)},
                          {"ad2", Value(a.ad2)},
                          {"ad3", Value(a.ad3)},
                          {"strasse", Value(a.strasse)},
                          {"plz_ort", Value(a.plz_ort)}});
    return anlegen(daten::adressen(), zeilen);
}

Status anmeldedaten::kkassen_anlegen() {
    std::vector<Feldwerte> zeilen;
    for (const auto& k : daten::kkassen_zeilen())
        zeilen.push_back({{"kasse", Value(k.kasse)}, {"faktor", Value(k.faktor)}});
    return anlegen(daten::kkassen(), zeilen);
}

// --- EBM catalogue

Result<bool> anmeldedaten::ebm_hat(const QString& code) {
    // The first characters of the key decide: for 32033 an entry 32033A counts as well.
    auto c = oeffnen("ebm", false);
    if (!c) return c.status();
    auto n =
        c.value()->count("LEFT(cebmkey, ?2) == ?1", {wert(code), Value(static_cast<long long>(code.size()))});
    if (!n) return n.status();
    return n.value() > 0;
}

// Takes the first entry whose key begins with vorlage as the model and answers false when there is
// none. If the new entry can't be filled or committed, revert takes it back.
Result<bool> anmeldedaten::ebm_kopieren(const QString& vorlage, const QString& neu) {
    auto c = oeffnen("ebm", false);
    if (!c) return c.status();
    Cursor& t = *c.value();
    proceedDespite(t.setOrder(""), "record order always exists");
    auto gefunden =
        t.locate("LEFT(cebmkey, ?2) == ?1", {wert(vorlage), Value(static_cast<long long>(vorlage.size()))});
    if (!gefunden) return gefunden.status();
    if (!gefunden.value()) return false;
    // Read before appendBlank, which moves the cursor to the new record.
    const Value e_p = feld(t, "e_p"), punkte = feld(t, "punkte"), euro = feld(t, "euro"),
                kbvlink = feld(t, "kbvlink");
    // The first five characters of the model's text are taken as its code and give way to neu:
    // "32030 Text" becomes "32033 Text". With a code of five characters, left(244) caps the result
    // at 249.
    const QString leistung = neu + textvon(t, "leistung").mid(5).left(244);
    if (Status s = t.appendBlank(); !s) return s;
    if (Status s = t.replace({{"e_p", e_p},
                              {"punkte", punkte},
                              {"euro", euro},
                              {"kbvlink", kbvlink},
                              {"leistung", wert(leistung)},
                              {"cebmkey", wert(neu)}});
        !s) {
        t.revert();
        return s;
    }
    if (Status s = t.commit(); !s) {
        t.revert();
        return s;
    }
    return true;
}

}  // namespace kalvera
