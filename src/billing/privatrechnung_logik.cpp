/*
 * Carries a private invoice from the contact's row to a filled document in the editor. oeffnen
 * fills the form fields and keeps the invoice text and amount, rn1_verlassen sets the flag that
 * creating is possible, erstellen checks the number, writes the document, records its name in the
 * contact and hands the editor to the supervision, and schliessen ends the watching and returns to
 * the row where oeffnen began. oeffnen has to come first, because erstellen uses the text and
 * amount it stored and does not fetch them again.
 */
#include "billing/privatrechnung_logik.h"

#include <QDir>
#include <QFileInfo>

#include "billing/anlagenzeilen.h"
#include "billing/editoraufsicht.h"
#include "billing/rechnungstexte.h"
#include "billing/ueberschreibfrage.h"
#include "billing/verzeichnis.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/uicore/clock.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

QString datumtext(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

}  // namespace

Status rdateieintrag(tables::Cursor& kontakte, long long lfdnr, const QString& dateiname) {
    const QString name = rdatei_aus_dateiname(dateiname);
    // A name longer than the field is refused rather than cut, since a cut one would no longer
    // name the document.
    if (name.isEmpty() || name.size() > kRdateiLaenge)
        return Status::fail(
            err::InvalidValue,
            (QStringLiteral("Der Dateiname passt nicht in den Kontakt: ") + dateiname).toStdString());
    // The search moves the caller's cursor, so its position is kept and taken up again after the
    // write, whether that succeeded or not.
    const std::int64_t zurueck = kontakte.recno();
    auto gefunden = kontakte.locate("lfdnr = ?1", {tables::Value(lfdnr)});
    if (!gefunden) return gefunden.status();
    if (!*gefunden)
        return Status::fail(err::RecordOutOfRange, "Kein Kontakt mit der lfdNr " + std::to_string(lfdnr) +
                                                       ": der Dateiname ist nicht eingetragen");
    Status s = kontakte.replace("rdatei", wert(name));
    if (s) s = kontakte.commit();
    if (!s) kontakte.revert();
    if (zurueck > 0) proceedDespite(kontakte.goTo(zurueck), "the contact stays current where it can");
    return s;
}

privatrechnung_logik::privatrechnung_logik(dienste d) : d_(d), dokument_(d.programmordner) {}

void privatrechnung_logik::meldung(const QString& text, const QString& titel, bool erklaert) {
    ui::Message m;
    m.text = text;
    m.title = titel;
    m.icon = ui::Icon::Exclamation;
    m.explains = erklaert;
    d_.dialoge.messageBox(m);
}

