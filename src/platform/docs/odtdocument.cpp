/*
 * Fills an OpenDocument text on its XML trees, which stay in memory from open() until save()
 * writes them out. A placeholder may be spread over several text nodes, so replaceIn() joins the
 * text of a paragraph into one run, searches that, and lets replaceAt() map the offsets found back
 * to the nodes. New text, at a placeholder or a bookmark, goes through insertText(), which turns
 * blanks, tabs and line ends into elements that a reader keeps. The styles it needs are added to
 * the XML part that refers to them.
 */
#include "platform/docs/odtdocument.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "platform/docs/odtpackage.h"

// The element names below carry the prefixes that OpenDocument writers use for the standard namespaces
// (office:, style:, text:, draw:, fo:); the templates are written by such writers.

namespace kalvera::docs {

namespace {

// One fixed name: boldStyle() looks it up first, so a part gets the style once however many values
// are set in bold.
constexpr const char* kBoldStyle = "KalveraFett";
constexpr const char* kFontStylePrefix = "KalveraSchrift";

bool is(const pugi::xml_node& n, const char* name) { return std::strcmp(n.name(), name) == 0; }

// Elements inside a paragraph whose text belongs to the paragraph's running text: a placeholder may be
// split over them. Anything else (a space element, a tab, a frame, a note) ends a run.
bool inlineContainer(const pugi::xml_node& n) {
    return is(n, "text:span") || is(n, "text:a") || is(n, "text:meta") || is(n, "text:ruby") ||
           is(n, "text:ruby-base");
}

// Headings count as paragraphs, so placeholders in them are found and plainText() ends them with a
// line end.
bool paragraph(const pugi::xml_node& n) { return is(n, "text:p") || is(n, "text:h"); }

// Ties an offset in the joined run to the node it came from. A piece covers the run from start up
// to start plus the length of its node's text.
struct Piece {
    pugi::xml_node node;  // a text node
    std::size_t start;    // its offset in the run text
};

// The recursion passes the same run and pieces on, so offsets continue across nested elements:
// "Na" followed by a span holding "me" gives the run "Name" with pieces at 0 and 2.
void collectRun(pugi::xml_node parent, std::string& run, std::vector<Piece>& pieces) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            pieces.push_back({c, run.size()});
            run += c.value();
        } else if (c.type() == pugi::node_element && inlineContainer(c)) {
            collectRun(c, run, pieces);
        } else if (c.type() == pugi::node_element) {
            run += '\x01';  // never part of a placeholder
        }
    }
}

// A paragraph inside a frame gets its own entry. Its text is not in the outer run as well, because
// collectRun() puts a mark there instead of entering the frame, so no occurrence is handled twice.
void collectParagraphs(pugi::xml_node n, std::vector<pugi::xml_node>& out) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (paragraph(c)) out.push_back(c);
        collectParagraphs(c, out);  // text boxes and frames hold paragraphs of their own
    }
}

// Inserts the text after `after` (a child of parent) as text nodes, space, tab and line-break elements,
// and answers the last node inserted (or `after` when the text is empty). Control characters other than
// tab and line end cannot stand in a document and are left out.
pugi::xml_node insertText(pugi::xml_node parent, pugi::xml_node after, std::string_view text) {
    // The place of insertion moves along with each new node. A null `after` means the front of the
    // parent, which is how an empty span is filled.
    pugi::xml_node last = after;
    std::string pending;
    auto place = [&](pugi::xml_node_type type, const char* name) {
        pugi::xml_node n = last ? parent.insert_child_after(type, last) : parent.prepend_child(type);
        if (name) n.set_name(name);
        last = n;
        return n;
    };
    // Visible text gathers in `pending` and must be written before any element is placed, or the
    // element would land in front of the text it follows.
    auto flush = [&] {
        if (pending.empty()) return;
        place(pugi::node_pcdata, nullptr).set_value(pending.c_str());
        pending.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ') {
            std::size_t n = 1;
            while (i + n < text.size() && text[i + n] == ' ') ++n;
            // Skips the blanks counted here; the loop's own ++i steps over the last one.
            i += n - 1;
            // A single blank after a visible character stands as it is; any other blank would be folded
            // away by a reader and is written as a space element.
            if (!pending.empty() && pending.back() != ' ') {
                // Three blanks in "a   b" give the text "a ", then a space element with a count of
                // 2, then the text "b".
                pending += ' ';
                --n;
            }
            if (n > 0) {
                flush();
                pugi::xml_node s = place(pugi::node_element, "text:s");
                // The count may be missing for one blank, as 1 is its default; appendText() reads
                // it the same way.
                if (n > 1) s.append_attribute("text:c") = static_cast<unsigned>(n);
            }
        } else if (c == '\t') {
            flush();
            place(pugi::node_element, "text:tab");
        } else if (c == '\n') {
            flush();
            place(pugi::node_element, "text:line-break");
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            // \r of a CR LF line end and other control characters
        } else {
            pending += c;
        }
    }
    flush();
    return last;
}

