#pragma once
// An OpenDocument text file (.odt) opened for filling: placeholders replaced wherever the document's
// formatting splits them over several runs, a value set in bold type, a named frame or shape removed,
// text inserted at a bookmark in a monospaced font. Values always go in as text, never as markup: what a
// value holds is escaped when the document is written.
//
// The document's XML parts are kept in memory; save() writes them back into the file.

#include <memory>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace kalvera::docs {

struct FontSpec {
    std::string name = "Courier New";  // fontconfig maps it to a metric-compatible monospaced font
    double sizePt = 10;
};

class OdtDocument {
  public:
    // Reads content.xml and styles.xml of the file. A file that is no .odt gives err::InvalidValue, a
    // missing one err::FileNotFound.
    static Result<OdtDocument> open(const std::string& path);

    OdtDocument(OdtDocument&&) noexcept;
    OdtDocument& operator=(OdtDocument&&) noexcept;
    ~OdtDocument();

    // Replaces every occurrence of the placeholder in the body, the headers and the footers by the value;
    // with bold the value is set in bold type. Answers the number of occurrences replaced.
    int replaceAll(std::string_view placeholder, std::string_view value, bool bold = false);
    // Removes every frame or shape whose name is the given one; answers how many were removed.
    int removeShapes(std::string_view name);
    // Writes the text right behind the bookmark, in the font given: line ends become line breaks and runs
    // of blanks stay as they are, so that columns keep standing under each other. A bookmark missing
    // from the document gives err::InvalidValue.
    Status insertAtBookmark(std::string_view bookmark, std::string_view text, const FontSpec& font = {});

    // The text of the body: paragraphs end with "\n", line breaks are "\n", tabs "\t".
    std::string plainText() const;

    // Writes the changed parts back into the file the document was opened from.
    Status save();

  private:
    struct Impl;
    explicit OdtDocument(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace kalvera::docs
