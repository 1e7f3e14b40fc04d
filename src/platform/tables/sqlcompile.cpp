/*
 * Turns expression trees into SQLite SQL with the values to bind to it, and tags into the SQL of
 * their keys. compileText parses a text and passes it to compileSql, which lets a Compiler walk
 * the tree and then tries the result on SQLite's parser. Tags go the same way with their literals
 * written into the SQL, as SQLite allows no parameters in an index expression. The kv_ functions
 * in the SQL have to be registered on the connection that runs it; formatsCode packs the formats
 * they need into one number.
 */
#include "platform/tables/sqlcompile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/text/utf8.h"

namespace kalvera::tables {

namespace {

// Serves one expression: binds and error pile up over the walk, so another root needs a new
// Compiler. It keeps a reference to the options, which must outlive it.
class Compiler {
  public:
    Compiler(const CompileOptions& o) : o_(o) {}

    Status error;
    std::vector<Value> binds;

    // Returns the SQL of one subtree and appends that subtree's values to binds. SQLite numbers
    // plain ? marks from left to right, so the order in which subtrees are compiled matters as
    // much as the place where their text is put.
    std::string node(const ExprNode& n) {
        switch (n.kind) {
            case ExprNode::Kind::Field:
                return quoteIdent(n.op);
            case ExprNode::Kind::Literal:
                return literal(n.value);
            case ExprNode::Kind::Param:
                // searchTagTerm sets both flags when it renders a key for comparison; a tag's own
                // key sets only inlineLiterals and so refuses parameters.
                if (o_.inlineLiterals && o_.inlineParams) return literal(n.value);
                if (o_.inlineLiterals) {
                    fail("Parameter sind in Indexschlüsseln nicht erlaubt");
                    return "NULL";
                }
                binds.push_back(n.value);
                return "?";
            case ExprNode::Kind::Unary:
                if (n.op == "NOT") {
                    // Written as the engine writes the visibility of undeleted rows, so that SQLite sees a
                    // query for them implies a tag with "!DELETED()" and uses its index.
                    const ExprNode& a = *n.args[0];
                    if (a.kind == ExprNode::Kind::Call && a.op == "DELETED") return "(\"_deleted\" = 0)";
                    return "(NOT " + node(a) + ")";
                }
                return "(-" + node(*n.args[0]) + ")";
            case ExprNode::Kind::Binary:
                return binary(n);
            case ExprNode::Kind::Call:
                return call(n);
        }
        return "NULL";
    }

  private:
    const CompileOptions& o_;

    void fail(const std::string& m) {
        // The walk goes on after a failure with NULL as a filler, so later failures must not
        // replace the first one. The SQL is of no use once error is set.
        if (error.isOk()) error = Status::fail(err::Syntax, m);
    }

    std::string fmt() const { return std::to_string(formatsCode(o_.formats)); }

    std::string literal(const Value& v) {
        if (!o_.inlineLiterals) {
            binds.push_back(v);
            return "?";
        }
        switch (v.type()) {
            case ValueType::Text:
            case ValueType::Memo:
                return quoteText(v.asText());
            case ValueType::Number:
            case ValueType::Integer:
                return realText(v.asNumber());
            case ValueType::Logical:
                return v.asLogical() ? "1" : "0";
            case ValueType::Date:
                return quoteText(v.asDate().key());
            case ValueType::DateTime:
                return quoteText(v.asDateTime().key());
            default:
                fail("Wert in einem Indexschlüssel nicht erlaubt");
                return "NULL";
        }
    }

    // Doubles each single quote, so O'Neil becomes 'O''Neil'. A zero byte is refused because
    // SQLite takes it for the end of the statement.
    std::string quoteText(const std::string& s) {
        std::string out = "'";
        for (char c : s) {
            if (c == '\0') {
                fail("Nullzeichen im Text");
                return "NULL";
            }
            out += c;
            if (c == '\'') out += '\'';
        }
        return out + "'";
    }

