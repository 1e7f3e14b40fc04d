/*
 * Carries out FTP jobs over connections made for the single call. The usual path is to pick access
 * data, build the service with ftp_dienst, log in with oeffnen, change to the folder, act on a
 * bare file name there and close. Listings pass through tables of the shared workspace:
 * ftp_verzeichnis turns the rows of crackstring into name and type rows, which
 * ftp_verzeichnisreduktion can thin out if that table is open as ftpdir. unixdir_shell_run works
 * on the transport directly and parses the raw listing. Failures come back as false, an empty
 * string or a Status.
 */
#include "ftp/ftppalvendo.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include "ftp/ftp_service.h"
#include "ftp/ftptabellen.h"
#include "platform/net/curlftp.h"
#include "platform/net/ftplisting.h"
#include "platform/tables/cursor.h"
#include "platform/tables/tabledef.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

bool hersteller(const QString& art) {
    return art.trimmed().compare(QLatin1String("U"), Qt::CaseInsensitive) == 0;
}

void meldung(ftpumgebung& u, const QString& text) {
    ui::Message m;
    m.text = text;
    m.icon = ui::Icon::Exclamation;
    m.explains = true;
    (void)u.dialoge.messageBox(m);
}

// ftp_dienst does not hand the port on, so it reaches the service only here; pass the same access
// data to both calls.
bool oeffnen(FTP_SERVICE& ftp, const ftpzugang& z) {
    return ftp.OpenInternet(z.user, z.passwort, z.server, z.port);
}

// The file name of a listing table: the name plus ".dbf" unless it holds ".dbf"; the name must be a plain
// table name, since it becomes a path.
std::optional<std::string> tabellenname(const QString& name) {
    QString n = name.trimmed();
    const qsizetype dbf = n.indexOf(QLatin1String(".dbf"), 0, Qt::CaseInsensitive);
    // Whatever follows the ending is dropped too, and ftptabelle_leer adds the ending again:
    // "Seiten.DBF" gives the table name "Seiten" and the file "Seiten.dbf".
    if (dbf >= 0) n = n.left(dbf);
    const std::string s = n.toStdString();
    if (!tables::validName(s)) return std::nullopt;
    return s;
}

std::string zeile(const tables::Cursor& c, const char* feld) {
    auto v = c.value(feld);
    return v ? v->trimmed() : std::string();
}

}  // namespace

ftpzugang ftp_zugang(const ftpumgebung& u, const QString& art) {
    return hersteller(art) ? u.zugaenge.hersteller() : u.zugaenge.praxis();
}

void ftp_parameter(const ftpumgebung& u, const QString& art, QString& user, QString& passwort,
                   QString& server) {
    const ftpzugang z = ftp_zugang(u, art);
    user = z.user;
    passwort = z.passwort;
    server = z.server;
}

std::unique_ptr<FTP_SERVICE> ftp_dienst(const ftpumgebung& u, const ftpzugang& z) {
    auto ftp = std::make_unique<FTP_SERVICE>(z.user, z.passwort, z.server, u.zustand,
                                             u.transport ? u.transport() : nullptr);
    ftp->ntls = z.tls;
    ftp->czertifikate = z.zertifikate;
    ftp->arbeitsbereich = &u.ws;
    ftp->cordner = u.ordner;
    ftp->dialoge = &u.dialoge;
    return ftp;
}

void pvinetclose(ftpumgebung& u) { u.dialoge.waitWindow(QStringLiteral("persistent www-connection!"), 500); }

bool pvping(ftpumgebung& u, const QString& user, const QString& passwort, const QString& server) {
    return ftp_open(u, QString(), user, passwort, server);
}

// Only user, password and server of webzugang() are passed on; port, TLS mode and certificates
// come from hersteller() inside ftp_open.
bool altpvping(ftpumgebung& u) {
    ftpzugang z = u.zugaenge.webzugang();
    return ftp_open(u, QString(), z.user, z.passwort, z.server);
}

