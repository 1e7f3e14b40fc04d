/*
 * Turns invoice data into a document: word_pv_erstellen picks and copies the template,
 * word_pv_ersetzen fills the copy and word_pv_bearbeiten opens it. The three share the path in
 * ausgdnword_, which the first step sets, so they must be called in this order on the same object.
 * The free functions supply the values by fixed rules for names, postcode and placeholders;
 * platzhalter_fuellen fills any existing document without this object.
 */
#include "billing/rechnungsdokument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "billing/anlagenzeilen.h"
#include "billing/rechnungsnummer.h"
#include "frame/services/dateien.h"
#include "platform/docs/odtdocument.h"
#include "platform/docs/odtpackage.h"
#include "platform/docs/office.h"
#include "platform/text/germanformat.h"

namespace kalvera {

namespace {

std::string u8(const QString& s) { return s.toStdString(); }

Status vorlagefehlt(const QString& vorlage) {
    return Status::fail(
        err::FileNotFound,
        u8(QStringLiteral("Die Vorlage %1 fehlt im Programmordner").arg(QFileInfo(vorlage).fileName())));
}

}  // namespace

namenszeilen namensregel(const rechnungsempfaenger& e) {
    const QString anredeteil = e.anrede.trimmed() + QStringLiteral(" ") + e.titel.trimmed();
    const QString vname = e.vname.trimmed(), fname = e.fname.trimmed();
    // The blank between the names is not counted: 15 and 17 characters make 32 and share a line,
    // 16 and 17 make 33 and are split. In the short form the first address line stays empty and
    // the salutation moves to the second.
    if (vname.size() + fname.size() < 33) return {QString(), anredeteil, vname + QStringLiteral(" ") + fname};
    return {anredeteil, vname, fname};
}

QString plz5(const QString& plz) {
    const QString p = plz.trimmed();
    // "1067" becomes "01067" and an empty postcode "00000"; longer ones are not cut.
    return p.size() < 5 ? p.rightJustified(5, u'0') : p;
}

std::vector<std::pair<QString, QString>> rechnungsplatzhalter(const rechnungsdaten& d) {
    const namenszeilen n = namensregel(d.empfaenger);
    const QString titel = d.empfaenger.titel.trimmed();
    // in full however large: a collective invoice can pass 10 000 euro
    const QString betrag = spalte(d.rechnungsbetrag, 0, 2);
    // The closing bracket is part of each placeholder and keeps <anrede> from matching the start
    // of <anredenamen>.
    return {
        {QStringLiteral("<rechnr>"), d.rn1.trimmed() + QStringLiteral("/") + d.rn2.trimmed()},
        {QStringLiteral("<datum>"), d.rechnungsdatum.trimmed()},
        {QStringLiteral("<anrede>"), n.anrede},
        {QStringLiteral("<name1>"), n.name1},
        {QStringLiteral("<name2>"), n.name2},
        {QStringLiteral("<strasse>"), d.empfaenger.strasse.trimmed()},
        {QStringLiteral("<plz>"), plz5(d.empfaenger.plz)},
        {QStringLiteral("<ort>"), d.empfaenger.ort.trimmed()},
        {QStringLiteral("<anredenamen>"),
         titel.isEmpty() ? d.anredenamen : titel + QStringLiteral(" ") + d.anredenamen},
        {QStringLiteral("<leisttag>"), d.kontaktdatum.trimmed()},
        {QStringLiteral("<rechnungswert>"), betrag + QStringLiteral(" Euro")},
    };
}

QString rechnungsdokument::rechnungsordner() const {
    return QDir(programmordner_).filePath(QStringLiteral("rechnungen"));
}

Status rechnungsdokument::word_pv_erstellen(const rechnungsdaten& d) {
    // Checked before the number becomes part of a file name.
    if (Status s = rechnungsnummer_pruefen(d.rn1, d.rn2); !s) return s;
    // an invoice written earlier is found whatever the case of its name
    ausgdnword_ = dateiImOrdner(rechnungsordner(), rechnungsdateiname(d.rn1, d.rn2));
    // The salutation is compared untrimmed, so a leading blank would select the ordinary template.
    // word_pv_ersetzen makes the same test and must agree with this choice.
    const bool iv = d.empfaenger.anrede.startsWith(kIvGruppe);
    ausgdnvorlage_ = QDir(programmordner_).filePath(iv ? kIvVorlage : kRechnungsvorlage);
    if (!QFileInfo::exists(ausgdnvorlage_)) return vorlagefehlt(ausgdnvorlage_);
    // The folder has to exist before the copy, as it may not on the first invoice.
    QDir().mkpath(rechnungsordner());
    return docs::copyExclusive(u8(ausgdnvorlage_), u8(ausgdnword_));
}

// Unlike word_pv_ersetzen, a failure here leaves the document in place.
Status platzhalter_fuellen(const QString& dokument, const std::vector<std::pair<QString, QString>>& werte,
                           const QString& fett) {
    auto doc = docs::OdtDocument::open(u8(dokument));
    if (!doc) return doc.status();
    for (const auto& [platzhalter, wert] : werte)
        doc.value().replaceAll(u8(platzhalter), u8(wert), platzhalter == fett);
    return doc.value().save();
}

Status rechnungsdokument::word_pv_ersetzen(const rechnungsdaten& d) {
    // Returns before anything is opened, so the removal at the end concerns only a document that
    // was there.
    if (ausgdnword_.isEmpty() || !QFileInfo::exists(ausgdnword_))
        return Status::fail(err::FileNotFound, "Das Rechnungsdokument wurde nicht erstellt");
    Status s;
    {
        // The inner block ends the life of the opened document before the file may be removed
        // below.
        auto doc = docs::OdtDocument::open(u8(ausgdnword_));
        if (!doc) {
            s = doc.status();
        } else {
            docs::OdtDocument& o = doc.value();
            if (d.empfaenger.anrede.startsWith(kIvGruppe)) o.removeShapes(u8(kIvHinweisform));
            for (const auto& [platzhalter, wert] : rechnungsplatzhalter(d))
                o.replaceAll(u8(platzhalter), u8(wert), platzhalter == QStringLiteral("<rechnungswert>"));
            // Inserted after the placeholders are replaced, so text in the invoice body that looks
            // like a placeholder stays as written.
            s = o.insertAtBookmark(u8(kTextmarke), u8(QStringLiteral("\n") + d.rechnungstext));
            // Saved only after the text went in; without the bookmark step succeeding, nothing is
            // written and the copy is removed.
            if (s) s = o.save();
        }
    }
    // A document that could not be filled does not stay under the number.
    if (!s) QFile::remove(ausgdnword_);
    return s;
}

Result<int> rechnungsdokument::word_pv_bearbeiten(docs::Editor& editor) const {
    // Tested first to give the user a clear message; the finished document stays in the folder
    // either way.
    if (!editor.available())
        return Result<int>::fail(
            err::FileNotFound,
            "LibreOffice Writer ist nicht installiert: das Dokument kann nicht bearbeitet werden");
    return editor.open(u8(ausgdnword_));
}

}  // namespace kalvera