    static std::string realText(double d) {
        // to_chars would write "inf" or "nan" here, which SQLite would read as names.
        if (!std::isfinite(d)) return "NULL";
        char buf[64];
        // Gives the shortest text that reads back as the same double, whatever the locale.
        auto r = std::to_chars(buf, buf + sizeof buf, d);
        std::string s(buf, r.ptr);
        // 5 is written as 5.0, since SQLite would take a bare 5 for an integer; 0.5 and 1e+30
        // already read as reals.
        if (s.find_first_of(".eE") == std::string::npos) s += ".0";
        return s;
    }

    // Works from the two arguments alone, which lets INLIST pass a node without a type. With
    // exact, the RTRIM collation ignores trailing spaces, so "Ab" equals "Ab  "; without it
    // kv_starts gets the whole text first and the wanted beginning second.
    std::string equal(const ExprNode& n, bool exact) {
        const ExprNode& a = *n.args[0];
        const ExprNode& b = *n.args[1];
        if (a.type == ExprType::Text) {
            // Two declarations instead of two calls inside the concatenation: C++ leaves the order
            // of calls within one such expression open, and the left side's binds must come first.
            std::string l = node(a), r = node(b);
            if (exact) return "(" + l + " = " + r + " COLLATE RTRIM)";
            return "kv_starts(" + l + ", " + r + ")";
        }
        std::string l = node(a), r = node(b);
        return "(" + l + " = " + r + ")";
    }

    std::string binary(const ExprNode& n) {
        const std::string& op = n.op;
        const ExprNode& a = *n.args[0];
        const ExprNode& b = *n.args[1];
        using E = ExprType;
        if (op == "AND" || op == "OR") {
            // A chain "a OR b OR c" is written flat, so that its length does not nest the SQL.
            std::vector<const ExprNode*> operands{&b};
            const ExprNode* left = &a;
            // The chain hangs on the left: a OR b OR c is (a OR b) OR c. The operands start with
            // c, the loop adds b, and the a that remains is added after it. An operand with the
            // other operator ends the loop and keeps its own brackets.
            while (left->kind == ExprNode::Kind::Binary && left->op == op) {
                operands.push_back(left->args[1].get());
                left = left->args[0].get();
            }
            operands.push_back(left);
            std::string out = "(";
            for (auto it = operands.rbegin(); it != operands.rend(); ++it) {  // binds follow the text's order
                if (it != operands.rbegin()) out += " " + op + " ";
                out += node(**it);
            }
            return out + ")";
        }
        if (op == "=") return equal(n, o_.exact);
        if (op == "==") return equal(n, true);
        if (op == "<>") return "(NOT " + equal(n, o_.exact) + ")";
        if (op == "$") {
            // A refusal leaves binds untouched, since the trial inside uses a Compiler of its own,
            // so both operands can be compiled normally afterwards.
            if (auto viaTag = searchTagTerm(a, b)) return *viaTag;
            std::string l = node(a), r = node(b);
            return "kv_contains(" + l + ", " + r + ")";
        }
        if (op == "<" || op == "<=" || op == ">" || op == ">=") {
            std::string l = node(a), r = node(b);
            // Texts are compared without their trailing spaces, as in equal.
            if (a.type == E::Text) return "(" + l + " " + op + " " + r + " COLLATE RTRIM)";
            return "(" + l + " " + op + " " + r + ")";
        }
        std::string l = node(a), r = node(b);
        if (n.type == E::Text) {
            if (op == "+") return "(" + l + " || " + r + ")";
            return "kv_cminus(" + l + ", " + r + ")";
        }
        if (n.type == E::Date || n.type == E::DateTime) {
            const char* fn = n.type == E::Date ? "kv_dadd(" : "kv_tadd(";
            if (a.type == E::Number) return fn + r + ", " + l + ")";
            // Subtracting is passed on as adding the negated number: d - 3 becomes kv_dadd(d,
            // -(3.0)) with inlined literals.
            if (op == "-") return fn + l + ", -(" + r + "))";
            return fn + l + ", " + r + ")";
        }
        // A date on the left with a result that is no date means a difference.
        if (a.type == E::Date) return "kv_ddiff(" + l + ", " + r + ")";
        if (a.type == E::DateTime) return "kv_tdiff(" + l + ", " + r + ")";
        // SQLite divides two integers to an integer, 7 / 2 to 3; with the cast it gives 3.5.
        if (op == "/") return "(CAST(" + l + " AS REAL) / " + r + ")";
        if (op == "%") return "kv_mod(" + l + ", " + r + ")";
        if (op == "^") return "kv_pow(" + l + ", " + r + ")";
        return "(" + l + " " + op + " " + r + ")";
    }

