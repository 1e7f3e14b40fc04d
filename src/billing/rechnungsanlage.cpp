/*
 * Builds the invoice annex for a range of running numbers and writes it line by line to a sink.
 * drucklfdnr drives it: settings, contacts and stored positions are loaded first, anlageschreiben
 * then works on this loaded data alone, and the working table is filled only at the end. For each
 * contact the rows are reduced to one per position number, recalculated by druckrechnung and
 * printed by anlagenblock, which also adds to the sums of the whole annex. The same selection and
 * calculation run again for the last contact, this time through the working table, so that table
 * and printed block rest on the same rules.
 */
#include "billing/rechnungsanlage.h"

#include "billing/fensterabrechnung.h"
#include "billing/rtfprot.h"
#include "contacts/arbeitspositionen.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

void rtfprotausgabe::zeile(const QString& text, bool fett) {
    // The kind of text matters for whole lines only; stueck writes its pieces the same way for
    // both kinds.
    if (art_ == art::anlage) {
        appe_line_rtfprot(box_, text, fett);
    } else {
        appe_line_rtfprot1g(box_, text, fett);
    }
}

void rtfprotausgabe::stueck(const QString& text, bool fett, bool unterstrichen, bool zeilenende) {
    appe_string_rtfprot(box_, text, fett, false, unterstrichen, zeilenende);
}

Result<abrechnungseinstellungen> einstellungenlesen(tables::Workspace& ws) {
    tables::Cursor* p = ws.cursor("parameter");
    if (!p) return Status::fail(err::AliasNotFound, "parameter");
    // A cursor standing past the end is moved to the first record; otherwise the settings come
    // from the record it stands on.
    if (p->eof()) {
        if (Status s = p->top(); !s) return s;
    }
    abrechnungseinstellungen e;
    wegegeldsaetze& w = e.saetze;
    w.wg2tag = zahlvon(*p, "wg2tag");
    w.wg2nacht = zahlvon(*p, "wg2nacht");
    w.wg25tag = zahlvon(*p, "wg25tag");
    w.wg25nacht = zahlvon(*p, "wg25nacht");
    w.wg510tag = zahlvon(*p, "wg510tag");
    w.wg510nacht = zahlvon(*p, "wg510nacht");
    w.wg1025tag = zahlvon(*p, "wg1025tag");
    w.wg1025nach = zahlvon(*p, "wg1025nach");
    w.wg26 = zahlvon(*p, "wg26");
    w.abw_bis8 = zahlvon(*p, "abw_bis8");
    // The padded field as stored: the salutation takes its name from the trimmed text.
    auto roh = [&](const char* f) { return QString::fromStdString(feld(*p, f).asText()); };
    e.iv = {roh("ivad1"), roh("ivad2"), roh("ivad3"), roh("ivad4"), roh("ivad5"), roh("ivad6"), roh("ivad7")};
    return e;
}

// Takes a copy of the row without moving the cursor, so the result stays usable while the caller
// skips on through the table.
anlagenkontakt kontaktvon(const tables::Cursor& c) {
    anlagenkontakt k;
    k.satznr = c.recno();
    k.lfdnr = ganzzahlvon(c, "lfdnr");
    k.zeitpunkt = zeitpunktvon(c, "zeitpunkt");
    k.abart = textvon(c, "abart");
    k.kasse = textvon(c, "kasse");
    k.kkasse = textvon(c, "kkasse");
    k.versnr = textvon(c, "versnr");
    k.telefon = textvon(c, "telefon");
    k.namen = textvon(c, "namen");
    k.vornamen = textvon(c, "vornamen");
    k.gebdat = datumvon(c, "gebdat");
    k.plz = ganzzahlvon(c, "plz");
    k.ort = textvon(c, "ort");
    k.strasse = textvon(c, "strasse");
    k.hausnr = textvon(c, "hausnr");
    k.km_haus = zahlvon(c, "km_haus");
    k.patienten = static_cast<int>(ganzzahlvon(c, "patienten"));
    k.weit_arzt = textvon(c, "weit_arzt");
    k.vert_arzt = textvon(c, "vert_arzt");
    k.nf_gebuehr = zahlvon(c, "nf_gebuehr");
    k.nf_grund = textvon(c, "nf_grund");
    k.jahr = static_cast<int>(ganzzahlvon(c, "jahr"));
    k.diagnose = textvon(c, "diagnose");
    k.rdatei = textvon(c, "rdatei");
    return k;
}