// The order of the children matters in OpenDocument, so a new element goes in front of the sibling
// that has to follow it, and to the end only when that sibling is missing too.
pugi::xml_node childOrCreate(pugi::xml_node root, const char* name, const char* before) {
    if (pugi::xml_node n = root.child(name)) return n;
    if (pugi::xml_node b = root.child(before)) return root.insert_child_before(name, b);
    return root.append_child(name);
}

// Reverses what insertText() writes. Unknown elements are entered, so text in spans, lists, tables
// and frames is found at any depth.
void appendText(const pugi::xml_node& n, std::string& out) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            out += c.value();
        } else if (c.type() == pugi::node_element) {
            if (is(c, "text:s")) {
                // A missing count reads as 1, and a count of 0 is raised to 1.
                out.append(std::max(1u, c.attribute("text:c").as_uint(1)), ' ');
            } else if (is(c, "text:tab")) {
                out += '\t';
            } else if (is(c, "text:line-break")) {
                out += '\n';
            } else if (is(c, "office:annotation") || is(c, "text:note")) {
                // not part of the running text
            } else {
                appendText(c, out);
                if (paragraph(c)) out += '\n';
            }
        }
    }
}

}  // namespace

struct OdtDocument::Impl {
    std::string path;
    pugi::xml_document content;
    pugi::xml_document styles;
    bool hasStyles = false;
    // Number of the last font style given out; the first style gets 1.
    int fontStyles = 0;

    pugi::xml_node contentRoot() { return content.child("office:document-content"); }

    pugi::xml_node automaticStyles() {
        return childOrCreate(contentRoot(), "office:automatic-styles", "office:body");
    }

    // A text style of this program in the automatic styles of the part that holds `node`.
    std::string boldStyle(pugi::xml_document& part) {
        // The parser settings in open() drop the XML declaration and comments, so the first child
        // is the root element in both parts.
        pugi::xml_node root = part.first_child();
        pugi::xml_node styles = childOrCreate(root, "office:automatic-styles",
                                              &part == &content ? "office:body" : "office:master-styles");
        // Styles in content.xml and styles.xml are separate, so each part that receives bold text
        // needs its own copy.
        if (!styles.find_child_by_attribute("style:style", "style:name", kBoldStyle)) {
            pugi::xml_node s = styles.append_child("style:style");
            s.append_attribute("style:name") = kBoldStyle;
            s.append_attribute("style:family") = "text";
            pugi::xml_node p = s.append_child("style:text-properties");
            p.append_attribute("fo:font-weight") = "bold";
            p.append_attribute("style:font-weight-asian") = "bold";
            p.append_attribute("style:font-weight-complex") = "bold";
        }
        return kBoldStyle;
    }

    // The font face is declared once per font name, but each call adds a new numbered text style,
    // so insertions with different sizes do not affect each other.
    std::string fontStyle(const FontSpec& font) {
        pugi::xml_node root = contentRoot();
        pugi::xml_node faces = childOrCreate(root, "office:font-face-decls", "office:automatic-styles");
        if (!faces.find_child_by_attribute("style:font-face", "style:name", font.name.c_str())) {
            pugi::xml_node f = faces.append_child("style:font-face");
            f.append_attribute("style:name") = font.name.c_str();
            // The family name is quoted because it may contain blanks, as "Courier New" does.
            f.append_attribute("svg:font-family") = ("'" + font.name + "'").c_str();
            f.append_attribute("style:font-family-generic") = "modern";
            f.append_attribute("style:font-pitch") = "fixed";
        }
        const std::string name = kFontStylePrefix + std::to_string(++fontStyles);
        pugi::xml_node s = automaticStyles().append_child("style:style");
        s.append_attribute("style:name") = name.c_str();
        s.append_attribute("style:family") = "text";
        pugi::xml_node p = s.append_child("style:text-properties");
        std::ostringstream size;
        // Whole sizes come out without decimals: 10 gives "10pt", 10.5 gives "10.5pt".
        size << font.sizePt << "pt";
        p.append_attribute("style:font-name") = font.name.c_str();
        p.append_attribute("fo:font-size") = size.str().c_str();
        return name;
    }