    // "text $ key" for a fixed text and the key of a search tag: the rows whose kept key contains the text.
    // The trigram index answers a text of three characters or more (it holds every run of three); a shorter
    // one reads the kept keys, which still saves computing the key of every row.
    std::optional<std::string> searchTagTerm(const ExprNode& needle, const ExprNode& key) {
        // Inlined SQL takes no binds, and an index expression may hold no subquery, so such SQL
        // stays with kv_contains.
        if (!o_.searchTags || o_.searchTags->empty() || o_.inlineLiterals) return std::nullopt;
        // The value decides below which SQL is written, so it must be known now and cannot come
        // from a field. For the same reason SQL compiled for a parameter of two characters does
        // not fit the same condition with a longer one.
        if (needle.kind != ExprNode::Kind::Literal && needle.kind != ExprNode::Kind::Param)
            return std::nullopt;
        if (needle.type != ExprType::Text || key.type != ExprType::Text) return std::nullopt;
        const std::string& text = needle.value.asText();
        // An empty text has no run of characters to look up and is left to kv_contains.
        if (text.empty()) return std::nullopt;
        // The key as the tag's SQL would read it under this condition's options: only the very same SQL
        // computes the very same key.
        CompileOptions asKey = o_;
        asKey.inlineLiterals = true;
        asKey.inlineParams = true;
        asKey.searchTags = nullptr;
        Compiler render(asKey);
        // A key UPPER(name) renders as kv_upper("name"), just as in the tag's keySql. Functions
        // such as STR carry the formats as a number in their SQL, so keys with them match only
        // under the same formats.
        const std::string sql = render.node(key);
        // A key that cannot be inlined cannot be a tag's key either. Its error stays in the trial
        // Compiler, and the condition is compiled the ordinary way.
        if (!render.error.isOk()) return std::nullopt;
        for (const CompiledSearchTag& t : *o_.searchTags) {
            if (t.keySql != sql) continue;
            // Characters count here, not bytes: "Mü" has three bytes in UTF-8 but two characters,
            // too few for a trigram.
            if (text::charCount(text) >= 3) {
                binds.push_back(Value(phrase(text)));
                return "(\"_recno\" IN (SELECT rowid FROM " + t.indexTable + " WHERE " + t.indexTable +
                       " MATCH ?))";
            }
            // Bound as it is, not as a phrase: kv_contains knows no query language, and added
            // quotes would be searched for.
            binds.push_back(Value(text));
            return "(\"_recno\" IN (SELECT \"_recno\" FROM " + t.copyTable +
                   " WHERE kv_contains(?, \"key\")))";
        }
        return std::nullopt;
    }

    // The text as one phrase of the full-text query language: every character stands for itself.
    static std::string phrase(const std::string& text) {
        // Without the enclosing quotes FTS5 would read a word such as OR or a trailing * as part
        // of its query syntax. The text 5"x is passed as "5""x".
        std::string out = "\"";
        for (char c : text) {
            out += c;
            if (c == '"') out += '"';
        }
        return out + "\"";
    }

    // Compiles the arguments from left to right, one after the other, so that their binds follow
    // the order of their marks.
    std::string args(const ExprNode& n, std::size_t from = 0) {
        std::string out;
        for (std::size_t i = from; i < n.args.size(); ++i) {
            if (i > from) out += ", ";
            out += node(*n.args[i]);
        }
        return out;
    }