bool privatrechnung_logik::oeffnen() {
    tables::Cursor& k = d_.kontakte;
    // Remembered before any check, for schliessen to return to it.
    korrektursatznr_ = k.recno();
    if (textvon(k, "abart") != QStringLiteral("G")) {
        ui::Message m;
        m.text = QStringLiteral("Rechnungserstellung nicht möglich");
        m.title = QStringLiteral("Privatrechnung");
        m.timeoutMs = 2;
        m.explains = true;
        d_.dialoge.messageBox(m);
        return false;
    }
    f_ = {};
    lfdnr_ = ganzzahlvon(k, "lfdnr");
    f_.txtlfdnr = QString::number(lfdnr_);
    const QString rdatei = textvon(k, "rdatei");
    if (auto n = nummer_aus_dateiname(rdatei)) {
        f_.rn1 = n->rn1;
        f_.rn2 = n->rn2;
    }
    // Where ivkasse accepts the insurer, the recipient comes from the text service and no name is
    // set for the salutation; otherwise both come from the contact's row.
    const bool integriert = ivkasse(textvon(k, "kasse"));
    if (integriert) {
        f_.empfaenger = d_.texte.ivadressesetzen();
        anredenamen_.clear();
    } else {
        f_.empfaenger.anrede = QStringLiteral("An");
        f_.empfaenger.vname = textvon(k, "vornamen");
        f_.empfaenger.fname = textvon(k, "namen");
        anredenamen_ = f_.empfaenger.fname;
        f_.empfaenger.strasse = textvon(k, "strasse") + QStringLiteral(" ") + textvon(k, "hausnr").trimmed();
        f_.empfaenger.land = QStringLiteral("D");
        const long long plz = ganzzahlvon(k, "plz");
        // A postal code of 0 counts as missing and leaves the field empty.
        f_.empfaenger.plz = plz > 0 ? plz5(QString::number(plz)) : QString();
        f_.empfaenger.ort = textvon(k, "ort");
    }
    const QDate heute = d_.uhr.today();
    f_.txtzeitpunkt = datumtext(zeitpunktvon(k, "zeitpunkt").date());
    f_.txtrdatum = datumtext(heute);
    f_.txtzahldatum = datumtext(heute.addDays(14));
    // A contact without an invoice, or with a file name that yields no number, gets the
    // placeholder 000P1 and the current year. The placeholder is not blank, so rn1_verlassen lets
    // it pass; the test at the start of erstellen is there to hold it back.
    if (rdatei.isEmpty() || f_.rn1.isEmpty()) {
        f_.rn1 = QStringLiteral("000P1");
        f_.rn2 = QString::number(heute.year());
        ui::Message m;
        m.text = QStringLiteral("000 Nr. bitte zuordnen");
        m.title = QStringLiteral("Privatrechnung erstellen");
        m.timeoutMs = 1;
        d_.dialoge.messageBox(m);
    }
    f_.angezeigterechnung.clear();
    erstellen_moeglich_ = false;
    // Cleared first because a failure below is only reported: the form still opens, with an empty
    // text and an amount of 0 instead of those of the previous invoice.
    text_.clear();
    betrag_ = 0;
    auto text = d_.texte.drucklfdnr_1goae(lfdnr_, integriert);
    if (text) {
        text_ = text.value().text;
        betrag_ = text.value().betrag;
        // A name from the text service takes precedence over the contact's family name.
        if (!text.value().anredenamen.isEmpty()) anredenamen_ = text.value().anredenamen;
    } else {
        meldung(QStringLiteral("Der Rechnungstext konnte nicht erstellt werden: ") +
                    QString::fromStdString(text.status().message),
                QStringLiteral("Privatrechnung"));
    }
    originalgedruckt_ = false;
    // An editor of an earlier invoice is no longer watched; it stays open for the user.
    d_.aufsicht.loslassen();
    return true;
}

bool privatrechnung_logik::rn1_verlassen() {
    // A blank number leaves erstellen_moeglich_ as it was; only a filled one sets it.
    if (f_.rn1.trimmed().isEmpty()) {
        ui::Message m;
        m.text = QStringLiteral("Rechnungsnummer fehlt");
        m.title = QStringLiteral("Rechnungsnummer");
        m.timeoutMs = 2;
        m.explains = true;
        d_.dialoge.messageBox(m);
        return false;
    }
    erstellen_moeglich_ = true;
    return true;
}

rechnungsdaten privatrechnung_logik::daten() const {
    rechnungsdaten r;
    r.empfaenger = f_.empfaenger;
    r.rn1 = f_.rn1;
    r.rn2 = f_.rn2;
    r.kontaktdatum = f_.txtzeitpunkt;
    r.rechnungsdatum = f_.txtrdatum;
    r.anredenamen = anredenamen_;
    r.rechnungsbetrag = betrag_;
    r.rechnungstext = text_;
    return r;
}

