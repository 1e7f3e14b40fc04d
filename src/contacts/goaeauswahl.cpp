/*
 * Holds the fee catalogue, the current row and the last key taken, and turns a chosen row into a
 * position for the caller to append. Both take-overs end in nehmen, which tests for a repeated
 * key, builds the row and calls eingabe to reopen the picker. The positions are only read here;
 * the new row goes back in the result. The conversion between points and euro at the end works on
 * its own copy of a row.
 */
#include "contacts/goaeauswahl.h"

#include <cmath>

#include "daten/positionsfelder.h"
#include "platform/text/rounding.h"

namespace kalvera {

namespace {

ui::Message hinweis(const QString& text, const QString& titel) {
    ui::Message m;
    m.text = text;
    m.title = titel;
    m.icon = ui::Icon::Exclamation;
    m.explains = true;
    return m;
}

}  // namespace

// The row index survives the change of catalogue; setAktuell drops it when the new catalogue is
// too short.
void goaeauswahl::setKatalog(goaekatalog katalog) {
    katalog_ = std::move(katalog);
    setAktuell(aktuell_);
}

void goaeauswahl::eingabe(const QString& lastcgoaekey) {
    QString s = lastcgoaekey;
    s.remove(QLatin1Char(' '));
    lastcgoaekey_ = s;
    aktuell_.reset();
    if (!katalog_.leer()) {
        const auto i = katalog_.erstermitpraefix(s);
        // The limit keeps the step to the next row inside the catalogue: with 5 rows a match at
        // index 4 stays at 4.
        aktuell_ = !i ? 0 : std::min(*i + 1, katalog_.anzahl() - 1);
    }
    sichtbar_ = true;
}

void goaeauswahl::taste(int reihe, int ziffer) {
    if (reihe < 1 || reihe > 3 || ziffer < 0 || ziffer > 9) return;
    // A digit replaces its own row and discards the rows after it: with "347", digit 5 in row 2
    // gives "35".
    such_ = such_.left(reihe - 1) + QString::number(ziffer);
    aktuell_ = katalog_.tastensuche(reihe, such_);
}

void goaeauswahl::springen(QChar anfang) { aktuell_ = katalog_.erstermitpraefix(QString(anfang)); }

// An index outside the catalogue becomes no row, which lets aktuellezeile use a set index
// unchecked.
void goaeauswahl::setAktuell(std::optional<int> index) {
    if (index && (*index < 0 || *index >= katalog_.anzahl())) index.reset();
    aktuell_ = index;
}

const goaezeile* goaeauswahl::aktuellezeile() const {
    return aktuell_ ? &katalog_.zeile(*aktuell_) : nullptr;
}

goaeuebernahmeergebnis goaeauswahl::uebernahme(const std::vector<positionszeile>& zeilen,
                                               ui::Dialogs& dialoge) {
    const goaezeile* z = aktuellezeile();
    if (!z) {
        dialoge.messageBox(
            hinweis(QStringLiteral("Keine GOÄ-Ziffer ausgewählt!"), QStringLiteral("GOÄ-Auswahl")));
        goaeuebernahmeergebnis e;
        e.offen = sichtbar_ = true;
        return e;
    }
    return nehmen(*z, zeilen, dialoge);
}

goaeuebernahmeergebnis goaeauswahl::einzeluebernahme(const goaezeile& einzel,
                                                     const std::vector<positionszeile>& zeilen,
                                                     ui::Dialogs& dialoge) {
    goaezeile z = einzel;
    // The fixed key is set on a copy, so the caller's row keeps its own.
    z.ckey = goaeeinzelschluessel;
    return nehmen(z, zeilen, dialoge);
}

goaeuebernahmeergebnis goaeauswahl::nehmen(const goaezeile& z, const std::vector<positionszeile>& zeilen,
                                           ui::Dialogs& dialoge) {
    goaeuebernahmeergebnis e;
    const QString k = z.ckey;
    bool aufnehmen = true;
    if (goaeschluesselvorhanden(zeilen, k)) {
        ui::Message frage;
        frage.text = QStringLiteral("Doppelten Schlüssel %1  einfügen? ").arg(k);
        frage.buttons = ui::Buttons::YesNo;
        frage.icon = ui::Icon::Question;
        // expenses and individual items may stand several times whatever the answer
        aufnehmen = dialoge.messageBox(frage) == ui::Answer::Yes || z.auslagen() || z.einzelleistung();
        if (!aufnehmen) {
            ui::Message m = hinweis(QStringLiteral("%1  wurde nicht übernommen!").arg(k),
                                    QStringLiteral("doppelter Schlüssel"));
            m.icon = ui::Icon::None;
            m.timeoutMs = 1;
            dialoge.messageBox(m);
        }
    }
    if (aufnehmen) {
        e.neuezeile = goaeposition(z);
        lastcgoaekey_ = k;
    }
    // After a refusal lastcgoaekey_ still holds the key taken before, so the list reopens behind
    // that one and not behind the refused key.
    eingabe(lastcgoaekey_);
    e.offen = true;
    return e;
}

std::optional<goaezeile> goaeauswahl::individuell(ui::Dialogs& dialoge) const {
    for (int i = 0; i < katalog_.anzahl(); ++i)
        if (katalog_.zeile(i).ckey.startsWith(goaeeinzelschluessel)) return katalog_.zeile(i);
    ui::Message m;
    m.text = QStringLiteral("Einfügen einer GOAE wegen fehlendem Schlüssel 9999 nicht möglich!");
    m.explains = true;
    dialoge.messageBox(m);
    return std::nullopt;
}

bool goaeschluesselvorhanden(const std::vector<positionszeile>& zeilen, const QString& k) {
    const QString muster = k + QLatin1Char(' ');
    for (const auto& z : zeilen) {
        // Padding lets a key without a trailing blank match: "5" becomes "5 " and equals the
        // pattern, while "50" does not.
        const QString schluessel = z.ckey.leftJustified(muster.size(), QLatin1Char(' '));
        if (schluessel.left(muster.size()) == muster) return true;
    }
    return false;
}

// An expense row carries only key, number and factor 1; its text, points and amount keep their
// defaults. For other rows the amount is euro1 as it stands, not multiplied by the factor.
positionszeile goaeposition(const goaezeile& z) {
    positionszeile p;
    p.anz = 1;
    p.ckey = z.ckey;
    if (z.auslagen()) {
        p.faktor = 1;
    } else {
        p.postext = z.gtext;
        p.pkt = z.punkte;
        p.betrag = text::roundHalfAway(z.euro1, positionsfelder::betragsstellen);
        p.faktor = text::roundHalfAway(z.faktor, positionsfelder::faktorstellen);
    }
    return p;
}

// Negative points count as 0. At 5 cent per point, 100 points give 5.00 euro; without a point
// value the euro amount stays unchanged.
void goaeeinzelposten::setPunkte(double punkte) {
    z_.punkte = std::max(0.0, punkte);
    if (umrechnung())
        z_.euro1 = text::roundHalfAway(pktsatz_ * z_.punkte / 100, positionsfelder::betragsstellen);
}

void goaeeinzelposten::setEuro(double euro) {
    z_.euro1 = text::roundHalfAway(std::fabs(euro), positionsfelder::betragsstellen);
    // The test also guards the division. The amount is not recalculated from the whole points:
    // 1.02 euro at 5 cent gives 20.4, stored as 20 points, and stays 1.02.
    if (umrechnung()) z_.punkte = text::roundHalfAway(z_.euro1 * 100 / pktsatz_, 0);
}

}  // namespace kalvera