    // Maps a function to plain SQLite SQL where that is enough and to a kv_ function otherwise.
    // Names are compared in upper case, and one that fits nothing reaches the failure at the end.
    // Only optional arguments are checked for presence; the required ones are taken as given, so
    // the tree must already have the right number of them.
    std::string call(const ExprNode& n) {
        const std::string& f = n.op;
        using E = ExprType;
        auto arg = [&](std::size_t i) { return node(*n.args[i]); };
        auto isDT = [&](std::size_t i) { return n.args[i]->type == E::DateTime; };
        if (f == "UPPER") return "kv_upper(" + arg(0) + ")";
        if (f == "LOWER") return "kv_lower(" + arg(0) + ")";
        if (f == "ALLTRIM") return "trim(" + arg(0) + ", ' ')";
        if (f == "LTRIM") return "ltrim(" + arg(0) + ", ' ')";
        if (f == "RTRIM" || f == "TRIM") return "rtrim(" + arg(0) + ", ' ')";
        if (f == "LEFT") return "kv_left(" + args(n) + ")";
        if (f == "RIGHT") return "kv_right(" + args(n) + ")";
        if (f == "SUBSTR") return "kv_substr(" + args(n) + ")";
        // length gives an integer; the cast makes it a real, like RECNO and the inlined number
        // literals.
        if (f == "LEN") return "CAST(length(" + arg(0) + ") AS REAL)";
        if (f == "AT") return "kv_at(" + args(n) + ")";
        // Defaults are written out, so kv_str gets four arguments in each case: STR(x) passes 10.0
        // and 0.0, followed by the formats.
        if (f == "STR") {
            std::string v = arg(0);
            std::string w = n.args.size() > 1 ? arg(1) : "10.0";
            std::string d = n.args.size() > 2 ? arg(2) : "0.0";
            return "kv_str(" + v + ", " + w + ", " + d + ", " + fmt() + ")";
        }
        if (f == "VAL") return "kv_val(" + arg(0) + ", " + fmt() + ")";
        // Dates travel as their key text, so a date is already its own result. From a datetime's
        // key the first eight characters are taken as the date.
        if (f == "DTOS" || f == "TTOD") {
            std::string a = arg(0);
            return isDT(0) ? "substr(" + a + ", 1, 8)" : a;
        }
        if (f == "DTOC") {
            std::string a = arg(0);
            std::string mode = n.args.size() > 1 ? arg(1) : "0.0";
            return "kv_dtoc(" + a + ", " + mode + ", " + fmt() + ")";
        }
        if (f == "TTOC") {
            std::string a = arg(0);
            std::string mode = n.args.size() > 1 ? arg(1) : "0.0";
            return "kv_ttoc(" + a + ", " + mode + ", " + fmt() + ")";
        }
        if (f == "CTOD") return "kv_ctod(" + arg(0) + ", " + fmt() + ")";
        if (f == "DTOT") return isDT(0) ? arg(0) : "kv_dtot(" + arg(0) + ")";
        if (f == "YEAR") return "kv_year(" + arg(0) + ")";
        if (f == "MONTH") return "kv_month(" + arg(0) + ")";
        if (f == "DAY") return "kv_day(" + arg(0) + ")";
        if (f == "EMPTY") {
            std::string a = arg(0);
            // Each type has its own blank: 0 for numbers and logicals, nothing or spaces for
            // dates, no bytes for binary values. A type without a case runs on to the failure at
            // the end.
            switch (n.args[0]->type) {
                case E::Text:
                    return "kv_emptytext(" + a + ")";
                case E::Number:
                case E::Logical:
                    return "(" + a + " = 0)";
                case E::Date:
                case E::DateTime:
                    return "(rtrim(" + a + ", ' ') = '')";
                case E::Blob:
                    return "(length(" + a + ") = 0)";
            }
        }
        // The negation does not come through here: node writes NOT DELETED() as "= 0" itself.
        if (f == "DELETED") return "(\"_deleted\" <> 0)";
        if (f == "RECNO") return "CAST(\"_recno\" AS REAL)";
        if (f == "IIF") {
            std::string c = arg(0), a = arg(1), b = arg(2);
            return "(CASE WHEN " + c + " THEN " + a + " ELSE " + b + " END)";
        }
        if (f == "BETWEEN") {
            // The tested value is compiled once per comparison so that its binds stay in order.
            bool text = n.args[0]->type == E::Text;
            std::string coll = text ? " COLLATE RTRIM" : "";
            // With bound literals BETWEEN(5, 1, 10) becomes (? >= ? AND ? <= ?) with the binds 5,
            // 1, 5, 10.
            std::string x1 = arg(0), lo = arg(1), x2 = arg(0), hi = arg(2);
            return "(" + x1 + " >= " + lo + coll + " AND " + x2 + " <= " + hi + coll + ")";
        }
        if (f == "INLIST") {
            std::string out = "(";
            for (std::size_t i = 1; i < n.args.size(); ++i) {
                if (i > 1) out += " OR ";
                // A made-up comparison for each listed value keeps INLIST in step with "=":
                // INLIST(x, 1, 2) gives ((x = ?) OR (x = ?)). The tested value is compiled anew
                // each time, which repeats its binds as the text requires.
                ExprNode eq;
                eq.kind = ExprNode::Kind::Binary;
                eq.op = "=";
                eq.args = {n.args[0], n.args[i]};
                out += equal(eq, o_.exact);
            }
            return out + ")";
        }
        if (f == "PADL" || f == "PADR") {
            std::string v = arg(0), w = arg(1);
            std::string fill = n.args.size() > 2 ? arg(2) : "' '";
            return std::string(f == "PADL" ? "kv_padl(" : "kv_padr(") + v + ", " + w + ", " + fill + ")";
        }
        if (f == "INT") return "kv_int(" + arg(0) + ")";
        if (f == "ABS") return "abs(" + arg(0) + ")";
        if (f == "ROUND") return "kv_round(" + args(n) + ")";
        if (f == "MOD") return "kv_mod(" + args(n) + ")";
        if (f == "CEILING") return "kv_ceiling(" + arg(0) + ")";
        if (f == "FLOOR") return "kv_floor(" + arg(0) + ")";
        if (f == "MAX") return "max(" + args(n) + ")";
        if (f == "MIN") return "min(" + args(n) + ")";
        if (f == "SPACE") return "kv_space(" + arg(0) + ")";
        if (f == "REPLICATE") return "kv_replicate(" + args(n) + ")";
        fail("Funktion " + f + " ist nicht übersetzbar");
        return "NULL";
    }
};

// Whether SQLite's parser, whose stack is small and fixed, can read the expression in the deepest place
// where the engine puts one (a key term inside a row value of a keyset condition), with room to spare. It is
// read on a connection of its own without tables: names are resolved only after parsing, so what fails here
// for another reason than the parser's limits does not count.
bool sqliteCanParse(const std::string& expr) {
    struct Scratch {
        sqlite3* db = nullptr;
        Scratch() { sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr); }
        ~Scratch() { sqlite3_close(db); }
    };
    // One connection per thread, opened at the thread's first check and closed when it ends, so
    // threads share nothing and later checks skip the opening.
    thread_local Scratch scratch;
    // Without a connection nothing can be tried; the expression passes and is left to the
    // statement that uses it.
    if (!scratch.db) return true;
    std::string sql = "SELECT 1 WHERE 1 AND ((((1, ((" + expr + ") COLLATE GENERAL)) > (?, ?))))";
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(scratch.db, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
    // After a failed prepare st is null and this call does nothing, so the message read below is
    // still that of the prepare.
    sqlite3_finalize(st);
    if (rc == SQLITE_OK) return true;
    std::string_view e = sqlite3_errmsg(scratch.db);
    // A missing name and an exceeded limit cannot be told apart by the result code, so the message
    // text decides. An unknown column, kv_ function or GENERAL collation therefore counts as
    // readable.
    return e.find("parser stack overflow") == std::string_view::npos &&
           e.find("too large") == std::string_view::npos;
}

}  // namespace

// Gives no partial result: the SQL is returned only when the walk set no error and the parser
// check passed. A condition nr = 5 yields ("nr" = ?) with 5 as its one bind.
Result<SqlExpr> compileSql(const Condition& c, const CompileOptions& options) {
    Compiler comp(options);
    SqlExpr out;
    out.sql = comp.node(c.root());
    if (!comp.error.isOk()) return comp.error;
    // What would overflow SQLite's parser is refused here, before any statement on the data is prepared.
    if (!sqliteCanParse(out.sql))
        return Status::fail(err::Syntax, "Syntaxfehler in \"" + c.text() + "\": zu tief verschachtelt");
    out.binds = std::move(comp.binds);
    out.type = c.type();
    return out;
}

Result<SqlExpr> compileText(std::string_view text, const std::vector<FieldDef>& fields,
                            std::vector<Value> params, const CompileOptions& options,
                            std::optional<ExprType> wantType) {
    auto c = Condition::parse(text, fields, std::move(params), options.formats);
    if (!c) return c.status();
    // Without wantType each type passes, as compileTag needs for a key; for the tag's filter it
    // asks for Logical.
    if (wantType && c->type() != *wantType)
        return Status::fail(err::Syntax, "Der Ausdruck \"" + std::string(text) + "\" ist keine Bedingung");
    return compileSql(*c, options);
}

Result<CompiledTag> compileTag(const IndexTag& tag, const std::vector<FieldDef>& fields) {
    if (!validName(tag.name))
        return Status::fail(err::InvalidValue, "Ungültiger Indexname \"" + tag.name + "\"");
    // The formats stay at the defaults of CompileOptions, so a tag's SQL depends on the tag and
    // the fields alone, not on a workspace's settings.
    CompileOptions o;
    o.inlineLiterals = true;
    auto key = compileText(tag.key, fields, {}, o, std::nullopt);
    if (!key) return key.status();
    if (key->type == ExprType::Blob)
        return Status::fail(err::Syntax, "Ein Binärfeld kann kein Indexschlüssel sein: " + tag.key);
    CompiledTag out;
    out.tag = tag;
    out.keyType = key->type;
    // UPPER(name) becomes (kv_upper("name")) COLLATE GENERAL. SQLite uses an index on an
    // expression only where a query has the same expression and collation, so queries meant to use
    // the tag must repeat this term.
    out.keyTerm = "(" + key->sql + ")";
    if (key->type == ExprType::Text) out.keyTerm += " COLLATE GENERAL";
    if (!tag.forCondition.empty()) {
        auto cond = compileText(tag.forCondition, fields, {}, o, ExprType::Logical);
        if (!cond) return cond.status();
        out.forSql = "(" + cond->sql + ")";
    }
    return out;
}

namespace {

// Builds names such as "_kvx_kunden$name" from Kunden and NAME, so differing case leads to the
// same object. The result is already quoted and must not go through quoteIdent again.
std::string objectName(std::string_view prefix, std::string_view table, std::string_view tag) {
    std::string t(table), g(tag);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes of non-ASCII letters can be.
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : g) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return quoteIdent(std::string(prefix) + t + "$" + g);
}

// Collects each field once, in the order of first use. createSearchTag lists these in its update
// trigger, so a field missed here would leave kept keys stale when it changes.
void collectFields(const ExprNode& n, std::vector<std::string>& out) {
    if (n.kind == ExprNode::Kind::Field && std::find(out.begin(), out.end(), n.op) == out.end())
        out.push_back(n.op);
    for (const auto& a : n.args) collectFields(*a, out);
}

}  // namespace