// A log-in test: the service is a local variable, so the caller gets the answer but no connection
// to use. The unnamed server kind has no influence.
bool ftp_open(ftpumgebung& u, const QString&, const QString& user, const QString& passwort,
              const QString& server) {
    ftpzugang z = u.zugaenge.hersteller();  // the TLS setting of the installation
    z.user = user;
    z.passwort = passwort;
    z.server = server;
    auto ftp = ftp_dienst(u, z);
    if (ftp->GetConnectedState() == -1) return false;
    return oeffnen(*ftp, z);
}

// An empty result means that the log-in or the reading failed, or that the server gave no name;
// the caller cannot tell which.
QString ftp_verzeichnisnamen(ftpumgebung& u, const QString&) {
    const ftpzugang z = u.zugaenge.webzugang();
    auto ftp = ftp_dienst(u, z);
    QString ordner;
    if (!oeffnen(*ftp, z)) return {};
    if (!ftp->GetFTPDirectory(ordner)) ordner.clear();
    ftp->CloseInternet();
    return ordner;
}

// Needs f1, f2 and att, the layout of ftptabellen::verzeichnis. After unixdir_shell_run the alias
// ftpdir has the columns d and datei instead, and this ends with FieldNotFound.
Status ftp_verzeichnisreduktion(ftpumgebung& u, const QString&) {
    tables::Cursor* c = u.ws.cursor("ftpdir");
    if (!c) return Status::fail(err::AliasNotFound, "ftpdir ist nicht geöffnet");
    if (c->fieldIndex("f1") < 0 || c->fieldIndex("f2") < 0 || c->fieldIndex("att") < 0)
        return Status::fail(err::FieldNotFound, "ftpdir ist keine Verzeichnistabelle");
    static const QStringList hilfsseiten = {"aa_zz", "abcd_", "abcde", "index"};
    static const QStringList seitentypen = {"utf", "htm", "gif", "bmp", "jpg"};
    if (Status s = c->top(); !s) return s;
    while (!c->eof()) {
        const QString f1 = QString::fromStdString(zeile(*c, "f1"));
        const QString f2 = QString::fromStdString(zeile(*c, "f2"));
        const QString att = QString::fromStdString(zeile(*c, "att"));
        // The types are cut to three lower-case characters, so "htm" also covers html pages. The
        // helper names are case-sensitive beginnings: f1 "index2" with f2 "htm" goes, "preise"
        // with "htm" stays.
        bool weg = att.contains('D') || !seitentypen.contains(f2);
        for (const auto& h : hilfsseiten) weg = weg || f1.startsWith(h);
        if (weg) {
            if (Status s = c->deleteRecord(); !s) return s;
        }
        if (Status s = c->skip(1); !s) return s;
    }
    if (c->buffered()) return c->commit();
    return Status::ok();
}

