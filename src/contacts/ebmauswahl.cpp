/*
 * Keeps the state of a picker over the EBM catalogue and turns the row chosen there into a new
 * position row. eingabe opens the picker and sets the current row, taste and setAktuell move it,
 * and uebernahme has ebmpruefen judge its code against the positions present before ebmposition
 * builds the row. The current row is an index into the catalogue, so a new catalogue clears it. A
 * code taken is remembered and is where an opening with empty search text starts again.
 */
#include "contacts/ebmauswahl.h"

#include <cmath>

#include "contacts/ebmpruefung.h"
#include "daten/kontakttabellen.h"
#include "platform/text/rounding.h"

namespace kalvera {

namespace {

QString ohneblanks(QString s) {
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

ui::Message auswahlhinweis(const QString& text) {
    ui::Message m;
    m.text = text;
    m.title = QStringLiteral("EBM-Auswahl");
    m.icon = ui::Icon::Exclamation;
    m.explains = true;
    return m;
}

}  // namespace

void ebmauswahl::setKatalog(ebmkatalog katalog) {
    katalog_ = std::move(katalog);
    aktuell_.reset();
}

bool ebmauswahl::eingabe(const QString& s, bool automatik) {
    automatik_ = automatik;
    // With `automatik` an empty text stays empty. It then finds nothing, so the last code isn't
    // taken over a second time unasked.
    const QString suchtext = (!s.isEmpty() || automatik) ? s : QString(lastcebmkey_).remove(QLatin1Char(' '));
    const auto treffer = katalog_.erstermitpraefix(suchtext);
    // Without a match the list stands on its first row, or on none when the catalogue is empty.
    aktuell_ = treffer ? treffer : (katalog_.leer() ? std::nullopt : std::optional<int>(0));
    sichtbar_ = true;
    if (!treffer) automatik_ = false;  // never take another code than the one asked for
    return treffer.has_value();
}

// Stored without trailing blanks, because uebernahme compares it with the equally shortened
// catalogue code.
void ebmauswahl::vorgabepunkte(const QString& code, double punkte) {
    vorgabecode_ = ohneblanks(code);
    vorgabepunkte_ = punkte;
}

// Each keypad row sets one place of the search text and drops the places after it. From empty, row
// 2 digit 3 gives "03", then row 3 digit 5 gives "035", then row 1 digit 1 gives "1".
void ebmauswahl::taste(int reihe, int ziffer) {
    if (ziffer < 0 || ziffer > 9) return;
    const QChar d = QChar(u'0' + ziffer);
    switch (reihe) {
        case 1:
            such_ = QString(d);
            break;
        case 2:
            such_ = (such_.isEmpty() ? QStringLiteral("0") : such_.left(1)) + d;
            break;
        // Missing places are filled with zeros: "1" and digit 5 give "105".
        case 3: {
            QString zwei = such_.left(2);
            while (zwei.size() < 2) zwei += QLatin1Char('0');
            such_ = zwei + d;
            break;
        }
        default:
            return;
    }
    aktuell_ = katalog_.naechster(such_);
}

void ebmauswahl::setAktuell(std::optional<int> index) {
    if (index && (*index < 0 || *index >= katalog_.anzahl())) index.reset();
    aktuell_ = index;
}

// The pointer leads into the catalogue held here and is valid only until setKatalog replaces it.
const ebmzeile* ebmauswahl::aktuellezeile() const { return aktuell_ ? &katalog_.zeile(*aktuell_) : nullptr; }

bool ebmauswahl::automatiknehmen() {
    const bool a = automatik_;
    automatik_ = false;
    return a;
}

ebmuebernahmeergebnis ebmauswahl::uebernahme(const std::vector<positionszeile>& zeilen,
                                             const ebmkontakt& kontakt, ui::Dialogs& dialoge) {
    ebmuebernahmeergebnis e;
    automatik_ = false;
    const ebmzeile* z = aktuellezeile();
    if (!z) {
        dialoge.messageBox(auswahlhinweis(QStringLiteral("Keine EBM-Ziffer ausgewählt!")));
        vorgabepunkte_.reset();
        e.offen = sichtbar_ = true;
        return e;
    }
    const QString k = ohneblanks(z->cebmkey);
    std::optional<double> punkte;
    // Preset points count only for the code they were set for. They are dropped on the next line
    // even when another code is current or the check refuses the row.
    if (vorgabepunkte_ && vorgabecode_ == k) punkte = vorgabepunkte_;
    vorgabepunkte_.reset();

    const ebmbefund b = ebmpruefen(k, zeilen);
    bool aufnehmen = b.was == ebmbefund::art::aufnehmen;
    if (b.was == ebmbefund::art::ausgeschlossen) dialoge.messageBox(b.meldung);
    // Only Yes adds the row; any other answer leaves it out.
    if (b.was == ebmbefund::art::nachfragen) aufnehmen = dialoge.messageBox(b.meldung) == ui::Answer::Yes;

    if (aufnehmen) {
        e.neuezeile = ebmposition(*z, zeilen, kontakt, punkte);
        // Set only for a row really taken, so that after a refusal the picker reopens on the code
        // taken before.
        lastcebmkey_ = k;
    }
    if (b.schliesst) {
        sichtbar_ = false;
        e.offen = false;
    } else {
        eingabe(QString(), false);
        e.offen = true;
    }
    return e;
}

void ebmauswahl::abbrechen() {
    vorgabepunkte_.reset();
    automatik_ = false;
    sichtbar_ = false;
}

void ebmauswahl::verbergen() { abbrechen(); }

positionszeile ebmposition(const ebmzeile& z, const std::vector<positionszeile>& zeilen,
                           const ebmkontakt& kontakt, std::optional<double> punkte) {
    positionszeile p;
    p.lfdnr = kontakt.lfdnr;
    // Numbered by the count of rows, not by their highest number: four rows present give 5.
    p.pos = static_cast<int>(zeilen.size()) + 1;
    p.anz = 1;
    p.ckey = ohneblanks(z.cebmkey);
    p.postext = ohneblanks(z.leistung);
    p.pkt = punkte.value_or(z.punkte);
    p.betrag = text::roundHalfAway(z.euro, positionsfelder::betragsstellen);
    // A catalogue amount wins, even over preset points. Only when it rounds to 0 do the points
    // decide: 145 points at 10 cent give 10 * 145 / 100 = 14.5 euro.
    if (p.betrag == 0)
        p.betrag = text::roundHalfAway(kontakt.ct_punkt * p.pkt / 100, positionsfelder::betragsstellen);
    p.abzugproz = 0;
    return p;
}

positionszeile ebmtextzeile(const std::vector<positionszeile>& zeilen, long long lfdnr) {
    positionszeile p;
    p.lfdnr = lfdnr;
    p.pos = static_cast<int>(zeilen.size()) + 1;
    p.ckey = QStringLiteral(".....");
    p.postext = QStringLiteral("Texteingabebereich");
    p.anz = 1;
    return p;
}

QString zeitkmhinweis(const QDate& datum, int stunde, int minute, double km) {
    static const QString tage = QStringLiteral("SoMoDiMiDoFrSa");
    // Qt counts Monday 1 ... Sunday 7.
    const QString tag = datum.isValid() ? tage.mid((datum.dayOfWeek() % 7) * 2, 2) : QStringLiteral("  ");
    QString kmtext = QString::number(static_cast<long long>(text::roundHalfAway(km, 0)));
    // Keeps the distance two characters wide: 7.5 rounds to " 8", while 100 shows as "**".
    kmtext = kmtext.size() > 2 ? QStringLiteral("**") : kmtext.rightJustified(2);
    return tag + QStringLiteral(". ") + QString::number(stunde).rightJustified(2, QLatin1Char('0')) +
           QLatin1Char(':') + QString::number(minute).rightJustified(2, QLatin1Char('0')) +
           QStringLiteral("Uhr -") + kmtext + QStringLiteral("km");
}

std::optional<QString> ebmregelbuchseite(const ebmkatalog& katalog, const QString& code, bool unterdrueckt) {
    const ebmzeile* z = katalog.finde(code);
    if (!z) return ebmregelbuch;
    const QString link = z->kbvlink.trimmed();
    // Suppression matters only for codes in the catalogue; an unknown code has already led to the
    // whole book.
    if (link.isEmpty() || unterdrueckt) return std::nullopt;
    // Keeps what follows the last slash, at most 24 characters: "a/b/c.htm" gives "c.htm". A link
    // without a slash is used from its start.
    QString datei = link.mid(link.lastIndexOf(QLatin1Char('/')) + 1).left(24).trimmed();
    // The name comes from the catalogue: it must stay a file of the rule book's page folder.
    if (datei.isEmpty() || datei == QStringLiteral(".") || datei == QStringLiteral("..") ||
        datei.contains(QLatin1Char('\\')))
        return std::nullopt;
    return QStringLiteral("EBMbrowser/HTML/000/") + datei;
}

ui::Message ebmneuhinweis() {
    ui::Message m;
    m.text = QStringLiteral(
        "Das Einfügen fehlender EBM ist\n\rim Hauptmenü unter Datenservice -> \n\r"
        "EBM-Ziffer bearbeiten möglich!");
    return m;
}

}  // namespace kalvera
