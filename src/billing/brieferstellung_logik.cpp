/*
 * Makes an invoice letter from an ODT template, hands it to an external editor and waits for the
 * user to save. oeffnen resets the field block f_ from the contact row, so an address goes in
 * through adresse_uebernehmen only after it. fuer_empfaenger and ok_brieferstellung check the
 * number, set the target path ausgdnword_ and share erstellen_und_fuellen. Only fuer_empfaenger
 * starts the timer, whose ticks end in warten_ende. ausgdnword_ is the letter last worked on and
 * darstelldn_ the one in the preview, so the two can differ.
 */
#include "billing/brieferstellung_logik.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "billing/editoraufsicht.h"
#include "billing/rechnungsdateien.h"
#include "billing/rechnungsnummer.h"
#include "billing/verzeichnis.h"
#include "frame/services/dateien.h"
#include "frame/services/tabellenwerte.h"
#include "platform/docs/odtpackage.h"
#include "platform/docs/office.h"
#include "platform/tables/cursor.h"
#include "platform/text/germanformat.h"
#include "platform/uicore/clock.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

// An invalid date gives an empty text, so a missing date leaves a gap in the letter, not a wrong
// day.
QString datumtext(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

}  // namespace

// A null cursor, a zero and a negative amount all end in the fixed text. The trim drops any
// padding in front of the digits before the unit is added.
QString briefbetrag(const tables::Cursor* parameter) {
    const double betrag = parameter ? zahlvon(*parameter, "bestbetrag") : 0;
    if (betrag <= 0) return kBriefbetrag;
    return QString::fromStdString(text::fixedNumber(betrag, 8, 2)).trimmed() + QStringLiteral(" Euro");
}

// With "Firma", "", "" the first three lines become "", "", "Firma"; with "Firma", "Abteilung", ""
// they become "", "Firma", "Abteilung". Street and place keep the last two lines. An empty second
// line above a filled third one is left as it is.
std::array<QString, 5> adresszeilen(const QString& ad1, const QString& ad2, const QString& ad3,
                                    const QString& strasse, const QString& plz_ort) {
    const QString a1 = ad1.trimmed(), a2 = ad2.trimmed(), a3 = ad3.trimmed();
    std::array<QString, 5> z{a1, a2, a3, strasse.trimmed(), plz_ort.trimmed()};
    // This test has to come before the one on a3 alone: a single-line address would match that one
    // too and leave a gap above the street.
    if (a3.isEmpty() && a2.isEmpty()) {
        z[0].clear();
        z[1].clear();
        z[2] = a1;
    } else if (a3.isEmpty()) {
        z[0].clear();
        z[1] = a1;
        z[2] = a2;
    }
    return z;
}

// A stored date that is no calendar day also ends as empty text, because datumtext checks
// validity.
QString geburtsdatumtext(const tables::Value& gebdat) {
    const tables::Date d = gebdat.asDate();
    if (d.empty()) return QString();
    return datumtext(QDate(d.year, d.month, d.day));
}

// The names here must match the marks in the letter template. pname1 is the family name and pname2
// the first names. With the presets of oeffnen, the number reads "000T/" followed by the year.
std::vector<std::pair<QString, QString>> briefplatzhalter(const brieffelder& f, const QString& betrag) {
    // oeffnen has already put the postcode through plz5, but felder() hands out a changeable
    // reference, so the value is normalised again here.
    const QString plz = plz5(f.patient.plz);
    return {
        {QStringLiteral("<rechnr>"), f.rn1.trimmed() + QStringLiteral("/") + f.rn2},
        {QStringLiteral("<datum>"), f.txtrdatum.trimmed()},
        {QStringLiteral("<ad1>"), f.adresse[0].trimmed()},
        {QStringLiteral("<ad2>"), f.adresse[1].trimmed()},
        {QStringLiteral("<ad3>"), f.adresse[2].trimmed()},
        {QStringLiteral("<ad4>"), f.adresse[3].trimmed()},
        {QStringLiteral("<ad5>"), f.adresse[4].trimmed()},
        {QStringLiteral("<pname2>"), f.patient.vname.trimmed()},
        {QStringLiteral("<pname1>"), f.patient.fname.trimmed()},
        {QStringLiteral("<pstrasse>"), f.patient.strasse.trimmed()},
        {QStringLiteral("<plz_ort>"), plz + QStringLiteral(" ") + f.patient.ort.trimmed()},
        {QStringLiteral("<pdatum>"), f.txtgeburtsdatum.trimmed()},
        {QStringLiteral("<sterbedatum>"), f.txtzeitpunkt.trimmed()},
        {QStringLiteral("<rechnungswert>"), betrag},
    };
}