// With ueberarbeitstabelle the rows are gathered in ftpali2 and copied over at the end, so a
// failure while gathering leaves the caller's table empty. Without it they go straight in, and a
// failure can leave the first part of them there.
bool ftp_verzeichnis(ftpumgebung& u, const QString& art, const QString& ordner, const QString&,
                     const QString& typen, const QString& tabelle, bool ueberarbeitstabelle) {
    const auto name = tabellenname(tabelle);
    if (!name) {
        meldung(u, QStringLiteral("Unzulässiger Tabellenname: ") + tabelle);
        return false;
    }
    // The caller's table is emptied before anything else: a listing that fails leaves no earlier rows.
    auto ziel = ftptabelle_leer(u.ws, u.ordner, ftptabellen::verzeichnis(*name));
    if (!ziel) {
        meldung(u, QString::fromStdString(ziel.status().message));
        return false;
    }
    const ftpzugang z = ftp_zugang(u, art);
    auto ftp = ftp_dienst(u, z);
    if (!oeffnen(*ftp, z)) {
        meldung(u, QStringLiteral("kein FTP-service möglich!"));
        return false;
    }
    bool ok = ftp->ChangeFTPDirectory(ordner);
    if (!ok) meldung(u, ftp->GetExtendedErrorMsg());
    std::vector<ftpeintrag> eintraege;
    if (ok) ok = ftp->GetFTPDirectoryArray(eintraege, QStringLiteral("*.*"));
    if (ok) {
        // The work table is made in both modes, so a failure here ends even a direct fill. The
        // entries are read from crackstring, not from eintraege, hence that alias must be open by
        // now.
        auto arbeit = ftptabelle_leer(u.ws, u.ordner, ftptabellen::verzeichnis("ftpali2"));
        tables::Cursor* crack = u.ws.cursor("crackstring");
        ok = arbeit && crack;
        tables::Cursor* rein = ok ? (ueberarbeitstabelle ? *arbeit : *ziel) : nullptr;
        if (ok && !(ok = crack->top().isOk())) rein = nullptr;
        while (rein && !crack->eof()) {
            const QString datei = QString::fromStdString(zeile(*crack, "cfilename"));
            const ftptyp t = ftp_typteilen(datei);
            // "Start.HTML" is split into "Start" and "htm" and kept for the list "htm,gif". A name
            // without a point has an empty type and passes only with "*.*".
            if (ftp_typpasst(t.f2, typen)) {
                auto fs = crack->value("nfilesize");
                auto flw = crack->value("twrite");
                Status s = rein->appendBlank();
                if (s)
                    s = rein->replace({{"selmark", tables::Value(false)},
                                       {"f1", tables::Value(t.f1.toStdString())},
                                       {"f2", tables::Value(t.f2.toStdString())},
                                       {"fs", fs ? *fs : tables::Value(0)},
                                       {"flw", flw ? *flw : tables::Value()},
                                       {"att", tables::Value(zeile(*crack, "catt"))}});
                if (!s) {
                    ok = false;
                    break;
                }
            }
            if (!crack->skip(1)) {
                ok = false;
                break;
            }
        }
        if (ok && rein->buffered()) ok = rein->commit().isOk();
        if (ok && ueberarbeitstabelle) {
            // The order matters: the target is emptied and that is committed before the work rows
            // are appended, and the first failing step stops the rest.
            ok = (*ziel)->deleteWhere("").isOk() && (!(*ziel)->buffered() || (*ziel)->commit().isOk()) &&
                 (*ziel)->appendFrom(**arbeit).isOk();
        }
        if (!ok) meldung(u, QStringLiteral("Die Verzeichnistabelle kann nicht gefüllt werden: ") + tabelle);
    }
    ftp->CloseInternet();
    return ok;
}

bool ftp_getfile(ftpumgebung& u, const QString& art, const QString& pfad, const QString& lokal, bool) {
    const ftpzugang z = ftp_zugang(u, art);
    auto ftp = ftp_dienst(u, z);
    if (!oeffnen(*ftp, z)) {
        meldung(u, QStringLiteral("kein FTP-service möglich!"));
        return false;
    }
    const ftppfad p = ftp_pfadteilen(pfad);
    // The && keeps the transfer from running in the wrong folder when the change fails. Either
    // failure gives false without a message from here; only a failed log-in shows one.
    const bool ok = ftp->ChangeFTPDirectory(p.ordner) && ftp->GetFTPFile(p.datei, lokal);
    ftp->CloseInternet();
    return ok;
}

bool ftp_putfile(ftpumgebung& u, const QString& art, const QString& pfad, const QString& lokal) {
    const ftpzugang z = ftp_zugang(u, art);
    auto ftp = ftp_dienst(u, z);
    // A failed log-in gives false without a message from here; only the later steps report theirs.
    if (!oeffnen(*ftp, z)) return false;
    const ftppfad p = ftp_pfadteilen(pfad);
    bool ok = ftp->ChangeFTPDirectory(p.ordner);
    if (!ok) {
        meldung(u, QStringLiteral("FTPCHANGE:") + ftp->GetExtendedErrorMsg());
    } else if (!(ok = ftp->PutFTPFile(p.datei, lokal))) {
        meldung(u, QStringLiteral("FTPPUT Fehler :") + ftp->GetExtendedErrorMsg() + ">>>" + lokal + "<<<");
    }
    ftp->CloseInternet();
    return ok;
}