std::vector<positionszeile> positionsauswahl(const std::vector<positionszeile>& gespeichert) {
    std::vector<positionszeile> r;
    // Starting at 0 drops leading rows numbered 0. Each row is compared only with the one kept
    // last, so equal numbers must stand next to each other: 0, 1, 1, 2 gives 1, 2, but 1, 2, 1
    // would keep all three. A list already reduced passes through unchanged.
    int letzte = 0;
    for (const positionszeile& z : gespeichert) {
        if (z.pos == letzte) continue;
        r.push_back(z);
        letzte = z.pos;
    }
    return r;
}

Result<std::map<long long, std::vector<positionszeile>>> gespeichertepositionen(tables::Workspace& ws,
                                                                                long long von,
                                                                                long long bis) {
    std::map<long long, std::vector<positionszeile>> r;
    // An empty range answers an empty map before the table is even looked up.
    if (von > bis) return r;
    tables::Cursor* c = ws.cursor("lfdposit");
    if (!c) return Status::fail(err::AliasNotFound, "lfdposit");
    // The rows must come by running number and then position: the early end of the loop below and
    // the duplicate test in positionsauswahl both depend on it. The table keeps this order
    // afterwards.
    if (c->order() != "lfdnr_pos") {
        if (Status s = c->setOrder("lfdnr_pos", false); !s) return s;
    }
    // The key begins with the running number right-aligned in eight characters.
    const std::string schluessel = QString::number(std::max(0LL, von)).rightJustified(8).toStdString();
    // Starts the reading near the first wanted row instead of at the top; for von = 42 the key is
    // six blanks and "42". Only a failure of the seek itself ends the call, since the tests in the
    // loop decide which rows belong to the range.
    auto gefunden = c->seek(tables::Value(schluessel), {tables::SeekMode::Prefix, true});
    if (!gefunden) return gefunden.status();
    while (!c->eof()) {
        positionszeile z = zeilevon(*c);
        // With ascending numbers the first one above bis means no further row can belong to the
        // range.
        if (z.lfdnr > bis) break;
        if (z.lfdnr >= von) r[z.lfdnr].push_back(std::move(z));
        if (Status s = c->skip(1); !s) return s;
    }
    return r;
}

// Reads the working rows into memory, lets druckrechnung change them there and writes them back.
// The table must already hold the rows of contact k, because nothing here compares the two.
Result<drucksummen> positionenneuberechnen_druck(tables::Workspace& ws, int art, const anlagenkontakt& k,
                                                 const wegegeldsaetze& saetze) {
    tables::Cursor* c = ws.cursor("positionen");
    if (!c) return Status::fail(err::AliasNotFound, "positionen");
    arbeitspositionen arbeit(*c);
    auto zeilen = arbeit.zeilen();
    if (!zeilen) return zeilen.status();
    std::vector<positionszeile> z = std::move(zeilen).value();
    const drucksummen d = druckrechnung(z, art, saetze, druckdaten(k));
    // For any other art the changed rows are dropped with the local vector and the table keeps its
    // old values.
    if (art == 2 || art == 3) {
        if (Status s = arbeit.schreiben(z); !s) return s;
    }
    return d;
}

void leerzeichenfehlt(ui::Dialogs& dialoge, const positionszeile& z) {
    ui::Message m;
    m.text = positionstext(z.postext);
    m.title = QStringLiteral("Leerzeichen nicht gefunden!");
    dialoge.messageBox(m);
}

void positionsblock(anlagenausgabe& aus, ui::Dialogs& dialoge, const anlagenkontakt& k,
                    const std::vector<positionszeile>& zeilen, const drucksummen& summen,
                    const abrechnungseinstellungen& e, bool textzeilen) {
    // The contact's schedule decides first: a GOÄ row takes the GOÄ layout whatever its key. For
    // EBM, a key beginning with five points marks free text, which gets its own bold line only
    // when textzeilen is set.
    for (const positionszeile& z : zeilen) {
        if (!k.ebm()) {
            for (const QString& l : goaezeilen(z)) aus.zeile(l, false);
        } else if (textzeilen && z.ckey.startsWith(QStringLiteral("....."))) {
            aus.zeile(ebmtextzeile(z), true);
        } else {
            // The message is only a notice; the row's lines are written all the same.
            if (ebmohneleerzeichen(z)) leerzeichenfehlt(dialoge, z);
            for (const QString& l : ebmzeilen(z)) aus.zeile(l, false);
        }
    }
    // The travel fee follows all positions and appears only with a distance above 0, so a GOÄ
    // contact with km_haus 0 gets no such line.
    if (!k.ebm() && k.km_haus > 0)
        aus.zeile(wegegeldzeile(k, summen.wegegeld, e.saetze.wg26, e.saetze.abw_bis8), false);
}