privatrechnung_logik::ergebnis privatrechnung_logik::erstellen() {
    if (platzhalternummer(f_.rn1)) {
        ui::Message m;
        m.text = QStringLiteral("3 stellige R-Nr.: 001... 999 fehlt!");
        m.title = QStringLiteral("RNr.-eingabeprüfung");
        m.buttons = ui::Buttons::OkCancel;
        m.explains = true;
        d_.dialoge.messageBox(m);
        return ergebnis::abgelehnt;
    }
    if (Status s = rechnungsnummer_pruefen(f_.rn1, f_.rn2); !s) {
        meldung(QString::fromStdString(s.message), QStringLiteral("RNr.-eingabeprüfung"));
        return ergebnis::abgelehnt;
    }
    const QString name = rechnungsdateiname(f_.rn1, f_.rn2);
    const QString pfad = QDir(dokument_.rechnungsordner()).filePath(name);
    // The same number again means the invoice already made from this form: its document is
    // reopened, not built anew, and the overwrite question is skipped. Letter case does not make a
    // different file.
    if (!f_.angezeigterechnung.isEmpty() && f_.angezeigterechnung.compare(name, Qt::CaseInsensitive) == 0) {
        if (Status s = word_doc_bearbeiten(d_.editor, d_.aufsicht, pfad); !s) {
            meldung(QString::fromStdString(s.message), QStringLiteral("Privatrechnung"));
            return ergebnis::fehlgeschlagen;
        }
        return ergebnis::wieder_geoeffnet;
    }
    auto frei =
        ueberschreibfrage(pfad, true, updaterechfiles(dokument_.rechnungsordner()), d_.dialoge, d_.uhr.now());
    if (!frei) {
        meldung(QString::fromStdString(frei.status().message), QStringLiteral("GOÄ/IV -Rechnungserstellung"));
        return ergebnis::fehlgeschlagen;
    }
    if (!frei.value()) {
        meldung(QStringLiteral("Bitte eine andere Rechn.-Nr. vergeben!"), QString());
        return ergebnis::abgelehnt;
    }
    const rechnungsdaten r = daten();
    if (Status s = dokument_.word_pv_erstellen(r); !s) {
        // The overwrite question rests on an earlier look at the folder, so a file that turned up
        // since then gets a message of its own.
        if (s.number == err::FileExists)
            meldung(
                QStringLiteral("Die Rechnung ") + name +
                    QStringLiteral(" wurde eben an einem anderen Arbeitsplatz angelegt.\nBitte eine andere "
                                   "Rechn.-Nr. vergeben!"),
                QStringLiteral("GOÄ/IV -Rechnungserstellung"));
        else
            meldung(QString::fromStdString(s.message), QStringLiteral("GOÄ/IV -Rechnungserstellung"));
        return ergebnis::fehlgeschlagen;
    }
    if (Status s = dokument_.word_pv_ersetzen(r); !s) {
        meldung(
            QStringLiteral("Die Rechnung konnte nicht gefüllt werden: ") + QString::fromStdString(s.message),
            QStringLiteral("GOÄ/IV -Rechnungserstellung"));
        return ergebnis::fehlgeschlagen;
    }
    // The document exists and is filled: now it belongs to the contact.
    f_.angezeigterechnung = QFileInfo(dokument_.ausgdnword()).fileName().left(32).trimmed();
    // A failed entry is reported but does not stop the rest, because the document exists by now
    // and the user still gets to edit it.
    if (Status s = rdateieintrag(d_.kontakte, lfdnr_, f_.angezeigterechnung); !s)
        meldung(QString::fromStdString(s.message), QStringLiteral("GOÄ/IV -Rechnungserstellung"));

    d_.fenster.normal();
    auto pid = dokument_.word_pv_bearbeiten(d_.editor);
    // The result is still erstellt: the document is complete and only the editor did not open, so
    // the window stays restored and nothing is watched.
    if (!pid) {
        meldung(QStringLiteral("Die Rechnung ") + name + QStringLiteral(" ist erstellt.\n") +
                    QString::fromStdString(pid.status().message),
                QStringLiteral("GOÄ/IV -Rechnungserstellung"));
        return ergebnis::erstellt;
    }
    // Held before the window is minimised: a screenstatus tick that finds a minimised window and
    // no editor held would bring it back with a message.
    d_.aufsicht.halten(pid.value(), dokument_.ausgdnword());
    d_.fenster.minimieren();
    originalgedruckt_ = true;
    // An editor that ended at once gives the screen back.
    if (d_.aufsicht.pruefen() == editoraufsicht::zustand::beendet) {
        // Releasing and restoring here means the user need not wait up to 2 seconds for
        // screenstatus, which would also show its message.
        d_.aufsicht.loslassen();
        d_.fenster.normal();
    }
    return ergebnis::erstellt;
}

std::vector<rechnungsdatei> privatrechnung_logik::goaeverzeichnis() const {
    // The folder is read on each call, so invoices added by other workstations appear the next
    // time the list is built.
    return gefiltert(updaterechfiles(dokument_.rechnungsordner()), f_.rn2.trimmed());
}

bool privatrechnung_logik::nummer_uebernehmen(const rechnungsdatei& zeile) {
    auto n = nummer_aus_dateiname(zeile.fn);
    // A file name without a number leaves both fields untouched; they change together or not at
    // all.
    if (!n) return false;
    f_.rn1 = n->rn1;
    f_.rn2 = n->rn2;
    return true;
}

void privatrechnung_logik::schliessen() {
    d_.aufsicht.loslassen();
    // A remembered number of 0 or less means there is no row to return to.
    if (korrektursatznr_ > 0)
        proceedDespite(d_.kontakte.goTo(korrektursatznr_), "the contact stays current where it can");
}

}  // namespace kalvera