    // Each paragraph's run is built once, before anything in it changes, so a value that contains
    // the placeholder itself is not replaced again.
    int replaceIn(pugi::xml_document& part, std::string_view placeholder, std::string_view value, bool bold) {
        std::vector<pugi::xml_node> paragraphs;
        collectParagraphs(part, paragraphs);
        int count = 0;
        for (pugi::xml_node p : paragraphs) {
            std::string run;
            std::vector<Piece> pieces;
            collectRun(p, run, pieces);
            std::vector<std::size_t> found;
            // The search goes on behind the whole match, so occurrences never overlap: "aa" is
            // found once in "aaa".
            for (std::size_t at = run.find(placeholder); at != std::string::npos;
                 at = run.find(placeholder, at + placeholder.size()))
                found.push_back(at);
            // From the last occurrence back, so that the offsets of the earlier ones stay valid.
            for (auto it = found.rbegin(); it != found.rend(); ++it) {
                replaceAt(part, pieces, *it, *it + placeholder.size(), value, bold);
                ++count;
            }
        }
        return count;
    }

    // Replaces the run's range from `from` up to, not including, `to`. With the pieces "Hallo #Na"
    // and "me# !" the placeholder "#Name#" is the range 6 to 12: the first node keeps "Hallo ",
    // the value follows it, and the second node keeps " !", its text from offset 12 - 9 = 3.
    void replaceAt(pugi::xml_document& part, std::vector<Piece>& pieces, std::size_t from, std::size_t to,
                   std::string_view value, bool bold) {
        std::size_t first = 0, last = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // The length is read from the node each time, because replacing a later occurrence may
            // have shortened this text. The stored start stays right for everything in front of
            // that occurrence.
            const std::size_t len = std::strlen(pieces[i].node.value());
            if (pieces[i].start <= from && from < pieces[i].start + len) first = i;
            if (pieces[i].start < to && to <= pieces[i].start + len) last = i;
        }
        pugi::xml_node head = pieces[first].node;
        // Both texts are copied before any node is changed: head and last may be the same node,
        // and its rest would be lost.
        const std::string headText = head.value();
        const std::string before = headText.substr(0, from - pieces[first].start);
        const std::string tailText = pieces[last].node.value();
        const std::string after = tailText.substr(to - pieces[last].start);
        // Used-up nodes are emptied and not removed, since `pieces` still refers to them while
        // earlier occurrences are replaced.
        for (std::size_t i = first + 1; i <= last; ++i) pieces[i].node.set_value("");
        if (first != last) pieces[last].node.set_value(after.c_str());
        head.set_value(before.c_str());

        // The value goes in beside the head node, so it takes on the formatting at the
        // placeholder's first character.
        pugi::xml_node parent = head.parent();
        pugi::xml_node end;
        if (bold) {
            pugi::xml_node span = parent.insert_child_after("text:span", head);
            span.append_attribute("text:style-name") = boldStyle(part).c_str();
            insertText(span, pugi::xml_node(), value);
            end = span;
        } else {
            end = insertText(parent, head, value);
        }
        // Within a single node the rest needs a new text node behind the value. Otherwise it
        // already stands in the last piece's node.
        if (first == last && !after.empty())
            parent.insert_child_after(pugi::node_pcdata, end).set_value(after.c_str());
    }
};

OdtDocument::OdtDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// The special members are defined here because Impl is an incomplete type in the header. A
// document that was moved from holds no Impl and can only be assigned to or destroyed.
OdtDocument::OdtDocument(OdtDocument&&) noexcept = default;
OdtDocument& OdtDocument::operator=(OdtDocument&&) noexcept = default;
OdtDocument::~OdtDocument() = default;

