/*
 * Builds three ODT templates as OpenDocument XML text and writes them into a folder. rechnung and
 * brief put their paragraphs together with absatz and set them between kKopf and kFuss, which open
 * and close the document. demovorlagen_schreiben then stores each text as the content.xml of a
 * package. The placeholder names in the text are the link to the code that fills the templates, so
 * they have to change on both sides together.
 */
#include "billing/demovorlagen.h"

#include <QDir>
#include <QFileInfo>
#include <string>

#include "platform/docs/odtpackage.h"

namespace kalvera {

namespace {

// Ends with office:text still open, so body paragraphs can follow directly and kFuss must come
// after them. P1 is small and right-aligned, P2 the body text, P3 the bold heading with space
// above, and fr1 the bordered frame. A new style name used in absatz has to be defined here.
const char* kKopf =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.3\">"
    "<office:font-face-decls><style:font-face style:name=\"Liberation Sans\" svg:font-family=\"'Liberation "
    "Sans'\" "
    "style:font-family-generic=\"swiss\" style:font-pitch=\"variable\"/></office:font-face-decls>"
    "<office:automatic-styles>"
    "<style:style style:name=\"P1\" style:family=\"paragraph\"><style:paragraph-properties "
    "fo:text-align=\"end\"/>"
    "<style:text-properties style:font-name=\"Liberation Sans\" fo:font-size=\"9pt\"/></style:style>"
    "<style:style style:name=\"P2\" style:family=\"paragraph\"><style:text-properties "
    "style:font-name=\"Liberation Sans\" fo:font-size=\"11pt\"/></style:style>"
    "<style:style style:name=\"P3\" style:family=\"paragraph\"><style:paragraph-properties "
    "fo:margin-top=\"0.6cm\"/>"
    "<style:text-properties style:font-name=\"Liberation Sans\" fo:font-size=\"13pt\" "
    "fo:font-weight=\"bold\"/>"
    "</style:style>"
    "<style:style style:name=\"fr1\" style:family=\"graphic\"><style:graphic-properties fo:border=\"0.5pt "
    "solid #000000\" "
    "fo:padding=\"0.1cm\"/></style:style>"
    "</office:automatic-styles><office:body><office:text>";

// Closes the three elements that kKopf leaves open, innermost first.
const char* kFuss = "</office:text></office:body></office:document-content>";

// The text goes into the XML unchanged, so callers must pass it already escaped. That is why the
// placeholders are written with entities: a bare angle bracket would be read as a tag.
std::string absatz(const std::string& stil, const std::string& text) {
    return "<text:p text:style-name=\"" + stil + "\">" + text + "</text:p>";
}

std::string praxiskopf() {
    return absatz("P1", "Demo-Praxis Bereitschaftsdienst · Musterweg 1 · 79100 Freiburg") +
           absatz("P1", "Telefon 0761 000000 · Demo-Bank IBAN DE00 0000 0000 0000 0000 00");
}

// Postcode and place share one paragraph, so five paragraphs carry six placeholders.
std::string empfaenger() {
    return absatz("P2", "&lt;anrede&gt;") + absatz("P2", "&lt;name1&gt;") + absatz("P2", "&lt;name2&gt;") +
           absatz("P2", "&lt;strasse&gt;") + absatz("P2", "&lt;plz&gt; &lt;ort&gt;");
}

// With iv true the letter gets the bordered notice and the heading "Sammelrechnung", otherwise
// only the heading "Privatrechnung"; all other paragraphs are the same.
std::string rechnung(bool iv) {
    std::string body = praxiskopf();
    // The frame is anchored to a paragraph of its own and holds a nested paragraph. It starts at
    // 11 cm and is 5.5 cm wide, so it ends at 16.5 cm, to the right of the address that follows.
    if (iv)
        body +=
            "<text:p text:style-name=\"P2\"><draw:frame draw:style-name=\"fr1\" draw:name=\"Text Box 95\" "
            "text:anchor-type=\"paragraph\" svg:x=\"11cm\" svg:y=\"0cm\" svg:width=\"5.5cm\" "
            "svg:height=\"1.6cm\">"
            "<draw:text-box><text:p text:style-name=\"P2\">Hinweis für Patienten: bitte nicht an die "
            "Krankenkasse weiterleiten</text:p></draw:text-box></draw:frame></text:p>";
    body += empfaenger();
    body += absatz("P1", "Rechnungsdatum: &lt;datum&gt;");
    // The std::string is needed because two string literals cannot be joined with a plus sign.
    body += absatz("P3", std::string(iv ? "Sammelrechnung" : "Privatrechnung") + " Nr. &lt;rechnr&gt;");
    body += absatz("P2", "Leistungstag: &lt;leisttag&gt;");
    body += absatz("P2", "Sehr geehrte(r) &lt;anredenamen&gt;,");
    body += absatz("P2", "für die ärztliche Behandlung im Bereitschaftsdienst berechne ich nach der GOÄ:");
    // An empty bookmark marks a point, not a range of text, so the service lines need this
    // paragraph as their place.
    body += "<text:p text:style-name=\"P2\"><text:bookmark text:name=\"goaetext\"/></text:p>";
    body += absatz("P2", "Rechnungsbetrag: &lt;rechnungswert&gt;");
    body += absatz(
        "P2", "Bitte überweisen Sie den Betrag innerhalb von 14 Tagen unter Angabe der Rechnungsnummer.");
    body += absatz("P2", "Mit freundlichen Grüßen");
    return kKopf + body + kFuss;
}

// Uses each placeholder that briefplatzhalter supplies; a mark without a partner there would stay
// in the letter as plain text.
std::string brief() {
    std::string body = praxiskopf();
    // All five lines are always present. As adresszeilen puts the blanks of a short address at the
    // top, street and place stay in the same position.
    body += absatz("P2", "&lt;ad1&gt;") + absatz("P2", "&lt;ad2&gt;") + absatz("P2", "&lt;ad3&gt;") +
            absatz("P2", "&lt;ad4&gt;") + absatz("P2", "&lt;ad5&gt;");
    body += absatz("P1", "Datum: &lt;datum&gt;");
    body += absatz("P3", "Rechnung Nr. &lt;rechnr&gt; – Leichenschau");
    body += absatz("P2", "Verstorbene(r): &lt;pname2&gt; &lt;pname1&gt;, geboren am &lt;pdatum&gt;");
    body += absatz("P2", "zuletzt wohnhaft: &lt;pstrasse&gt;, &lt;plz_ort&gt;");
    body += absatz("P2", "Sterbedatum: &lt;sterbedatum&gt;");
    body += absatz("P2",
                   "Für die Leichenschau und die Ausstellung der Todesbescheinigung berechne ich pauschal "
                   "&lt;rechnungswert&gt;.");
    body += absatz("P2", "Mit freundlichen Grüßen");
    return kKopf + body + kFuss;
}

}  // namespace

// Stops at the first failed write; templates written before it stay in the folder.
Status demovorlagen_schreiben(const QString& ordner, bool ersetzen) {
    // The last name must equal kBriefvorlage, which the letter code looks for in the program
    // folder.
    const std::pair<const char*, std::string> vorlagen[] = {
        {"pv_rvorlage.odt", rechnung(false)},
        {"pv_rvorlage_ok.odt", rechnung(true)},
        {"pv_rvorlage_best.odt", brief()},
    };
    QDir().mkpath(ordner);
    for (const auto& [name, inhalt] : vorlagen) {
        const QString pfad = QDir(ordner).filePath(QString::fromLatin1(name));
        // A template that is kept counts as success, so a second run without ersetzen only adds
        // what is missing.
        if (!ersetzen && QFileInfo::exists(pfad)) continue;
        if (Status s = docs::writeTextPackage(pfad.toStdString(), {{"content.xml", inhalt}}); !s) return s;
    }
    return Status::ok();
}

}  // namespace kalvera
