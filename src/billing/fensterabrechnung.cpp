/*
 * Serves the contacts window from its workspace: looks up an insurer's multiplier, rewrites one
 * catalogue row, copies stored positions into the working table and writes the invoice annex into
 * a text box. Table writes follow one pattern: change, commit, and revert if either fails, with
 * the status handed back. The first two methods put the selected alias back when they return,
 * while fillpositionen leaves positionen selected.
 */
#include "billing/fensterabrechnung.h"

#include <chrono>

#include "billing/ebmkorrekturen.h"
#include "contacts/kkfaktor.h"
#include "billing/rechnungsanlage.h"
#include "contacts/arbeitspositionen.h"
#include "frame/context/globale.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"
#include "platform/text/richtextbox.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

// Selects the remembered alias again when it goes out of scope.
class auswahlmerken {
  public:
    explicit auswahlmerken(tables::Workspace& ws) : ws_(ws), alias_(ws.selectedAlias()) {}
    ~auswahlmerken() { proceedDespite(ws_.select(alias_), "an alias closed meanwhile leaves no selection"); }

  private:
    tables::Workspace& ws_;
    std::string alias_;
};

// The first catalogue row, in code order, whose code begins with `code`.
Result<bool> ebmzeile(tables::Cursor& ebm, const char* code) {
    if (ebm.order() != "cebmkey") {
        if (Status s = ebm.setOrder("cebmkey", false); !s) return s;
    }
    return ebm.seek(tables::Value(code), {tables::SeekMode::Prefix, false});
}

}  // namespace

// The number shown is 100 * lfdnr + 1, padded with blanks to ten places: lfdnr 1234 gives 123401.
void fehlendepositionen(ui::Dialogs& dialoge, long long lfdnr) {
    dialoge.waitWindow(QStringLiteral("Fehler fillpositionen lfdnr.xx   -->%1fehlt").arg(100 * lfdnr + 1, 10),
                       2000);
}

QString fensterabrechnung::kkassenfaktorbestimmung(tables::Workspace& ws, const QString& kkasse) {
    auswahlmerken merken(ws);
    QString faktor = kkfaktorstandard;
    const QString name = kkasse.trimmed();
    tables::Cursor* k = ws.cursor("kkassen");
    // No name or no open table gives the default factor without a message; a name that is not
    // found, or a failed search, gives it with one.
    if (name.isEmpty() || !k) return faktor;
    auto gefunden = k->locate("RTRIM(kasse) == ?1", {wert(name)});
    if (gefunden && *gefunden) return kkfaktortext(zahlvon(*k, "faktor"));
    ui::Message m;
    m.text = QStringLiteral(">%1< fehlt in KKassen-Datei").arg(name);
    m.title = QStringLiteral("KKFaktorfestlegung");
    g_.dialoge->messageBox(m);
    return faktor;
}

Status fensterabrechnung::ebmanpassung(tables::Workspace& ws) {
    auswahlmerken merken(ws);
    tables::Cursor* ebm = ws.cursor("ebm");
    if (!ebm) return Status::ok();
    // Rewriting the code takes the row out of this prefix search, so a repeated call does not
    // change it again.
    auto gefunden = ebmzeile(*ebm, "01206");
    if (!gefunden) return gefunden.status();
    if (!*gefunden) return Status::ok();
    Status s = ebm->replace({{"cebmkey", tables::Value("01207")}, {"leistung", wert(ebm01207leistung)}});
    if (s) s = ebm->commit();
    if (!s) ebm->revert();
    return s;
}

Status fensterabrechnung::fillpositionen(tables::Workspace& ws, long long lfdnr) {
    tables::Cursor* positionen = ws.cursor("positionen");
    tables::Cursor* lfdposit = ws.cursor("lfdposit");
    if (!positionen || !lfdposit) return Status::fail(err::AliasNotFound, "positionen/lfdposit");
    arbeitspositionen arbeit(*positionen);
    // Emptied before the search, so that a number without stored positions does not leave those of
    // an earlier contact in the table.
    if (Status s = arbeit.leeren(); !s) return s;
    if (Status s = ws.select("positionen"); !s) return s;
    if (Status s = lfdposit->setOrder("lfdnr_pos", false); !s) return s;
    auto gefunden = lfdposit->locate("lfdnr = ?1", {tables::Value(lfdnr)});
    if (!gefunden) return gefunden.status();
    if (!*gefunden) {
        fehlendepositionen(*g_.dialoge, lfdnr);
        return Status::ok();
    }
    std::vector<positionszeile> gespeichert;
    // Relies on the lfdnr_pos order keeping the rows of one number together: the loop ends at the
    // first other number.
    while (!lfdposit->eof() && ganzzahlvon(*lfdposit, "lfdnr") == lfdnr) {
        gespeichert.push_back(zeilevon(*lfdposit));
        if (Status s = lfdposit->skip(1); !s) return s;
    }
    Status s;
    // The rows are gathered before any is written, because positionsauswahl chooses from the whole
    // set.
    for (const positionszeile& z : positionsauswahl(gespeichert)) {
        s = positionen->appendBlank();
        if (s) s = positionen->replace(feldwerte(z));
        if (!s) break;
    }
    if (s) s = positionen->commit();
    if (!s) positionen->revert();
    return s;
}

Result<QString> fensterabrechnung::rechnungsanlage(tables::Workspace& ws, text::RichTextBox& rtfprot,
                                                   const anlagenwahl& wahl) {
    rtfprot.clear();
    rtfprotausgabe aus(rtfprot, rtfprotausgabe::art::anlage);
    // The steady clock keeps a change of the system time out of the measured duration.
    const auto anfang = std::chrono::steady_clock::now();
    auto s = drucklfdnr(ws, *g_.dialoge, aus, {wahl.lfdvon, wahl.lfdbis, wahl.nachzeit, wahl.goaeausblenden});
    const std::chrono::duration<double> dauer = std::chrono::steady_clock::now() - anfang;
    if (!s) return s.status();
    return zeitbedarftext(dauer.count(), wahl.nachzeit);
}

}  // namespace kalvera
