/*
 * Reads, searches and edits the insurer rows through one shared cursor, in whatever order that
 * cursor has. Reads put the record pointer back, while a take-over or change leaves it on the row
 * it worked on or moved to. Each change first passes aenderungerlaubt, then positions or appends,
 * writes and commits; a failed write or commit is reverted. Row numbers from outside go through
 * aufsatz before the row is used.
 */
#include "contacts/kkassenliste.h"

#include "contacts/kkfaktor.h"
#include "contacts/positionsrechnung.h"
#include "frame/services/tabellenwerte.h"
#include "frame/texts/texte.h"
#include "platform/tables/cursor.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

std::optional<int> kkloc(const std::vector<kkassenzeile>& zeilen, const QString& name) {
    const QString n = rtrim(name);
    // Besides rejecting blank names, this guarantees that n has a first character for the at(0)
    // below.
    if (n.trimmed().isEmpty()) return std::nullopt;
    // Two separate passes let an exact name further down win over an earlier row that merely
    // shares the initial. For "Beta" in the list "Berta", "Beta" the result is 1; for "Bodo" it is
    // 0.
    for (size_t i = 0; i < zeilen.size(); ++i)
        if (rtrim(zeilen[i].kasse) == n) return static_cast<int>(i);
    const QChar anfang = n.at(0).toUpper();
    for (size_t i = 0; i < zeilen.size(); ++i)
        if (!zeilen[i].kasse.isEmpty() && zeilen[i].kasse.at(0).toUpper() == anfang)
            return static_cast<int>(i);
    return std::nullopt;
}

kkassenliste::kkassenliste(tables::Cursor& kkassen, ui::Dialogs& dialoge, std::function<bool()> darfaendern)
    : c_(kkassen), dialoge_(dialoge), darfaendern_(std::move(darfaendern)) {}

Result<std::vector<kkassenzeile>> kkassenliste::zeilen() const {
    // At end of file there is no row to return to, so 0 marks that nothing is restored.
    const std::int64_t merken = c_.eof() ? 0 : c_.recno();
    std::vector<kkassenzeile> z;
    Status s = c_.top();
    while (s && !c_.eof()) {
        z.push_back({c_.recno(), textvon(c_, "kasse"), zahlvon(c_, "faktor")});
        s = c_.skip(1);
    }
    if (merken > 0) (void)c_.goTo(merken);
    if (!s) return s;
    return z;
}

bool kkassenliste::vorhanden(const QString& name) const {
    const auto z = zeilen();
    // A failed read counts as not found here, so false does not prove that the name is free.
    if (!z) return false;
    const QString n = rtrim(name);
    for (const auto& k : *z)
        if (rtrim(k.kasse) == n) return true;
    return false;
}

Status kkassenliste::aufsatz(std::int64_t satznr) const {
    if (satznr <= 0) return Status::fail(err::RecordOutOfRange, "kein Satz");
    if (Status s = c_.goTo(satznr); !s) return s;
    // Reaching a record by number is not enough: a row marked deleted is refused like a missing
    // one.
    if (c_.eof() || c_.deleted()) return Status::fail(err::RecordOutOfRange, "kein Satz");
    return Status::ok();
}

std::optional<kkassenwahl> kkassenliste::uebernahme(std::int64_t satznr) {
    if (!aufsatz(satznr)) {
        dialoge_.waitWindow(QStringLiteral("Abbruch KKassenuebernahme!"), 1000);
        return std::nullopt;
    }
    return kkassenwahl{textvon(c_, "kasse"), kkfaktortext(zahlvon(c_, "faktor"))};
}

bool kkassenliste::aenderungerlaubt() const {
    if (darfaendern_ && darfaendern_()) return true;
    ui::Message m;
    m.text = QStringLiteral("Die Kassenfaktoren darf nur ein Nutzer mit Verwaltungsrecht ändern!");
    m.title = QStringLiteral("KKassen");
    m.icon = ui::Icon::Exclamation;
    m.explains = true;
    dialoge_.messageBox(m);
    return false;
}

Result<std::int64_t> kkassenliste::neu() {
    if (!aenderungerlaubt()) return std::int64_t{0};
    Status s = c_.appendBlank();
    // Each step runs if the one before succeeded, so one check at the end covers append, fill and
    // commit.
    if (s) s = c_.replace({{"kasse", wert(QStringLiteral("?"))}, {"faktor", tables::Value(standardfaktor)}});
    if (s) s = c_.commit();
    if (!s) {
        c_.revert();
        return s;
    }
    const std::int64_t nr = c_.recno();
    ui::Message m;
    m.text = QStringLiteral("%1. Satz mit ?").arg(nr, 10);
    dialoge_.messageBox(m);
    return nr;
}

Status kkassenliste::korrigieren(std::int64_t satznr, const QString& kasse, double faktor) {
    // The right is checked before the cursor moves, so a refusal leaves the record pointer where
    // it was.
    if (!aenderungerlaubt()) return Status::fail(err::NotPermitted, "kein Verwaltungsrecht");
    if (Status s = aufsatz(satznr); !s) return s;
    Status s = c_.replace({{"kasse", wert(kasse.trimmed())}, {"faktor", tables::Value(faktor)}});
    if (s) s = c_.commit();
    if (!s) c_.revert();
    return s;
}

// False covers a missing right, a record that cannot be used and any answer but Yes; an error
// status is kept for failures while reading or deleting.
Result<bool> kkassenliste::loeschen(std::int64_t satznr) {
    if (!aenderungerlaubt()) return false;
    if (Status s = aufsatz(satznr); !s) return false;
    const QString name = rtrim(textvon(c_, "kasse"));
    ui::Message frage;
    frage.text = name + QStringLiteral(" löschen?");
    frage.buttons = ui::Buttons::YesNo;
    frage.icon = ui::Icon::Question;
    if (dialoge_.messageBox(frage) != ui::Answer::Yes) return false;
    ui::Message m;
    m.text = name + QStringLiteral("wird gelöscht");
    m.timeoutMs = 2;
    dialoge_.messageBox(m);
    // The list is read in full before the first deletion, so marking rows cannot disturb the walk.
    // The name was taken earlier, from the row chosen by number.
    auto z = zeilen();
    if (!z) return z.status();
    Status s;
    for (const auto& k : *z) {
        // Comparison is case-sensitive and ignores trailing blanks: choosing one of two rows
        // "Beta" deletes both, while "BETA" stays.
        if (rtrim(k.kasse) != name) continue;
        s = c_.goTo(k.satznr);
        if (s) s = c_.deleteRecord();
        if (!s) break;
    }
    if (s) s = c_.commit();
    if (!s) {
        c_.revert();
        return s;
    }
    return true;
}

}  // namespace kalvera
