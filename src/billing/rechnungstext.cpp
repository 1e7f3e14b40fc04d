/*
 * Prints the invoice text for a set of contacts and adds up its amount, and prepares the range,
 * number, dates and recipient of a collective integrated-care invoice. drucklfdnr_1goae first
 * collects the contacts that take part, then loads their positions, then calculates and prints one
 * block per contact. ivkontaktezaehlen fills the ivbereich that ivbereichbestaetigen and
 * ivrechnungvorbereiten read. rechnungstextbau runs the printing for a single contact and hands
 * the result on as plain text. The contacts cursor is shared with the caller, so a successful walk
 * or search puts it back on the record it stood on.
 */
#include "billing/rechnungstext.h"

#include "billing/fensterabrechnung.h"
#include "frame/services/tabellenwerte.h"
#include "frame/texts/datumstexte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"
#include "platform/text/richtextbox.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

void rechnungsblock(anlagenausgabe& aus, ui::Dialogs& dialoge, const anlagenkontakt& k,
                    const std::vector<positionszeile>& zeilen, const drucksummen& summen,
                    const rechnungsauftrag& a, const abrechnungseinstellungen& e) {
    aus.zeile(rechnungskopfzeile(k, a.iv), false);
    aus.zeile(adresszeile(k), false);
    if (!k.diagnose.isEmpty()) {
        for (const QString& l : diagnosezeilen(k.diagnose)) aus.zeile(l, false);
    }
    aus.zeile(QStringLiteral(" "), false);
    if (k.goae()) aus.zeile(goaekopfrechnung(), true);
    // free-text rows go through the EBM layout like every other row
    positionsblock(aus, dialoge, k, zeilen, summen, e, false);
    aus.zeile(rechnungssummenzeile(k, summen), true);
    // The empty line sets the blocks of a collective invoice apart; an invoice for one contact
    // gets none.
    if (a.iv && a.ivanzahl > 1) aus.zeile(QString(), true);
}

// With a list in force, von, bis and goaeausblenden are not looked at, so a GOÄ contact in the
// list takes part even when GOÄ contacts are to be left out of a range.
bool nimmtteil(const anlagenkontakt& k, const rechnungsauftrag& a) {
    if (a.iv && a.ivanzahl > 0) return a.ivliste.contains(ivlisteneintrag(k.lfdnr));
    return k.lfdnr >= a.von && k.lfdnr <= a.bis && !(a.goaeausblenden && k.goae());
}

}  // namespace

// The "#" and ";" keep the contains() search in nimmtteil exact: "#1;" is not found in "#12;#15;",
// while a bare "1" would be.
QString ivlisteneintrag(long long lfdnr) { return QStringLiteral("#%1;").arg(lfdnr); }