bool ftp_deletefile(ftpumgebung& u, const QString& art, const QString& pfad) {
    const ftpzugang z = ftp_zugang(u, art);
    auto ftp = ftp_dienst(u, z);
    if (!oeffnen(*ftp, z)) return false;
    const ftppfad p = ftp_pfadteilen(pfad);
    bool ok = ftp->ChangeFTPDirectory(p.ordner);
    if (!ok) {
        meldung(u, QStringLiteral("FTPCHANGE:") + ftp->GetExtendedErrorMsg());
    } else if (!(ok = ftp->DeleteFTPFile(p.datei))) {
        // A code of 550 turns the result into true, 421 shows the message and stays false, and a
        // code below 1 gives false with no message.
        const int n = ftp->GetExtendedErrorCode();
        // 550 and above: the file is not there, which is what deleting it was for.
        if (n >= 550) {
            ok = true;
        } else if (n >= 1) {
            meldung(u, QStringLiteral("FTPDelete FehlerCode :") + QString::number(n).rightJustified(10) +
                           "in  webv>>>" + p.ordner + "<<<    ,webdatei>>>" + p.datei + " <<<");
        }
    }
    ftp->CloseInternet();
    return ok;
}

bool unixdir_shell_run(ftpumgebung& u, const QString& ordner, const QString& suchdatei) {
    // Only the part after the last backslash is sought, cut to the 64 characters that the column
    // datei holds: "C:\web\start.htm" seeks "start.htm".
    QString such = suchdatei.section('\\', -1).trimmed().left(64);
    auto tabelle = ftptabelle_leer(u.ws, u.ordner, ftptabellen::ftpdir());
    if (!tabelle) {
        meldung(u, QString::fromStdString(tabelle.status().message));
        return false;
    }
    tables::Cursor& c = **tabelle;
    const ftpzugang z = u.zugaenge.webzugang();
    std::unique_ptr<net::FtpTransport> t =
        u.transport ? u.transport() : std::make_unique<net::CurlFtpTransport>();
    net::FtpEndpoint e;
    e.host = z.server.toStdString();
    e.port = z.port.toInt();
    e.user = z.user.toStdString();
    e.password = z.passwort.toStdString();
    e.tls = z.tls;
    e.caFile = z.zertifikate.toStdString();
    Status s = t->open(e);
    std::fill(e.password.begin(), e.password.end(), '\0');
    // A failed open is passed on as the result, so one check below covers both steps, and the
    // transport is closed in either case.
    Result<std::string> text = s ? t->list(ordner.toStdString()) : Result<std::string>(s);
    t->close();
    if (!text) {
        meldung(u, QStringLiteral("kein FTP-service möglich!") + "\n" +
                       QString::fromStdString(text.status().message));
        return false;
    }
    // The listing's times are the server's, in UTC: the year of a time of day is judged in UTC too.
    const text::DateTime heute = net::utcNow();
    for (const auto& eintrag : net::parseListing(*text, heute)) {
        // The size is capped at 2147483647, the largest signed 32-bit integer, so 3000000000 bytes
        // are stored as 2147483647. The first row that fails ends the loop, and s carries the
        // error on.
        s = c.appendBlank();
        if (s)
            s = c.replace(
                {{"d", tables::Value(std::string(1, eintrag.kind))},
                 {"datei", tables::Value(eintrag.name)},
                 {"bytes",
                  tables::Value(static_cast<long long>(std::min<std::uint64_t>(eintrag.size, 2147483647)))},
                 {"zeit", tables::Value(ftp_ortszeit(unixzeit(
                              QString::fromStdString(eintrag.month), QString::fromStdString(eintrag.day),
                              QString::fromStdString(eintrag.timeOrYear), heute)))},
                 {"att", tables::Value(unixattribut(QString::fromStdString(eintrag.permissions)))}});
        if (!s) break;
    }
    if (s && c.buffered()) s = c.commit();
    if (!s) {
        meldung(u, QString::fromStdString(s.message));
        return false;
    }
    // ftptabelle_leer opens the table without selecting it, so that is done here.
    if (!(s = u.ws.select("ftpdir")) || !(s = c.top())) {
        meldung(u, QString::fromStdString(s.message));
        return false;
    }
    if (!such.isEmpty()) {
        bool gefunden = false;
        while (!c.eof() && !gefunden) {
            gefunden = QString::fromStdString(zeile(c, "datei")).contains(such);
            if (!gefunden && !c.skip(1)) break;
        }
        // Without a match the cursor goes back to the first row, so the window is not handed a
        // cursor at the end.
        if (!gefunden && !(s = c.top())) {
            meldung(u, QString::fromStdString(s.message));
            return false;
        }
    }
    if (u.tabelle_zeigen) u.tabelle_zeigen(c);
    return true;
}