// The timer comes from d_.uhr, not from the moved-from parameter, which works because d_ is
// declared before warten_. The handler keeps this, so the object must stay at its address while
// the timer exists. All services except the folder and the amount are references and must outlive
// the object.
brieferstellung_logik::brieferstellung_logik(dienste d) : d_(std::move(d)), warten_(d_.uhr.makeTimer()) {
    warten_->setInterval(1000);
    warten_->setHandler([this] { warten_tick(); });
}

// Defined here because the header only forward-declares ui::Timer, and unique_ptr needs the
// complete type to delete it.
brieferstellung_logik::~brieferstellung_logik() = default;

QString brieferstellung_logik::rechnungsordner() const {
    return QDir(d_.programmordner).filePath(QStringLiteral("rechnungen"));
}

void brieferstellung_logik::meldung(const QString& text, const QString& titel, int timeoutMs) {
    ui::Message m;
    m.text = text;
    m.title = titel;
    m.timeoutMs = timeoutMs;
    m.explains = true;
    d_.dialoge.messageBox(m);
}

// Reads whichever row the contact cursor stands on. Clearing f_ also drops the chosen address, so
// it must be picked again for each contact; the two document paths are kept.
void brieferstellung_logik::oeffnen() {
    const tables::Cursor& k = d_.kontakte;
    f_ = {};
    f_.patient.anrede = QStringLiteral("An ");
    f_.patient.vname = textvon(k, "vornamen");
    f_.patient.fname = textvon(k, "namen");
    f_.patient.strasse = textvon(k, "strasse") + QStringLiteral(" ") + textvon(k, "hausnr").trimmed();
    f_.patient.land = QStringLiteral("D");
    // The postcode is read as a number, so 0 or less counts as none and stays empty.
    const long long plz = ganzzahlvon(k, "plz");
    f_.patient.plz = plz > 0 ? plz5(QString::number(plz)) : QString();
    f_.patient.ort = textvon(k, "ort");
    f_.txtzeitpunkt = datumtext(zeitpunktvon(k, "zeitpunkt").date());
    f_.txtgeburtsdatum = geburtsdatumtext(feld(k, "gebdat"));
    const QDate heute = d_.uhr.today();
    f_.txtrdatum = datumtext(heute);
    // Payment is due 14 days on, across month ends: 25.01. gives 08.02.
    f_.txtzahldatum = datumtext(heute.addDays(14));
    // Number and year are only presets; the caller can overwrite them through felder() before a
    // letter is made.
    f_.rn1 = QStringLiteral("000T");
    f_.rn2 = QString::number(heute.year());
    empfaenger_moeglich_ = false;
    originalgedruckt_ = false;
    d_.aufsicht.loslassen();
}

bool brieferstellung_logik::adresse_uebernehmen(long long recno, const QString& ad1, const QString& ad2,
                                                const QString& ad3, const QString& strasse,
                                                const QString& plz_ort) {
    empfaenger_moeglich_ = true;
    // A refused row returns before the assignment, so the address taken earlier stays in f_.
    if (recno <= 0) {
        meldung(QStringLiteral("Selektion prüfen!"), QStringLiteral("Adresswahl nach Neuaufnahme"));
        return false;
    }
    f_.adresse = adresszeilen(ad1, ad2, ad3, strasse, plz_ort);
    return true;
}

// Expects ausgdnword_ to be set. On success the filled letter lies at that path; if filling fails,
// nothing is left there.
Status brieferstellung_logik::erstellen_und_fuellen() {
    const QString vorlage = QDir(d_.programmordner).filePath(kBriefvorlage);
    if (!QFileInfo::exists(vorlage))
        return Status::fail(
            err::FileNotFound,
            (QStringLiteral("Die Vorlage %1 fehlt im Programmordner").arg(kBriefvorlage)).toStdString());
    QDir().mkpath(rechnungsordner());
    // The exclusive copy reports FileExists when the target is already there. Returning at once
    // matters: the clean-up below would otherwise delete a letter that this call did not make.
    if (Status s = docs::copyExclusive(vorlage.toStdString(), ausgdnword_.toStdString()); !s) return s;
    Status s =
        platzhalter_fuellen(ausgdnword_, briefplatzhalter(f_, d_.betrag), QStringLiteral("<rechnungswert>"));
    // From here on the file is our own copy. A half-filled one is removed, or the next attempt
    // would take it for a finished letter.
    if (!s)
        QFile::remove(ausgdnword_);
    else if (!QFileInfo::exists(ausgdnword_))
        s = Status::fail(err::FileNotFound, "Das Dokument wurde nicht erstellt");
    return s;
}