Result<double> drucklfdnr_1goae(tables::Workspace& ws, ui::Dialogs& dialoge, anlagenausgabe& aus,
                                const rechnungsauftrag& auftrag) {
    tables::Cursor* kontakte = ws.cursor("kontakte");
    if (!kontakte) return Status::fail(err::AliasNotFound, "kontakte");
    auto e = einstellungenlesen(ws);
    if (!e) return e.status();
    // The record to return to after the walk; 0 marks a cursor that was already at the end, where
    // the walk leaves it anyway.
    const std::int64_t satz = kontakte->eof() ? 0 : kontakte->recno();
    std::vector<anlagenfall> faelle;
    if (Status s = kontakte->top(); !s) return s;
    while (!kontakte->eof()) {
        anlagenkontakt k = kontaktvon(*kontakte);
        if (nimmtteil(k, auftrag)) faelle.push_back({std::move(k), {}});
        if (Status s = kontakte->skip(1); !s) return s;
    }
    if (satz > 0) {
        if (Status s = kontakte->goTo(satz); !s) return s;
    }
    // The stored positions of the running numbers that take part (a list may reach beyond von..bis).
    long long von = 0, bis = -1;
    // Without a contact the range stays 0 to -1, which holds no number. Contacts 12, 9 and 15 give
    // 9 to 15; the table's order need not follow the running numbers, hence the search for both
    // ends.
    if (!faelle.empty()) {
        von = bis = faelle.front().kontakt.lfdnr;
        for (const anlagenfall& f : faelle) {
            von = std::min(von, f.kontakt.lfdnr);
            bis = std::max(bis, f.kontakt.lfdnr);
        }
    }
    auto positionen = gespeichertepositionen(ws, von, bis);
    if (!positionen) return positionen.status();

    double rechnungsbetrag = 0;
    double betraege = 0;
    double auslagen = 0;
    for (anlagenfall& f : faelle) {
        // The range may also cover contacts that do not take part, so the positions are looked up
        // by running number and the surplus ones are ignored.
        auto it = positionen.value().find(f.kontakt.lfdnr);
        f.zeilen =
            it != positionen.value().end() ? positionsauswahl(it->second) : std::vector<positionszeile>{};
        // A contact without positions is reported, but its block is still printed.
        if (f.zeilen.empty()) fehlendepositionen(dialoge, f.kontakt.lfdnr);
        // The totals must exist before the block is printed, because rechnungsblock passes them to
        // the positions and to the sum line.
        const drucksummen s = druckrechnung(f.zeilen, druckart(f.kontakt), e->saetze, druckdaten(f.kontakt));
        rechnungsblock(aus, dialoge, f.kontakt, f.zeilen, s, auftrag, *e);
        // The contact's expenses are billed with it: its amount is what its block lists.
        rechnungsbetrag = s.ergebnis1 + s.wegegeld + s.auslagen;
        // The two sums are kept apart because the closing lines show them separately: betraege
        // without the expenses, then the expenses on a line of their own.
        betraege += s.ergebnis1 + s.wegegeld;
        auslagen += s.auslagen;
    }
    // Up to here rechnungsbetrag holds the amount of the contact printed last. With two contacts
    // of 100 and 50 and expenses of 5 on the second, it is 55 before this step and 155 after it,
    // while the sum line shows 150.
    if (auftrag.iv && auftrag.ivanzahl > 1) {
        aus.zeile(rechnungssummezeile(betraege), false);
        rechnungsbetrag = betraege + auslagen;
    }
    if (auslagen != 0) aus.zeile(auslagenzeile(auslagen), false);

    // back() on an empty vector would be undefined behaviour.
    if (!faelle.empty()) {
        // The working table ends holding the last contact's recalculated positions.
        if (Status st = letztepositionenablegen(ws, faelle.back(), e->saetze); !st) return st;
    }
    return rechnungsbetrag;
}

// Counts and lists the matching contacts in one walk. letztelfdnr and rdatei are overwritten at
// each match, so the table's order decides and not the highest number: visiting 15 and then 12
// gives the list "#15;#12;" and letztelfdnr "12".
Result<ivbereich> ivkontaktezaehlen(tables::Cursor& kontakte, long long von, long long bis) {
    ivbereich b;
    const std::int64_t satz = kontakte.eof() ? 0 : kontakte.recno();
    if (Status s = kontakte.top(); !s) return s;
    while (!kontakte.eof()) {
        const anlagenkontakt k = kontaktvon(kontakte);
        if (k.lfdnr >= von && k.lfdnr <= bis && ivkontakt(k)) {
            ++b.anzahl;
            b.liste += ivlisteneintrag(k.lfdnr);
            b.letztelfdnr = QString::number(k.lfdnr);
            b.rdatei = k.rdatei.trimmed();
        }
        if (Status s = kontakte.skip(1); !s) return s;
    }
    if (satz > 0) {
        if (Status s = kontakte.goTo(satz); !s) return s;
    }
    return b;
}

// An empty range is reported and refused, a single contact passes without a question, and from two
// contacts on the user has to answer Yes.
bool ivbereichbestaetigen(ui::Dialogs& dialoge, const ivbereich& b, long long von, long long bis) {
    if (b.anzahl == 0) {
        ui::Message m;
        m.text = QStringLiteral("Keine Patienten der IV im Bereich:\n%1 ... %2").arg(von).arg(bis);
        dialoge.messageBox(m);
        return false;
    }
    if (b.anzahl == 1) return true;
    ui::Message m;
    // arg() replaces each occurrence of the lowest marker, so the first call fills both places of
    // %1 and the second fills %2.
    m.text =
        QStringLiteral("Es gibt %1 Patienten der IV \nlfdNr.: %2\nEine Rechnung für %1 Patienten erstellen?")
            .arg(b.anzahl)
            .arg(b.liste);
    m.buttons = ui::Buttons::YesNo;
    return dialoge.messageBox(m) == ui::Answer::Yes;
}

