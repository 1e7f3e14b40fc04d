/*
 * Checks an entry in a fixed sequence and records what the page should do instead of showing it.
 * The helpers append steps to the result, and melden also sets the code, so a later failure
 * overwrites an earlier code while both messages stay in the list. Some checks depend on that
 * running state: the calendar step looks at the code so far, and the reason check looks at a
 * reason the age rule may have filled in.
 */
#include "contacts/datenfehler.h"

#include "frame/texts/datumstexte.h"

namespace kalvera {

namespace {

const QString titelanfang = QStringLiteral("+ Prüfung-");

void melden(pruefergebnis& r, int code, const QString& text, const QString& titelwort, ui::Icon icon,
            int timeoutMs = 0) {
    pruefschritt s;
    s.meldung.text = text;
    s.meldung.title = titelanfang + titelwort;
    s.meldung.icon = icon;
    s.meldung.timeoutMs = timeoutMs;
    s.meldung.explains = true;
    r.schritte.push_back(s);
    r.code = code;
}

// Leaves the code alone: opening a calendar is a help for the user, not a finding.
void kalender(pruefergebnis& r, const QDate& d) {
    pruefschritt s;
    s.was = pruefschritt::art::kalender;
    s.datum = d;
    r.schritte.push_back(s);
}

}  // namespace

// An impossible day such as 31.02.2024 gives an invalid date, which the contact check reports as
// missing.
QDate kontaktdatumaus(const QString& text) {
    return QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
}

pruefergebnis datenfehler(const kontakteingabe& e, const QDate& heute,
                          const std::function<bool(long long)>& plzbekannt) {
    pruefergebnis r;
    r.nf_gebuehr = e.nf_gebuehr;
    r.nf_grund = e.nf_grund;
    using ui::Icon;

    if (e.namen.trimmed().isEmpty())
        melden(r, 1, QStringLiteral("fehlender Patientenname"), QStringLiteral("Namen"), Icon::Stop);

    const QDate& g = e.gebdat;
    if (!g.isValid()) {
        melden(r, 2, QStringLiteral("fehlendes Geburtsdatum"), QStringLiteral("Geburtsdatum"), Icon::Stop);
    } else {
        // Year, month and day are compared in turn, so at most one of these messages appears: on
        // 10.05.2024 a birth date of 01.06.2024 reports the month. A birth date of today passes.
        if (g.year() > heute.year())
            melden(r, 2, QStringLiteral("falsches Geburtsdatum"), QStringLiteral("Geburtsdatum"), Icon::Stop);
        if (g.year() == heute.year() && g.month() > heute.month())
            melden(r, 2, QStringLiteral("falscher Monat"), QStringLiteral("Geburtsdatum"), Icon::Stop);
        if (g.year() == heute.year() && g.month() == heute.month() && g.day() > heute.day())
            melden(r, 2, QStringLiteral("falscher Tag "), QString(), Icon::Stop);
    }

    const QDate kontakt = kontaktdatumaus(e.kontaktdatum);
    if (!kontakt.isValid()) {
        melden(r, 3, QStringLiteral("fehlendes Kontaktdatum"), QStringLiteral("Kontaktdatum"), Icon::Stop);
    } else if (kontakt > heute) {
        melden(r, 3, QStringLiteral("Datum liegt in der Zukunft!(ggf. Rechnerdatum neu setzen)"),
               QStringLiteral("Kontaktdatum"), Icon::Stop);
    }
    // Tests the last code set so far: when the contact date has failed as well the code is already
    // 3, and no calendar is opened here.
    if (r.code == 2) kalender(r, g);

    if (g.isValid() && kontakt.isValid()) {
        const int alter = behandlungsalter(g, kontakt);
        if (alter < 0) {
            melden(r, 2, QStringLiteral("Behandlung vor der Geburt!"), QString(), Icon::None);
            kalender(r, g);
        }
        // At 17 the fee is cleared and the reason reads (17J.), which also satisfies the next
        // check; at 18 the entered values stand.
        if (alter < 18) {
            r.nf_gebuehr = 0;
            r.nf_grund = QStringLiteral("keine NFG da Kind (%1J.)").arg(alter);
        }
    }

    if (r.nf_grund.trimmed().isEmpty() && e.jahr < 13) {
        melden(r, 4, QStringLiteral("fehlende Gebührenbegründung"), QStringLiteral("Notfallgebühr"),
               Icon::Stop, 1);
        pruefschritt f;
        f.was = pruefschritt::art::fokusgebuehrengrund;
        r.schritte.push_back(f);
    }

    // The width of 10 puts six blanks before a postcode such as 1234.
    if (!plzbekannt(e.plz))
        melden(r, 6, QStringLiteral("%1 ist ungültig!").arg(e.plz, 10), QStringLiteral("PLZ"), Icon::None);

    if (!e.m && !e.w) {
        melden(r, 7, QStringLiteral(" m  / w  ist nicht zugeordnet!"), QString(), Icon::None);
        r.schritte.back().meldung.title.clear();  // this box has no title of its own
    }
    return r;
}

}  // namespace kalvera