// The result tells the caller what to do next. Only erstellt means that the wait is running and
// that the callback will follow.
brieferstellung_logik::ergebnis brieferstellung_logik::fuer_empfaenger() {
    if (Status s = rechnungsnummer_pruefen(f_.rn1, f_.rn2); !s) {
        meldung(QString::fromStdString(s.message), QStringLiteral("Rechnungsnummer"));
        return ergebnis::abgelehnt;
    }
    const QString name = rechnungsdateiname(f_.rn1, f_.rn2);
    ausgdnword_ = QDir(rechnungsordner()).filePath(name);
    // Used in the messages only; the search and the path use name.
    const QString gross =
        QStringLiteral("R") + f_.rn1.trimmed() + QStringLiteral("_") + f_.rn2.trimmed() + kDokumentendung;
    if (rechnungsdatei_suchen(updaterechfiles(rechnungsordner()), name)) {
        // Only the file name is compared, without regard to case, to see whether the preview
        // already shows this letter. If so it is opened for editing, otherwise the caller offers
        // the list.
        const bool angezeigt = QFileInfo(darstelldn_).fileName().compare(name, Qt::CaseInsensitive) == 0;
        if (angezeigt) {
            meldung(QStringLiteral("Datei ") + gross + QStringLiteral(" ist bereits vorhanden!-->Editieren"),
                    QString(), 1);
            if (Status s = word_doc_bearbeiten(d_.editor, d_.aufsicht, darstelldn_); !s) {
                meldung(QString::fromStdString(s.message), QStringLiteral("Wordbearbeitung"));
                return ergebnis::fehlgeschlagen;
            }
            return ergebnis::vorhanden_offen;
        }
        meldung(QStringLiteral("Datei ") + gross + QStringLiteral(" ist bereits vorhanden!--> ?"), QString(),
                1);
        return ergebnis::vorhanden_liste;
    }
    Status s = erstellen_und_fuellen();
    if (s.number == err::FileExists) {
        // Another workstation made the letter a moment ago.
        meldung(QStringLiteral("Datei ") + gross + QStringLiteral(" ist bereits vorhanden!--> ?"), QString(),
                1);
        return ergebnis::vorhanden_liste;
    }
    if (!s) {
        meldung(QString::fromStdString(s.message), QStringLiteral("Word-Brieferstellung"));
        return ergebnis::fehlgeschlagen;
    }
    // The address has been used; adresse_uebernehmen sets the flag again.
    empfaenger_moeglich_ = false;
    darstelldn_ = ausgdnword_;
    // Without an editor the letter still counts as made: it stays on disk and in the preview, and
    // no wait starts.
    if (!d_.editor.available()) {
        meldung(QStringLiteral("LibreOffice Writer ist nicht installiert: der Brief ") + name +
                    QStringLiteral(" ist erstellt, kann aber nicht bearbeitet werden."),
                QStringLiteral("Wordbearbeitung"));
        return ergebnis::erstellt_ohne_bearbeitung;
    }
    // Taken before the editor opens, so that any later save differs from it. The comparison in
    // warten_tick rests on this value.
    geaendert_ = QFileInfo(ausgdnword_).lastModified();
    d_.fenster.minimieren();
    auto pid = d_.editor.open(ausgdnword_.toStdString());
    // The main window is already minimised here, so a failed start must bring it back before the
    // message.
    if (!pid) {
        d_.fenster.normal();
        meldung(QString::fromStdString(pid.status().message), QStringLiteral("Wordbearbeitung"));
        return ergebnis::erstellt_ohne_bearbeitung;
    }
    d_.aufsicht.halten(pid.value(), ausgdnword_);
    d_.aufsicht.wordcheck_an();
    schritt_ = 0;
    warten_->start();
    return ergebnis::erstellt;
}

bool brieferstellung_logik::wartet() const { return warten_->isActive(); }