Result<OdtDocument> OdtDocument::open(const std::string& path) {
    auto mime = readPart(path, "mimetype");
    if (!mime) {
        // readPart() gives FileNotFound for a missing file and for a missing part alike. If the
        // file can be opened, the part is what is missing, and the file is no OpenDocument file.
        if (mime.status().number == err::FileNotFound && !std::ifstream(path)) return mime.status();
        return Result<OdtDocument>::fail(err::InvalidValue, path + ": not an OpenDocument file");
    }
    // Only the beginning is compared, so a line end behind the type does no harm.
    if (mime.value().rfind(kTextMimeType, 0) != 0)
        return Result<OdtDocument>::fail(err::InvalidValue, path + ": not an OpenDocument text");
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    auto content = readPart(path, "content.xml");
    if (!content) return content.status();
    // parse_ws_pcdata keeps text nodes that hold nothing but blanks. Without it a blank between
    // two spans would vanish and the words would run together after saving.
    if (!impl->content.load_buffer(content.value().data(), content.value().size(),
                                   pugi::parse_default | pugi::parse_ws_pcdata) ||
        !impl->contentRoot())
        return Result<OdtDocument>::fail(err::InvalidValue, path + ": content.xml cannot be read");
    // styles.xml is optional: if it is missing or cannot be parsed, hasStyles stays false, and the
    // part is neither searched for placeholders nor written back.
    if (auto styles = readPart(path, "styles.xml")) {
        impl->hasStyles = impl->styles.load_buffer(styles.value().data(), styles.value().size(),
                                                   pugi::parse_default | pugi::parse_ws_pcdata) &&
                          impl->styles.first_child();
    }
    return OdtDocument(std::move(impl));
}

int OdtDocument::replaceAll(std::string_view placeholder, std::string_view value, bool bold) {
    // An empty placeholder would match at the same offset again and again, and the search in
    // replaceIn() would not end.
    if (placeholder.empty()) return 0;
    int n = impl_->replaceIn(impl_->content, placeholder, value, bold);
    if (impl_->hasStyles) n += impl_->replaceIn(impl_->styles, placeholder, value, bold);
    return n;
}

int OdtDocument::removeShapes(std::string_view name) {
    const std::string wanted(name);
    int n = 0;
    for (pugi::xml_document* part : {&impl_->content, &impl_->styles}) {
        std::vector<pugi::xml_node> found;
        struct Walker : pugi::xml_tree_walker {
            const std::string& wanted;
            std::vector<pugi::xml_node>& found;
            Walker(const std::string& w, std::vector<pugi::xml_node>& f) : wanted(w), found(f) {}
            bool for_each(pugi::xml_node& node) override {
                if (node.type() == pugi::node_element && std::strncmp(node.name(), "draw:", 5) == 0 &&
                    wanted == node.attribute("draw:name").value())
                    found.push_back(node);
                return true;
            }
        } walker(wanted, found);
        part->traverse(walker);
        // Removal waits until the walk is over, because taking out the node the walker stands on
        // would break the traversal.
        for (pugi::xml_node f : found)
            if (f.parent() && f.parent().remove_child(f)) ++n;
    }
    return n;
}

// Searches content.xml only and takes the first bookmark of that name. For a bookmark that spans
// text, the new text goes behind its start, in front of the text it encloses.
Status OdtDocument::insertAtBookmark(std::string_view bookmark, std::string_view text, const FontSpec& font) {
    const std::string name(bookmark);
    pugi::xml_node mark;
    struct Walker : pugi::xml_tree_walker {
        const std::string& name;
        pugi::xml_node& mark;
        Walker(const std::string& n, pugi::xml_node& m) : name(n), mark(m) {}
        bool for_each(pugi::xml_node& node) override {
            if ((is(node, "text:bookmark") || is(node, "text:bookmark-start")) &&
                name == node.attribute("text:name").value()) {
                mark = node;
                // Ends the traversal at the first match.
                return false;
            }
            return true;
        }
    } walker(name, mark);
    impl_->content.traverse(walker);
    if (!mark)
        return Status::fail(err::InvalidValue, impl_->path + ": the bookmark \"" + name + "\" is missing");
    // Reached only when the bookmark exists, so a failed call leaves the document unchanged.
    const std::string style = impl_->fontStyle(font);
    pugi::xml_node span = mark.parent().insert_child_after("text:span", mark);
    span.append_attribute("text:style-name") = style.c_str();
    insertText(span, pugi::xml_node(), text);
    return Status::ok();
}

// Reads content.xml only; headers and footers kept in styles.xml do not appear.
std::string OdtDocument::plainText() const {
    std::string out;
    pugi::xml_node body = impl_->contentRoot().child("office:body");
    appendText(body, out);
    return out;
}

Status OdtDocument::save() {
    std::ostringstream content;
    // Raw output adds no indentation. Indenting would put blanks between elements, and inside
    // paragraphs these count as text.
    impl_->content.save(content, "", pugi::format_raw, pugi::encoding_utf8);
    std::vector<std::pair<std::string, std::string>> parts{{"content.xml", content.str()}};
    if (impl_->hasStyles) {
        std::ostringstream styles;
        impl_->styles.save(styles, "", pugi::format_raw, pugi::encoding_utf8);
        parts.emplace_back("styles.xml", styles.str());
    }
    return replaceParts(impl_->path, parts);
}

}  // namespace kalvera::docs
