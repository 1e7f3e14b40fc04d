#pragma once
// The machine's process list as the program's work files hold it: the quoted comma-separated lines of the
// detailed list and the fixed columns of the plain list, made from the process table and read back by the
// pure functions below.

#include <QString>
#include <QStringList>
#include <vector>

namespace kalvera {

namespace os {
struct ProcessEntry;
}

// Detailed list, one line per process: "image","pid","session name","session","memory K",...
QStringList tasklisteCsv(const std::vector<os::ProcessEntry>& tabelle);
// Plain list: two heading lines, then one line per process in the fixed columns of `tasks`.
QStringList tasklisteText(const std::vector<os::ProcessEntry>& tabelle);

// The fields of a detailed line without their quotation marks (a comma inside quotes belongs to the field).
QStringList csvFelder(const QString& zeile);
// The process id of a detailed line (its second field); 0 when it is no number.
long long csvPid(const QString& zeile);
// Whether the line's image name (first field) begins with `cprozess`; letter case counts.
bool beginntMitProgramm(const QString& zeile, const QString& cprozess);

// The id of the last listed process whose image begins with `cprozess`; `zahl` gets the number of them.
long long pidAusListe(const QStringList& zeilen, const QString& cprozess, int& zahl);
// The id of the first process of `cprozess` listed after the process `pidu`; 0 when none, or when another
// process of the same image as `pidu` comes first.
long long pidnextAusListe(const QStringList& zeilen, const QString& cprozess, long long pidu);

// One line of the plain list cut into the columns of `tasks`.
struct taskzeile {
    QString pname;  // 26
    QString cpid;   // 9
    QString sname;  // 17
    QString snr;    // 12
    QString spn;    // 16
    QString rest;   // 120
};
taskzeile taskspalten(const QString& zeile);

}  // namespace kalvera
