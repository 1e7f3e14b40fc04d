/*
 * Builds a minimal text document from the XML of its body and, if wanted, of its page header. The
 * two XML functions wrap the given fragment in the frame of the content and the styles part, and
 * writeOdt packs both.
 */
#pragma once
// Small OpenDocument text files for the tests, written from the XML of their body.

#include <string>

#include "platform/docs/odtpackage.h"

namespace kalvera::docs::odtfixture {

// The prefixes used in the fragments have to be declared here, or a namespace-aware reader such as
// LibreOffice cannot resolve them.
inline const char* kNamespaces =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" office:version=\"1.3\"";

// The body is inserted unchanged, so callers escape it themselves and write a placeholder as
// "&lt;datum&gt;". The italic style T1 is there for spans in the body to refer to.
inline std::string contentXml(const std::string& body) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content ") +
           kNamespaces +
           "><office:automatic-styles><style:style style:name=\"T1\" style:family=\"text\">"
           "<style:text-properties fo:font-style=\"italic\"/></style:style></office:automatic-styles>"
           "<office:body><office:text>" +
           body + "</office:text></office:body></office:document-content>";
}

inline std::string stylesXml(const std::string& header) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles ") + kNamespaces +
           "><office:master-styles><style:master-page style:name=\"Standard\"><style:header>" + header +
           "</style:header></style:master-page></office:master-styles></office:document-styles>";
}

// Without a header the styles part is still written, with an empty header element.
inline Status writeOdt(const std::string& path, const std::string& body, const std::string& header = "") {
    return writeTextPackage(path, {{"content.xml", contentXml(body)}, {"styles.xml", stylesXml(header)}});
}

}  // namespace kalvera::docs::odtfixture
