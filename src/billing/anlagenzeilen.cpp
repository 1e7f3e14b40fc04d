/*
 * Formats a contact, its positions and its totals as plain text lines in fixed columns. The
 * functions hold no state: amounts arrive calculated, and the finished lines or pieces go back to
 * the caller, who puts them in order. Numbers pass through spalte and long texts through
 * schneiden, so a change to either shows in many layouts. The widths of a line's parts are matched
 * to each other and to other lines, so one part cannot grow without another shrinking.
 */
#include "billing/anlagenzeilen.h"

#include <cmath>

#include "contacts/wegegeld.h"
#include "platform/text/rounding.h"

namespace kalvera {

namespace {

const QChar nbsp(0x00A0);

QString links(const QString& t) {
    qsizetype i = 0;
    while (i < t.size() && t.at(i) == QLatin1Char(' ')) ++i;
    return t.mid(i);
}

// Filled with blanks or cut to exactly w characters.
QString breite(const QString& t, int w) { return t.leftJustified(w, QLatin1Char(' '), true); }

QString striche(int n) { return QString(n, QLatin1Char('-')); }
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// The placeholder for an invalid date is as wide as a date, 10 characters.
QString datumtext(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("  .  .    ");
}

QString uhrzeit(const QDateTime& t) {
    return QStringLiteral("%1:%2")
        .arg(t.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(t.time().minute(), 2, 10, QLatin1Char('0'));
}

// The distance with one decimal and no leading blanks.
QString kmtext(double km) { return spalte(km, 0, 1); }

}  // namespace

QString rechts(const QString& t) {
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1) == QLatin1Char(' ')) --n;
    return t.left(n);
}

const char* const monatsnamen[12] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                     "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};

bool ivkasse(const QString& kasse) { return kasse.contains(QStringLiteral("integr."), Qt::CaseInsensitive); }

bool ivkontakt(const anlagenkontakt& k) { return k.goae() && ivkasse(k.kasse); }

// The decimal comma is put in afterwards because QString::number writes a point whatever the
// locale. 3.456 with w 6 and d 2 gives two blanks and 3,46; w 0 gives the bare number.
QString spalte(double wert, int w, int d) {
    double r = text::roundHalfAway(wert, d);
    if (r == 0) r = 0;  // no "-0,00"
    QString t = QString::number(r, 'f', d);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t.rightJustified(w, QLatin1Char(' '));
}

// With w 10, "Beratung auch mittels" becomes "Beratung " and "auch mittels"; the blank at index 8
// stays with teil. For w above 0 each cut takes at least one character, which is what ends the
// loop in goaezeilen.
schnitt schneiden(const QString& text, int w) {
    if (text.size() <= w) return {text, {}};
    const qsizetype blank = text.left(w).lastIndexOf(QLatin1Char(' '));
    const qsizetype nach = blank >= 0 ? blank + 1 : w;
    return {text.left(nach), links(text.mid(nach))};
}

QString positionstext(const QString& postext) {
    QString t = postext;
    t.replace(nbsp, QLatin1Char(' '));
    return t;
}

// The three texts go in with one arg call, so a name that holds %3 or the like is not taken for a
// placeholder.
QString kopfzeile(int zaehler, const anlagenkontakt& k) {
    return QStringLiteral("%1) %2, %3, geb.: %4")
        .arg(zaehler)
        .arg(rechts(k.namen), rechts(k.vornamen), datumtext(k.gebdat));
}

QString rechnungskopfzeile(const anlagenkontakt& k, bool iv) {
    const QString person =
        QStringLiteral("%1, %2, geb.: %3").arg(rechts(k.namen), rechts(k.vornamen), datumtext(k.gebdat));
    return iv ? person + QStringLiteral(" (Patient d. integr. Versorgung)")
              : QStringLiteral("Patient: ") + person;
}