std::string indexName(std::string_view table, std::string_view tag) {
    return objectName("_kvx_", table, tag);
}

Result<CompiledSearchTag> compileSearchTag(std::string_view table, const SearchTag& tag,
                                           const std::vector<FieldDef>& fields) {
    if (!validName(tag.name))
        return Status::fail(err::InvalidValue, "Ungültiger Indexname \"" + tag.name + "\"");
    // Parsed here rather than by compileText, because collectFields needs the tree afterwards.
    auto c = Condition::parse(tag.key, fields);
    if (!c) return c.status();
    if (c->type() != ExprType::Text)
        return Status::fail(err::Syntax, "Ein Suchindex braucht einen Textschlüssel: " + tag.key);
    CompileOptions o;
    o.inlineLiterals = true;
    auto key = compileSql(*c, o);
    if (!key) return key.status();
    CompiledSearchTag out;
    out.tag = tag;
    out.table = std::string(table);
    // Kept exactly as the Compiler wrote it. searchTagTerm compares it character by character, so
    // even an added bracket would keep the tag from being found.
    out.keySql = key->sql;
    collectFields(c->root(), out.keyFields);
    // The prefixes differ from each other and from that of indexName, so an index tag and a search
    // tag of one name can exist side by side.
    out.copyTable = objectName("_kvs_", table, tag.name);
    out.indexTable = objectName("_kvt_", table, tag.name);
    return out;
}