rechnungsnummer ivrechnungsnummer(const QString& rdatei, const QDate& heute) {
    // the number under which the contact was last billed, when its file name is of that form
    if (auto n = nummer_aus_dateiname(rdatei)) return *n;
    // The preset begins with "000", which platzhalternummer recognises as a number still to be
    // set.
    return {QStringLiteral("000P1"), QString::number(heute.year())};
}

Result<ivrechnungsvorgabe> ivrechnungvorbereiten(tables::Cursor& kontakte, const ivbereich& b, long long von,
                                                 const QDate& heute) {
    // An invalid QDate becomes a default text::Date, so its year, month and day are never read.
    auto datum = [](const QDate& d) {
        return DTOC2000(d.isValid() ? text::Date{d.year(), d.month(), d.day()} : text::Date{},
                        text::Formats{});
    };
    ivrechnungsvorgabe v;
    // locate() moves the shared cursor, so its record is noted here and restored once the
    // contact's date has been read.
    const std::int64_t satz = kontakte.eof() ? 0 : kontakte.recno();
    auto gefunden = kontakte.locate("lfdnr = ?1", {tables::Value(von)});
    if (!gefunden) return gefunden.status();
    if (*gefunden) v.kontaktdatum = datum(zeitpunktvon(kontakte, "zeitpunkt").date());
    if (satz > 0) {
        if (Status s = kontakte.goTo(satz); !s) return s;
    }
    v.rechnungsdatum = datum(heute);
    v.zahlungsdatum = datum(heute.addDays(14));
    v.nummer = ivrechnungsnummer(b.rdatei, heute);
    v.txtlfdnr = b.letztelfdnr;
    return v;
}

ivempfang ivadressesetzen(const ivadresse& a) {
    ivempfang r;
    r.empfaenger.anrede = rechts(a.ivad1);
    r.empfaenger.vname = rechts(a.ivad2);
    r.empfaenger.fname = rechts(a.ivad3);
    r.empfaenger.strasse = rechts(a.ivad4);
    r.empfaenger.land = a.ivad5.trimmed();
    r.empfaenger.plz = a.ivad6.trimmed();
    r.empfaenger.ort = a.ivad7.trimmed();
    // The contact person's name: from the last blank of the text as typed, not of the padded field.
    const QString name = a.ivad3.trimmed();
    const qsizetype blank = name.lastIndexOf(QLatin1Char(' '));
    r.anredenamen = (blank >= 0 ? name.mid(blank) : name).left(40);
    return r;
}

Result<goaerechnung> rechnungstextbau::drucklfdnr_1goae(long long lfdnr, bool integriert) {
    // As the page-1 button passes it: the one contact as first and last, in a list of its own.
    text::RichTextBox box;
    rtfprotausgabe aus(box, rtfprotausgabe::art::rechnung);
    // The count of 1 keeps out what belongs to several contacts, the separating line and the
    // overall sum. The list matters only with integriert set; otherwise the range from lfdnr to
    // lfdnr selects the contact.
    rechnungsauftrag a{lfdnr, lfdnr, false, false, integriert, 1, ivlisteneintrag(lfdnr)};
    // The qualification is needed because the member function of the same name hides the free one.
    auto betrag = kalvera::drucklfdnr_1goae(ws_, dialoge_, aus, a);
    if (!betrag) return betrag.status();
    goaerechnung r;
    r.text = box.document().toRawText();
    // toRawText() separates paragraphs with U+2029, which has to become an ordinary line feed in
    // plain text.
    r.text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    r.betrag = *betrag;
    if (integriert) {
        auto e = einstellungenlesen(ws_);
        if (!e) return e.status();
        r.anredenamen = kalvera::ivadressesetzen(e->iv).anredenamen;
    }
    return r;
}

// The return type has no room for an error, so settings that cannot be read give an empty
// recipient.
rechnungsempfaenger rechnungstextbau::ivadressesetzen() {
    auto e = einstellungenlesen(ws_);
    return e ? kalvera::ivadressesetzen(e->iv).empfaenger : rechnungsempfaenger{};
}

}  // namespace kalvera