// --- rules

ftppfad ftp_pfadteilen(const QString& pfad) {
    // "/web/bilder/logo.gif" gives "/web/bilder/" and "logo.gif"; a path that ends in "/" gives an
    // empty file name.
    const qsizetype schnitt = pfad.lastIndexOf('/');
    if (schnitt < 0) return {QStringLiteral("/"), pfad.trimmed().left(64)};
    return {pfad.left(schnitt + 1), pfad.mid(schnitt + 1).trimmed().left(64)};
}

ftptyp ftp_typteilen(const QString& name) {
    // The first point counts: "a.tar.gz" gives "a" and "tar", ".profil" an empty name and "pro".
    const qsizetype punkt = name.indexOf('.');
    if (punkt < 0) return {name.left(64), QString()};
    return {name.left(punkt).left(64), name.mid(punkt + 1, 3).toLower()};
}

// typ must already be cut to three characters, as ftp_typteilen does: "html" matches no entry,
// since the entries are cut to three. The list "*.html; .GIF" becomes "htm" and "gif". "*.*" means
// all only when it is the whole list, and an empty type passes only then.
bool ftp_typpasst(const QString& typ, const QString& typliste) {
    const QString liste = typliste.trimmed();
    if (liste == QLatin1String("*.*")) return true;
    const QString t = typ.trimmed().toLower();
    if (t.isEmpty()) return false;
    for (QString eintrag :
         liste.toLower().split(QRegularExpression(QStringLiteral("[,; ]")), Qt::SkipEmptyParts)) {
        if (eintrag.startsWith(QLatin1String("*."))) eintrag.remove(0, 2);
        if (eintrag.startsWith('.')) eintrag.remove(0, 1);
        if (eintrag.left(3) == t) return true;
    }
    return false;
}

text::DateTime unixzeit(const QString& monat, const QString& tag, const QString& zeit,
                        const text::DateTime& jetzt) {
    return net::listingTime(monat.toStdString(), tag.toStdString(), zeit.toStdString(), jetzt);
}

// Takes the present from the local clock; unixdir_shell_run passes UTC to the other form because
// its listing times are UTC.
text::DateTime unixzeit(const QString& monat, const QString& tag, const QString& zeit) {
    const QDateTime n = QDateTime::currentDateTime();
    return unixzeit(monat, tag, zeit,
                    {text::Date{n.date().year(), n.date().month(), n.date().day()},
                     n.time().msecsSinceStartOfDay() / 1000});
}

int unixattribut(const QString& rechte) {
    // Only the first nine characters count, and characters other than r, w and x add nothing. For
    // "rw-r--r--" the sum is 400 + 200 + 40 + 4 = 644.
    int summe = 0;
    for (int i = 0; i < 9 && i < rechte.size(); ++i) {
        const int stelle = i < 3 ? 100 : i < 6 ? 10 : 1;
        const QChar c = rechte[i];
        if (c == 'r') summe += 4 * stelle;
        if (c == 'w') summe += 2 * stelle;
        if (c == 'x') summe += 1 * stelle;
    }
    return summe;
}

}  // namespace kalvera