// The rows and summen must come from the same druckrechnung run: the lines print the rows, the
// total line prints summen, and nothing is recalculated here.
void anlagenblock(anlagenausgabe& aus, ui::Dialogs& dialoge, int zaehler, const anlagenkontakt& k,
                  const std::vector<positionszeile>& zeilen, const drucksummen& summen,
                  const abrechnungseinstellungen& e, anlagensummen& gesamt) {
    aus.zeile(kopfzeile(zaehler, k), true);
    aus.zeile(adresszeile(k), false);
    aus.zeile(besuchszeile(k), false);
    // This line is made of pieces with their own bold and underline settings, so the zeilenende of
    // a piece, not the call, ends the line.
    for (const zeilenstueck& s : kassenzeile(k)) aus.stueck(s.text, s.fett, s.unterstrichen, s.zeilenende);
    aus.zeile(QStringLiteral(" "), false);
    if (ivkontakt(k)) {
        for (const QString& l : ivzeilen(e.iv)) aus.zeile(l, true);
    }
    if (!k.diagnose.isEmpty()) {
        for (const QString& l : diagnosezeilen(k.diagnose)) aus.zeile(l, false);
    }
    aus.zeile(QStringLiteral(" "), false);
    if (!k.ebm()) aus.zeile(goaekopf(), true);
    positionsblock(aus, dialoge, k, zeilen, summen, e, true);
    aus.zeile(summenzeile(k, summen), true);
    aus.zeile(QStringLiteral("*"), false);
    // The number is set, not added, so blocks must be written with rising numbers starting at 1
    // for the count to be right.
    gesamt.bloecke = zaehler;
    if (k.ebm()) gesamt.punkte += summen.punkte;
    // Result and travel fee go into one sum: 40.00 and 5.00 raise betraege by 45.00. Expenses and
    // nf_gebuehr are kept in sums of their own, and points are added for EBM contacts only.
    gesamt.betraege += summen.ergebnis1 + summen.wegegeld;
    gesamt.auslagen += summen.auslagen;
    gesamt.nfg += k.nf_gebuehr;
}

namespace {

QString fortschrittstext(const anlagenkontakt& k, bool nachzeit) {
    if (nachzeit) return QStringLiteral("Zeitpunkt: ") + k.zeitpunkt.toString(QStringLiteral("dd.MM HH:mm"));
    // Padding to ten places keeps the text equally long while the numbers grow.
    return QStringLiteral("lfdNr.: %1").arg(k.lfdnr, 10);
}

// The contacts of the range in the table's order (switched to time order when asked).
Result<std::vector<anlagenfall>> kontakteimbereich(tables::Cursor& kontakte, const anlagenauftrag& a) {
    std::vector<anlagenfall> r;
    if (Status s = kontakte.top(); !s) return s;
    // The whole table is read, because in its current order a number above bis may be followed by
    // one inside the range. Both limits belong to the range.
    while (!kontakte.eof()) {
        const long long lfdnr = ganzzahlvon(kontakte, "lfdnr");
        if (lfdnr >= a.von && lfdnr <= a.bis &&
            !(a.goaeausblenden && textvon(kontakte, "abart") == QStringLiteral("G"))) {
            // The position list starts empty; drucklfdnr fills it once the stored positions are
            // loaded.
            r.push_back({kontaktvon(kontakte), {}});
        }
        if (Status s = kontakte.skip(1); !s) return s;
    }
    return r;
}

}  // namespace

// Changes faelle: afterwards each entry holds the reduced and recalculated rows, no longer the
// loaded ones. Without contacts only the closing lines are written.
anlagensummen anlageschreiben(anlagenausgabe& aus, ui::Dialogs& dialoge, std::vector<anlagenfall>& faelle,
                              const abrechnungseinstellungen& e, bool nachzeit) {
    anlagensummen gesamt;
    int zaehler = 0;
    for (anlagenfall& f : faelle) {
        dialoge.showWaitWindow(fortschrittstext(f.kontakt, nachzeit));
        f.zeilen = positionsauswahl(f.zeilen);
        // A contact without positions is reported but still gets its block and its number.
        if (f.zeilen.empty()) fehlendepositionen(dialoge, f.kontakt.lfdnr);
        // Must run before the block is written, since it puts the recalculated values into the
        // rows to be printed.
        const drucksummen s = druckrechnung(f.zeilen, druckart(f.kontakt), e.saetze, druckdaten(f.kontakt));
        anlagenblock(aus, dialoge, ++zaehler, f.kontakt, f.zeilen, s, e, gesamt);
    }
    for (const QString& l : schlusszeilen(gesamt)) aus.zeile(l, false);
    return gesamt;
}