// The postcode is held as a number, so 1067 is filled up to 01067.
QString adresszeile(const anlagenkontakt& k) {
    return QStringLiteral("%1 %2, %3 %4")
        .arg(k.plz, 5, 10, QLatin1Char('0'))
        .arg(rechts(k.ort), rechts(k.strasse), k.hausnr.trimmed());
}

QString besuchszeile(const anlagenkontakt& k) {
    const QDate tag = k.zeitpunkt.date();
    // An invalid date has month 0, which would index before the start of monatsnamen; three blanks
    // take its place.
    QString z = QStringLiteral("Konsultation: %1.%2., %3 Uhr")
                    .arg(tag.day(), 2, 10, QLatin1Char('0'))
                    .arg(QLatin1String(tag.isValid() ? monatsnamen[tag.month() - 1] : "   "))
                    .arg(uhrzeit(k.zeitpunkt));
    if (k.km_haus > 0) z += QStringLiteral(", ") + kmtext(k.km_haus) + QStringLiteral(" km ");
    z += QStringLiteral("\t\t\t") + rechts(k.weit_arzt);
    if (!k.vert_arzt.trimmed().isEmpty()) z += QStringLiteral(" / ") + k.vert_arzt.trimmed();
    return z;
}

std::vector<zeilenstueck> kassenzeile(const anlagenkontakt& k) {
    std::vector<zeilenstueck> r;
    r.push_back({rechts(k.kkasse) + QStringLiteral("    ") + rechts(k.versnr), true, false, false});
    const QString telefon = k.telefon.trimmed();
    if (!telefon.isEmpty()) r.push_back({QStringLiteral(" Tel.: "), false, false, false});
    // Added even when the number is empty, because this piece carries the end of the line.
    r.push_back({telefon, true, true, true});
    return r;
}

QStringList ivzeilen(const ivadresse& a) {
    const QString krankenhaus = a.ivad2.trimmed().isEmpty() ? a.ivad1.trimmed() : a.ivad2.trimmed();
    return {QStringLiteral("!!! Patient der integrierten Versorgung !!!"),
            QStringLiteral("--> Abrechnung an: ") + krankenhaus,
            QStringLiteral("z.H. %1, %2, %3 %4")
                .arg(a.ivad3.trimmed(), a.ivad4.trimmed(), a.ivad6.trimmed(), a.ivad7.trimmed())};
}

QStringList diagnosezeilen(const QString& diagnose) {
    QStringList r;
    // An empty text still gives one empty line. The limit of 40 counts memo lines, and each can
    // become three: the first part, then two continuations indented by 12, the last taking all
    // that remains.
    const QStringList stuecke = diagnose.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < stuecke.size() && i < 40; ++i) {
        QString s = stuecke[i];
        s.replace(QLatin1Char('\r'), QLatin1Char(' '));
        // This blank counts towards the width: a line of 70 characters that is not the last one
        // has 71 here and is wrapped.
        if (i + 1 < stuecke.size()) s += QLatin1Char(' ');  // the LF of the line break
        if (s.size() <= 70) {
            r << s;
            continue;
        }
        const schnitt a = schneiden(s, 70);
        r << a.teil;
        if (a.rest.size() <= 70) {
            r << blanks(12) + a.rest;
        } else {
            const schnitt b = schneiden(a.rest, 70);
            r << blanks(12) + b.teil << blanks(12) + b.rest;
        }
    }
    return r;
}

QString goaekopf() {
    return QStringLiteral("*** GOÄ ***") + blanks(41) + QStringLiteral("1,0fach  Faktor   Betrag");
}

// Three blanks fewer than in goaekopf make room for the euro sign: 11 + 38 + 26 characters end the
// heading at column 75.
QString goaekopfrechnung() {
    return QStringLiteral("*** GOÄ ***") + blanks(38) + QStringLiteral("1,0fach  Faktor   Betrag/€");
}