// Doubles quotes inside the name, so a"b becomes "a""b" and cannot end the identifier early.
std::string quoteIdent(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

// Index counts from 1, as SQLite does. Logicals and dates are bound in the form in which the
// Compiler inlines them, 1 or 0 and the key text, so both ways compare alike. SQLITE_TRANSIENT
// makes SQLite copy the bytes at once, which the local key strings need because they end with
// their case.
void bindValue(sqlite3_stmt* stmt, int index, const Value& v) {
    switch (v.type()) {
        case ValueType::Null:
            sqlite3_bind_null(stmt, index);
            break;
        case ValueType::Text:
        case ValueType::Memo:
            sqlite3_bind_text(stmt, index, v.asText().data(), static_cast<int>(v.asText().size()),
                              SQLITE_TRANSIENT);
            break;
        case ValueType::Number:
            sqlite3_bind_double(stmt, index, v.asNumber());
            break;
        case ValueType::Integer:
            sqlite3_bind_int64(stmt, index, v.asInteger());
            break;
        case ValueType::Logical:
            sqlite3_bind_int(stmt, index, v.asLogical() ? 1 : 0);
            break;
        case ValueType::Date: {
            std::string k = v.asDate().key();
            sqlite3_bind_text(stmt, index, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
            break;
        }
        case ValueType::DateTime: {
            std::string k = v.asDateTime().key();
            sqlite3_bind_text(stmt, index, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
            break;
        }
        case ValueType::Blob: {
            const auto& b = v.asBlob();
            if (b.empty()) {  // a null pointer would bind null
                sqlite3_bind_zeroblob(stmt, index, 0);
                break;
            }
            sqlite3_bind_blob(stmt, index, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

// Bit 0 is the decimal comma, bit 1 the century, then follow the date mark from bit 8, the year
// window from 16 and the thousands separator from 32. A comma, no century and '.' (46) as date
// mark give 1 + 46 * 256 = 11777 in the low 16 bits. Keys with STR or DTOC hold this number in
// their SQL, so another layout would change that SQL.
long long formatsCode(const text::Formats& f) {
    long long code = 0;
    if (f.decimalPoint == ',') code |= 1;
    if (f.century) code |= 2;
    code |= static_cast<long long>(static_cast<unsigned char>(f.dateMark)) << 8;
    code |= static_cast<long long>(f.yearWindowStart & 0xFFFF) << 16;
    // Widened before the shift, because shifting a 32-bit int by 32 is undefined.
    code |= static_cast<long long>(static_cast<unsigned char>(f.thousandsSeparator)) << 32;
    return code;
}

// Must mirror the layout of formatsCode. A decimal point other than the comma comes back as '.',
// and only the low 16 bits of the year window survive the round trip.
text::Formats formatsFromCode(long long code) {
    text::Formats f;
    f.decimalPoint = (code & 1) ? ',' : '.';
    f.century = (code & 2) != 0;
    f.dateMark = static_cast<char>((code >> 8) & 0xFF);
    f.yearWindowStart = static_cast<int>((code >> 16) & 0xFFFF);
    f.thousandsSeparator = static_cast<char>((code >> 32) & 0xFF);
    return f;
}

}  // namespace kalvera::tables