Status letztepositionenablegen(tables::Workspace& ws, const anlagenfall& letzter,
                               const wegegeldsaetze& saetze) {
    tables::Cursor* c = ws.cursor("positionen");
    if (!c) return Status::fail(err::AliasNotFound, "positionen");
    arbeitspositionen arbeit(*c);
    // Emptied first, so that no rows of an earlier contact enter the recalculation.
    if (Status s = arbeit.leeren(); !s) return s;
    for (const positionszeile& z : positionsauswahl(letzter.zeilen)) {
        if (Status s = arbeit.anfuegen(z); !s) return s;
    }
    // The rows were appended as loaded, so this run puts the calculated values into the table.
    // Only its status is passed on; the totals are not needed here.
    auto d = positionenneuberechnen_druck(ws, druckart(letzter.kontakt), letzter.kontakt, saetze);
    return d ? Status::ok() : d.status();
}

Result<anlagensummen> drucklfdnr(tables::Workspace& ws, ui::Dialogs& dialoge, anlagenausgabe& aus,
                                 const anlagenauftrag& auftrag) {
    tables::Cursor* kontakte = ws.cursor("kontakte");
    if (!kontakte) return Status::fail(err::AliasNotFound, "kontakte");
    auto e = einstellungenlesen(ws);
    if (!e) return e.status();
    const std::string ordnung = kontakte->order();
    // 0 stands for a cursor past the end; the row is then not restored later.
    const std::int64_t satz = kontakte->eof() ? 0 : kontakte->recno();
    if (auftrag.nachzeit) {
        dialoge.showWaitWindow(
            auftrag.goaeausblenden
                ? QStringLiteral(" EBM-Kontakte werden nach dem Zeitpunkt sortiert!")
                : QString::fromUtf8(" EBM- & GOÄ-Kontakte werden nach dem Zeitpunkt sortiert!"));
        // Switched before the contacts are read, because blocks are numbered and printed in
        // reading order.
        if (Status s = kontakte->setOrder("zeitpunkt", false); !s) return s;
    }
    auto faelle = kontakteimbereich(*kontakte, auftrag);
    if (!faelle) return faelle.status();
    auto positionen = gespeichertepositionen(ws, auftrag.von, auftrag.bis);
    if (!positionen) return positionen.status();
    for (anlagenfall& f : faelle.value()) {
        // The rows are copied, not moved: the map must keep them as loaded for the last contact
        // below. A contact not found in the map keeps its empty list.
        auto it = positionen.value().find(f.kontakt.lfdnr);
        if (it != positionen.value().end()) f.zeilen = it->second;
    }
    const anlagensummen summen = anlageschreiben(aus, dialoge, faelle.value(), *e, auftrag.nachzeit);
    dialoge.clearWaitWindow();
    // Reading the contacts left the cursor at the end, so it goes back to the row it stood on
    // before.
    if (satz > 0) {
        if (Status s = kontakte->goTo(satz); !s) return s;
    }
    if (faelle.value().empty()) {
        // Nothing was printed: the tables stay as they were.
        if (kontakte->order() != ordnung) {
            if (Status s = kontakte->setOrder(ordnung); !s) return s;
        }
        return summen;
    }
    // The working table ends as the per-contact loading and recalculation leave it: the last contact's rows.
    anlagenfall letzter = faelle.value().back();
    auto it = positionen.value().find(letzter.kontakt.lfdnr);
    // The entry's rows were changed while printing, so the loaded ones are taken from the map
    // again and the recalculation starts from stored values.
    letzter.zeilen = it != positionen.value().end() ? it->second : std::vector<positionszeile>{};
    if (Status s = letztepositionenablegen(ws, letzter, e->saetze); !s) return s;
    return summen;
}

QString zeitbedarftext(double sekunden, bool sortiert) {
    return spalte(sekunden, 4, 1) + (sortiert ? QString::fromUtf8(" Sekunden für Auswertung mit Sortierung")
                                              : QString::fromUtf8(" Sekunden für Aufbereitung"));
}

}  // namespace kalvera