QString ebmtext(const QString& teil) {
    // Only the catalogue form "ccccc - text" is normalised; any other text keeps its wording.
    if (teil.indexOf(QLatin1Char('-')) != 6) return teil;
    // When text follows the hyphen, one blank separates them afterwards: "01234 -Text" and "01234
    // -   Text" both become "01234 - Text".
    QString r = teil.left(6) + QLatin1Char('-') + links(teil.mid(7));
    if (r.size() >= 8 && r.at(7) != QLatin1Char(' ') && r.at(7) != nbsp) r.insert(7, QLatin1Char(' '));
    return r;
}

bool ebmohneleerzeichen(const positionszeile& z) {
    const QString t = positionstext(z.postext);
    return t.size() > 50 && !t.left(50).contains(QLatin1Char(' '));
}

QStringList ebmzeilen(const positionszeile& z) {
    const schnitt s = schneiden(positionstext(z.postext), 50);
    QStringList r;
    // The widths are 50 + 2 + 2 + 5 + 2 + 1 + 6 + 1 + 6 = 75.
    r << breite(ebmtext(s.teil), 50) + blanks(2) + spalte(z.anz, 2, 0) + spalte(z.pkt, 5, 0) +
             QStringLiteral("P.") + QLatin1Char(' ') + spalte(z.betrag, 6, 2) + QLatin1Char(' ') +
             spalte(z.ergebnis1, 6, 2);
    // 8 + 42 ends the continuation where the text column ends; a longer rest is cut there.
    if (!s.rest.isEmpty()) r << blanks(8) + s.rest.left(42);
    return r;
}

QString ebmtextzeile(const positionszeile& z) { return blanks(8) + links(positionstext(z.postext)); }

QStringList goaezeilen(const positionszeile& z) {
    schnitt s = schneiden(positionstext(z.postext), 42);
    QString zeile = breite(z.ckey, 6) + QStringLiteral("- ") + breite(s.teil, 42) + QLatin1Char(' ');
    // An expenses row prints its count and expense instead of rate, factor and result. The other
    // branch fills 51 + 6 + 4 + 3 + 5 + 6 = 75 columns.
    if (z.auslagen != 0) {
        zeile += spalte(z.anz, 2, 0) + QStringLiteral(" ....... ") + spalte(z.auslagen, 6, 2) +
                 QStringLiteral(" Auslage");
    } else {
        zeile += spalte(z.betrag, 6, 2) + blanks(4) + spalte(z.faktor, 3, 1) + blanks(5) +
                 spalte(z.ergebnis1, 6, 2);
    }
    QStringList r{zeile};
    while (!s.rest.isEmpty()) {
        s = schneiden(s.rest, 42);
        r << blanks(8) + breite(s.teil, 42);
    }
    return r;
}

QString wegegeldzeile(const anlagenkontakt& k, double wegegeld, double wg26, double abw_bis8) {
    const double km = k.km_haus;
    const bool weit = reiseentschaedigung(km);
    QString band;
    // A limit belongs to the band below it: 5 prints ">2 km" and 5.1 prints ">5 km". The exact
    // distance appears only above 10 km and when weit is set, which also selects the paragraph and
    // the formula.
    if (km <= 2) {
        band = QStringLiteral("..2 km");
    } else if (km <= 5) {
        band = QStringLiteral(">2 km");
    } else if (km <= 10) {
        band = QStringLiteral(">5 km");
    } else if (!weit) {
        band = QStringLiteral(">10 km");
    } else {
        band = spalte(km, 0, 0) + QStringLiteral(" km");
    }
    QString z = QString::fromUtf8(weit ? "§9 " : "§8 ") + QStringLiteral("   - Wegegeld/") +
                (nachtzeit(k.zeitpunkt.time().hour()) ? QStringLiteral("Nacht") : QStringLiteral("Tag")) +
                QStringLiteral(" (") + uhrzeit(k.zeitpunkt) + QStringLiteral(" Uhr, ") + band +
                QLatin1Char(')');
    // wg26 is in euros per km and is printed in cents, 0.26 as 26. The band above rounds the
    // distance to whole km, while the formula keeps one decimal.
    if (weit) {
        // The formula gives the amount beside it: the distance as stored and the whole rate per km.
        z += QStringLiteral(": ") + kmtext(km) + QStringLiteral("km*2*") + spalte(wg26 * 100, 0, 0) +
             QStringLiteral("Ct/km+") + spalte(abw_bis8, 5, 2) + QStringLiteral("Euro");
    }
    // The number of patients changes only the wording; wegegeld is printed as handed in.
    if (k.patienten == 2) {
        z += QString::fromUtf8(", Mitpatient-hälftig ber.!");
    } else if (k.patienten > 2) {
        z += QStringLiteral(", Mitpatient-") + spalte(k.patienten, 2, 0) + QStringLiteral("Pat.!");
    }
    // Text beyond 69 characters is cut, so the amount keeps starting at column 70.
    return breite(z, 69) + spalte(wegegeld, 6, 2);
}

