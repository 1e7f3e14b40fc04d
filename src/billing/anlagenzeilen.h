#pragma once
// The line layouts of the invoice annex and of the GOÄ and integrated-care invoice texts: monospaced lines
// of fixed-width columns, every amount ending in column 75. Columns count characters. An amount wider than
// its column is written in full: the columns before it stay where they are and the line grows to the right.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "contacts/positionsrechnung.h"
#include "contacts/positionszeile.h"

namespace kalvera {

// The fields of a contact that the billing texts print.
struct anlagenkontakt {
    long long satznr = 0;
    long long lfdnr = 0;
    QDateTime zeitpunkt;
    QString abart;  // "E" EBM, "G" GOÄ
    QString kasse, kkasse, versnr, telefon;
    QString namen, vornamen;
    QDate gebdat;
    long long plz = 0;
    QString ort, strasse, hausnr;
    double km_haus = 0;
    int patienten = 1;
    QString weit_arzt, vert_arzt;
    double nf_gebuehr = 0;
    QString nf_grund;
    int jahr = 0;  // two digits
    QString diagnose;
    QString rdatei;

    bool ebm() const { return abart == QStringLiteral("E"); }
    bool goae() const { return abart == QStringLiteral("G"); }
};

// The recipient of integrated-care invoices, from the settings record (ivad1 ... ivad7).
struct ivadresse {
    QString ivad1, ivad2, ivad3, ivad4, ivad5, ivad6, ivad7;
};

// A patient of the integrated-care contract: a GOÄ contact whose insurer names "integr." in any letter
// case. The annex and the collective invoice both decide by this one rule.
bool ivkontakt(const anlagenkontakt& k);
// The insurer part of that rule.
bool ivkasse(const QString& kasse);

// w/d: right-aligned in w characters with d decimals and a decimal comma, rounded half away from zero,
// no thousands separator; a wider value is written in full.
QString spalte(double wert, int w, int d);

// The cut rule: after the last blank within the first w characters, else hard after the w-th; the rest
// starts after the cut without leading blanks. A text of up to w characters stays whole.
struct schnitt {
    QString teil;
    QString rest;
};
schnitt schneiden(const QString& text, int w);

// The text without trailing blanks (a C field as printed).
QString rechts(const QString& t);

// The position text with the non-breaking space (code 160) as blank.
QString positionstext(const QString& postext);

extern const char* const monatsnamen[12];

// Line 1 of the annex block (bold): counter, name, first name, birth date.
QString kopfzeile(int zaehler, const anlagenkontakt& k);
// Line 1 of an invoice block.
QString rechnungskopfzeile(const anlagenkontakt& k, bool iv);
// Postcode, place, street and house number.
QString adresszeile(const anlagenkontakt& k);
// The visit, the distance and the doctors.
QString besuchszeile(const anlagenkontakt& k);

// A piece of a line with its formatting; the insurer line is written in three.
struct zeilenstueck {
    QString text;
    bool fett = false;
    bool unterstrichen = false;
    bool zeilenende = false;
};
std::vector<zeilenstueck> kassenzeile(const anlagenkontakt& k);

// The three bold lines of an integrated-care contact in the annex.
QStringList ivzeilen(const ivadresse& a);

// The diagnosis: at most 40 lines of the memo, each of up to 70 characters or wrapped by the cut rule.
QStringList diagnosezeilen(const QString& diagnose);

QString goaekopf();          // annex
QString goaekopfrechnung();  // invoice text

// An EBM position: the text's first part normalised to the catalogue form "ccccc - text" when its first
// hyphen stands at position 7, as it is otherwise; one continuation line of the rest.
QString ebmtext(const QString& teil);
// True when the position text is longer than the 50 columns and has no blank to cut at.
bool ebmohneleerzeichen(const positionszeile& z);
QStringList ebmzeilen(const positionszeile& z);
// An EBM free-text row of the annex (bold).
QString ebmtextzeile(const positionszeile& z);
// A GOÄ position or expenses row with its continuation lines.
QStringList goaezeilen(const positionszeile& z);

// The travel fee of a GOÄ contact with a distance.
QString wegegeldzeile(const anlagenkontakt& k, double wegegeld, double wg26, double abw_bis8);

// The 30 characters of the emergency fee in the totals line.
QString nfgfeld(const anlagenkontakt& k);
QString summenzeile(const anlagenkontakt& k, const drucksummen& s);           // annex
QString rechnungssummenzeile(const anlagenkontakt& k, const drucksummen& s);  // invoice text

// The sums of a whole annex.
struct anlagensummen {
    int bloecke = 0;
    double punkte = 0;
    double betraege = 0;
    double auslagen = 0;
    double nfg = 0;
};
QStringList schlusszeilen(const anlagensummen& s);
// The collective invoice's sum under the contacts' totals.
QString rechnungssummezeile(double summe);
QString auslagenzeile(double auslagen);

}  // namespace kalvera
