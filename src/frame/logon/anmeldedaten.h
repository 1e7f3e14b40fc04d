#pragma once
// The tables the login form works on, in the form's workspace: the users table `nutzer`, the company record
// `pvxfirma`, the settings `parameter`, the catalogue `ebm`, the seed tables and the working table
// `positionen`. Every access of the log-on and of its start-up goes through here.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/logon/firmensatz.h"
#include "platform/result.h"

namespace kalvera {

struct globale;
class geheimschluessel;
namespace tables {
class Workspace;
class Database;
class Cursor;
class Value;
struct TableDef;
}  // namespace tables

struct nutzersatz {
    long long satz = 0;  // record number
    QString nutzer;      // user mark, as stored
    QString kennwort;    // plain password of an older row; empty once converted
    QString kwhash;      // salted hash
    QString rechte;
    QString kurz;
    QString templw;
    bool angemeldet = false;
    std::optional<QDateTime> an_ab_zeit;
    std::optional<QDateTime> abmeldzeit;
};

// A column that a start adds to an older table when it is missing, and the value written into the
// current row when it is added.
struct spaltenzusatz {
    QString tabelle;
    QString spalte;
    QString typ;  // "C", "I", "T"
    int breite = 0;
    std::optional<QString> wert;
};

class anmeldedaten {
  public:
    anmeldedaten(globale& g, tables::Workspace& ws, QString programmordner);
    ~anmeldedaten();

    QString datenordner() const;
    QString programmordner() const { return programmordner_; }
    tables::Workspace& arbeitsbereich() { return ws_; }

    // --- users table
    // The undeleted rows in storage order (opens the table shared when needed).
    Result<std::vector<nutzersatz>> nutzerzeilen();
    Status angemeldet_setzen(long long satz, bool angemeldet);
    // While set, a failing write of a user row is answered without the error handler (no box, no retry):
    // the start-up's clearing of stale log-ins ignores its errors.
    bool fehlerstill = false;
    Status abmeldzeit_setzen(long long satz, const std::optional<QDateTime>& zeit);
    // The row's password in its new form: the hash stored, the plain field emptied.
    Status kennwort_umstellen(long long satz, const QString& hash);
    // Marks the row of the mark logged in: time, machine, process id.
    Status eintragen(const QString& kennzeichen, const QDateTime& zeit, const QString& platz, long long pid);
    // Removes the rows marked deleted (the table opened exclusively), then opens it shared again.
    Status nutzer_packen();
    // Closes the form's alias `nutzer`.
    void nutzer_schliessen();

    // --- the working table positionen: removes all rows (opened exclusively)
    Status positionen_leeren();

    // --- company record
    Result<firmensatz> firma(const geheimschluessel* schluessel);
    Status firma_schreiben(const QString& feld, const QString& wert);
    Status firma_schreiben(const QString& feld, const QDate& wert);

    // --- start-up upgrades
    bool tabelle_existiert(const QString& tabelle);  // a table of the data folder's database
    Result<int> feldzahl(const QString& tabelle);
    Result<bool> hat_feld(const QString& tabelle, const QString& feld);
    // Adds the column when missing, with the value in every row; true when it was added.
    Result<bool> spalte_ergaenzen(const spaltenzusatz& z);
    // Creates the seed tables with their rows.
    Status adressen_anlegen();
    Status kkassen_anlegen();
    // The secrets of the company record in clear text are replaced by their encrypted form.
    Status geheimnisse_verschluesseln(const geheimschluessel& schluessel);

    // --- EBM catalogue: whether a row's cebmkey begins with the code; copying 32030 into 32033
    Result<bool> ebm_hat(const QString& code);
    // Inserts the row `neu` copied from the row `vorlage`; false when `vorlage` is missing.
    Result<bool> ebm_kopieren(const QString& vorlage, const QString& neu);

    // Closes what this object opened.
    void schliessen();

  private:
    using Feldwerte = std::vector<std::pair<std::string, tables::Value>>;

    Result<std::shared_ptr<tables::Database>> datenbank();
    // Creates the table in the shared database and fills it with the rows.
    Status anlegen(const tables::TableDef& def, const std::vector<Feldwerte>& zeilen);
    Result<tables::Cursor*> oeffnen(const char* tabelle, bool exklusiv);
    Status schreiben(const char* tabelle, long long satz, const Feldwerte& werte);
    Status exklusiv(const char* tabelle, bool leeren);
    Status firmaSchreiben(const std::string& feld, const tables::Value& v);

    globale& g_;
    tables::Workspace& ws_;
    QString programmordner_;
    std::shared_ptr<tables::Database> db_;
};

}  // namespace kalvera