QString nfgfeld(const anlagenkontakt& k) {
    if (k.jahr >= 13) return striche(30);
    if (k.nf_gebuehr == 0) {
        if (!k.ebm()) return striche(30);
        return breite(k.nf_grund.left(30).trimmed() + striche(30), 30);
    }
    // A fee of 10 gives 22 characters of text and 8 dashes. Appending 30 dashes and cutting to 30
    // fills the field whatever the length of the text.
    return breite(spalte(k.nf_gebuehr, 2, 0) + QStringLiteral(" Euro NFG entrichtet") + striche(30), 30);
}

QString summenzeile(const anlagenkontakt& k, const drucksummen& s) {
    // The 11 dashes are as wide as 5 digits plus "Pkt.: ", so 24 + 30 + 11 + 4 + 6 ends at column
    // 75 for both kinds of contact.
    const QString punkte = k.ebm() ? spalte(s.punkte, 5, 0) + QStringLiteral("Pkt.: ") : striche(11);
    return striche(24) + nfgfeld(k) + punkte + striche(4) + spalte(s.ergebnis1 + s.wegegeld, 6, 2);
}

QString rechnungssummenzeile(const anlagenkontakt& k, const drucksummen& s) {
    const QString punkte = k.ebm() ? spalte(s.punkte, 5, 0) + QStringLiteral("Pkt.: ") : striche(11);
    return striche(24) + nfgfeld(k) + punkte + striche(3) + QLatin1Char(' ') +
           spalte(s.ergebnis1 + s.wegegeld, 6, 2) + QString::fromUtf8(" €");
}

QStringList schlusszeilen(const anlagensummen& s) {
    // The labels of the sums are 21 characters wide and the values 9, so they end at column 30, as
    // in auslagenzeile. Expenses appear when they are not 0, the fee only when it is positive.
    QStringList r{QStringLiteral("Summenwerte der Anlagen 1...") + QString::number(s.bloecke),
                  QStringLiteral("Summe der EBM-Punkte:") + spalte(s.punkte, 9, 2),
                  QString::fromUtf8("Summe der Beträge:   ") + spalte(s.betraege, 9, 2)};
    if (s.auslagen != 0) r << auslagenzeile(s.auslagen);
    if (s.nfg > 0) r << QStringLiteral("Summe vereinn. NFG:  ") + spalte(s.nfg, 9, 2);
    return r;
}

QString rechnungssummezeile(double summe) {
    return QStringLiteral("Rechnungssumme ").leftJustified(68, QLatin1Char('.')) + QLatin1Char(' ') +
           spalte(summe, 6, 2) + QString::fromUtf8(" €");
}

QString auslagenzeile(double auslagen) {
    return QStringLiteral("Summe der Auslagen:  ") + spalte(auslagen, 9, 2);
}

}  // namespace kalvera