// Runs once a second. The file is checked first, so a save ends the wait whatever the window or
// the editor is doing.
void brieferstellung_logik::warten_tick() {
    ++schritt_;
    const QFileInfo info(ausgdnword_);
    // Any difference in the time stamp counts, not only a newer one, and a file that has gone ends
    // the wait as well.
    if (!info.exists() || info.lastModified() != geaendert_) {
        warten_ende();  // saved by the user
        return;
    }
    if (d_.fenster.minimiert()) {
        d_.dialoge.showWaitWindow(QStringLiteral("Daten wurden bislang nicht geändert! :") +
                                  QStringLiteral("%1").arg(schritt_, 10) +
                                  QStringLiteral("/%1").arg(kWarteschritte));
    } else {
        // Reached when the user has brought the main window back. While the editor is starting or
        // in use, the window is minimised again and the wait goes on; any other state ends it.
        const auto z = d_.aufsicht.pruefen();
        if (z == editoraufsicht::zustand::startet || z == editoraufsicht::zustand::bearbeitet) {
            meldung(QStringLiteral("Word ist noch nicht beendet!"), QStringLiteral("Wordbearbeitung"), 2);
            d_.fenster.minimieren();
        } else {
            meldung(QStringLiteral("Bearbeitung wird beendet!"), QStringLiteral("Wordbearbeitung"), 2);
            if (z == editoraufsicht::zustand::geschlossen)
                proceedDespite(d_.editor.quit(d_.aufsicht.wordcpid()),
                               "the editor may have ended on its own");
            warten_ende();
            return;
        }
    }
    // With one step a second, 600 steps end the wait after about ten minutes, even if nothing was
    // saved.
    if (schritt_ >= kWarteschritte) warten_ende();
}

// Every way out of the wait passes through here. The timer stops first so that no further tick
// follows, and the callback comes last so that it finds the window restored and the preview path
// set. originalgedruckt_ records only that the file exists.
void brieferstellung_logik::warten_ende() {
    warten_->stop();
    d_.dialoge.clearWaitWindow();
    d_.aufsicht.wordcheck_aus();
    d_.fenster.normal();
    originalgedruckt_ = QFileInfo::exists(ausgdnword_);
    darstelldn_ = ausgdnword_;
    if (warteende_) warteende_();
}

// Does not search the folder first: an existing letter shows up as FileExists from the exclusive
// copy and leads to vorhanden_liste. The preview path changes only on success.
brieferstellung_logik::ergebnis brieferstellung_logik::ok_brieferstellung() {
    if (Status s = rechnungsnummer_pruefen(f_.rn1, f_.rn2); !s) {
        meldung(QString::fromStdString(s.message), QStringLiteral("Rechnungsnummer"));
        return ergebnis::abgelehnt;
    }
    ausgdnword_ = dateiImOrdner(rechnungsordner(), rechnungsdateiname(f_.rn1, f_.rn2));
    Status s = erstellen_und_fuellen();
    if (!s) {
        meldung(s.number == err::FileExists ? QStringLiteral("Datei ") + QFileInfo(ausgdnword_).fileName() +
                                                  QStringLiteral(" ist bereits vorhanden!")
                                            : QString::fromStdString(s.message),
                QStringLiteral("Word-Brieferstellung"));
        return s.number == err::FileExists ? ergebnis::vorhanden_liste : ergebnis::fehlgeschlagen;
    }
    darstelldn_ = ausgdnword_;
    return ergebnis::erstellt_ohne_bearbeitung;
}

Status brieferstellung_logik::loeschen_bestrechnung() {
    // The canonical path resolves links and is empty when the folder does not exist, in which case
    // every choice is refused below.
    const QString ordner = QDir(rechnungsordner()).canonicalPath();
    auto gewaehlt =
        d_.dialoge.openFile(QStringLiteral("bestrechnung löschen"), {QStringLiteral("odt")}, ordner);
    // Cancelling the dialog is no error.
    if (!gewaehlt) return Status::ok();
    const QFileInfo datei(*gewaehlt);
    // The parent folder of the resolved file must equal the invoice folder exactly. A file in a
    // subfolder is refused, and so is a link inside the folder whose target lies elsewhere.
    if (ordner.isEmpty() || !datei.exists() ||
        QFileInfo(datei.canonicalFilePath()).absolutePath() != ordner) {
        meldung(QStringLiteral("Gelöscht werden nur Dokumente im Ordner rechnungen: ") + *gewaehlt +
                    QStringLiteral(" bleibt."),
                QStringLiteral("bestrechnung löschen"));
        return Status::fail(err::NotPermitted, "outside the invoice folder");
    }
    const QString geloescht = datei.canonicalFilePath();
    QFile f(geloescht);
    if (!f.remove()) {
        meldung(datei.fileName() + QStringLiteral(" konnte nicht gelöscht werden: ") + f.errorString(),
                QStringLiteral("bestrechnung löschen"));
        return Status::fail(err::FileAccessDenied, f.errorString().toStdString());
    }
    // The preview must not go on pointing at a deleted file. The name is enough to compare, since
    // letters are made in this one folder.
    if (QFileInfo(darstelldn_).fileName() == datei.fileName()) darstelldn_.clear();
    meldung(geloescht + QStringLiteral(" wurde gelöscht"), QStringLiteral("bestrechnung löschen"));
    return Status::ok();
}

}  // namespace kalvera
