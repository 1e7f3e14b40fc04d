/*
 * Turns the text of a table expression into a tree of typed, read-only nodes without evaluating
 * it. Condition::parse hands the text, the field list, the parameter values and the formats to a
 * Parser, which reads one token at a time and descends from OR, the loosest operator, to single
 * operands. Types are settled on the way back up, so operands that do not fit are refused while
 * the operator's position is still known. The first failure ends the parse and travels up as a
 * Status. On success the Condition keeps its own copy of the text and shares ownership of the root
 * node.
 */
#include "platform/tables/condition.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <initializer_list>
#include <optional>

#include "platform/text/utf8.h"

namespace kalvera::tables {

namespace {

using NodeP = std::shared_ptr<const ExprNode>;

// AND, OR and NOT arrive as Op, not as Ident, so a field with one of these names cannot be
// addressed. Logical comes from .T. and .F. alone; a bare T or F is an ordinary identifier.
enum class Tok { End, Ident, Number, String, Date, Logical, Param, Op, LParen, RParen, Comma };

struct Token {
    Tok kind = Tok::End;
    std::string text;  // identifier (upper case for keywords), operator, literal text
    // Holds the value of a Number and also the index of a Param, so ?12 arrives here as 12.
    double number = 0;
    bool logical = false;
    // Zero-based offset of the token's first character in the source text; failStatus adds 1 for
    // the message.
    std::size_t pos = 0;
};

// Shifts a to z by 32 ('e' 101 becomes 'E' 69) and leaves other bytes as they are, so the result
// does not depend on the locale and multi-byte UTF-8 characters stay intact.
std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c -= 32;
    return out;
}

bool identStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool identChar(char c) { return identStart(c) || (c >= '0' && c <= '9'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Argument counts of one function; the argument types are checked separately in Parser::checkCall.
struct FunctionSig {
    const char* name;
    int minArgs;
    int maxArgs;  // -1: any number
};

// Names must be upper case, because call() compares them with the upper-cased identifier. A new
// entry also needs a branch in checkCall, which otherwise answers "wrong argument type" for it.
// conditionFunctions() hands the names out in this order.
const FunctionSig kFunctions[] = {
    {"UPPER", 1, 1}, {"LOWER", 1, 1},   {"ALLTRIM", 1, 1}, {"LTRIM", 1, 1},   {"RTRIM", 1, 1},
    {"TRIM", 1, 1},  {"LEFT", 2, 2},    {"RIGHT", 2, 2},   {"SUBSTR", 2, 3},  {"LEN", 1, 1},
    {"AT", 2, 2},    {"STR", 1, 3},     {"VAL", 1, 1},     {"DTOC", 1, 2},    {"CTOD", 1, 1},
    {"DTOS", 1, 1},  {"TTOC", 1, 2},    {"TTOD", 1, 1},    {"DTOT", 1, 1},    {"YEAR", 1, 1},
    {"MONTH", 1, 1}, {"DAY", 1, 1},     {"EMPTY", 1, 1},   {"DELETED", 0, 0}, {"RECNO", 0, 0},
    {"IIF", 3, 3},   {"BETWEEN", 3, 3}, {"INLIST", 2, -1}, {"PADL", 2, 3},    {"PADR", 2, 3},
    {"INT", 1, 1},   {"ABS", 1, 1},     {"ROUND", 2, 2},   {"MOD", 2, 2},     {"MAX", 2, 2},
    {"MIN", 2, 2},   {"CEILING", 1, 1}, {"FLOOR", 1, 1},   {"SPACE", 1, 1},   {"REPLICATE", 2, 2},
};

// Supplies the German type names for typeError. The switch has no default, so a compiler that
// warns about unhandled enumerators can point here when ExprType grows.
const char* typeName(ExprType t) {
    switch (t) {
        case ExprType::Text:
            return "Text";
        case ExprType::Number:
            return "Zahl";
        case ExprType::Logical:
            return "logischer Wert";
        case ExprType::Date:
            return "Datum";
        case ExprType::DateTime:
            return "Datum mit Uhrzeit";
        case ExprType::Blob:
            return "Binärfeld";
    }
    return "?";
}

// Recursive descent with one token of lookahead. Each precedence level has its method and calls
// the next tighter one: OR, AND, NOT, comparison, additive, multiplicative, sign, power, primary.
// A method starts with tok_ on its first token and, on success, leaves tok_ on the first token it
// did not use. The object only refers to the text, fields, parameters and formats, so these must
// outlive run(), which is meant for one pass since pos_ is not reset.
class Parser {
  public:
    Parser(std::string_view text, const std::vector<FieldDef>& fields, const std::vector<Value>& params,
           const text::Formats& formats)
        : s_(text), fields_(fields), params_(params), formats_(formats) {}

    Result<NodeP> run() {
        // Loads the first token; the parse methods read tok_ before they advance.
        if (!advance()) return error_;
        if (tok_.kind == Tok::End) return fail("leerer Ausdruck");
        auto n = parseOr();
        if (!n) return n;
        // parseOr stops at the first token it cannot use, so leftovers show up here: in "A B" the
        // tree for A is complete and B is refused.
        if (tok_.kind != Tok::End) return fail("unerwartetes \"" + tok_.text + "\"");
        return n;
    }

  private:
    std::string_view s_;
    const std::vector<FieldDef>& fields_;
    const std::vector<Value>& params_;
    const text::Formats& formats_;
    std::size_t pos_ = 0;
    Token tok_;
    // Set where advance() and its helpers return false, and returned by whoever called advance().
    // Other errors are returned directly and do not pass through this field.
    Status error_;

    Status failStatus(const std::string& what, std::size_t at) {
        return Status::fail(err::Syntax, "Syntaxfehler in \"" + std::string(s_) + "\" bei Zeichen " +
                                             std::to_string(at + 1) + ": " + what);
    }
    // Reports at the current token. Once advance() has moved on, the position of an earlier token
    // must be saved and given to failStatus instead.
    Result<NodeP> fail(const std::string& what) { return failStatus(what, tok_.pos); }

    // --- tokens
    bool advance() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n'))
            ++pos_;
        // Clearing the token first makes End the default kind, so running off the text needs no
        // special case, and a repeated call at the end yields End again. That is success; false
        // means a lexical error with error_ set.
        tok_ = Token{};
        tok_.pos = pos_;
        if (pos_ >= s_.size()) return true;
        char c = s_[pos_];
        // The length is checked before the comparison because a string_view need not be
        // terminated. The comparison ignores case, so .and. works like .AND.
        auto lex = [&](std::string_view w) {
            return pos_ + w.size() <= s_.size() && strncasecmp(s_.data() + pos_, w.data(), w.size()) == 0;
        };
        if (c == '.') {
            static const std::pair<const char*, const char*> dotWords[] = {
                {".AND.", "AND"}, {".OR.", "OR"}, {".NOT.", "NOT"}, {".T.", "T"}, {".F.", "F"}};
            for (auto [w, name] : dotWords) {
                if (lex(w)) {
                    pos_ += std::string_view(w).size();
                    // The first letter is enough to tell the cases apart: AND, OR and NOT begin
                    // with neither T nor F.
                    if (name[0] == 'T' || name[0] == 'F') {
                        tok_.kind = Tok::Logical;
                        tok_.logical = name[0] == 'T';
                    } else {
                        tok_.kind = Tok::Op;
                    }
                    tok_.text = name;
                    return true;
                }
            }
            // Reached when no dot word matched, so ".5" is a number while a dot before anything
            // but a digit is an error.
            if (pos_ + 1 < s_.size() && digit(s_[pos_ + 1])) return lexNumber();
            error_ = failStatus("unerwarteter Punkt", pos_);
            return false;
        }
        if (digit(c)) return lexNumber();
        if (identStart(c)) {
            std::size_t b = pos_;
            while (pos_ < s_.size() && identChar(s_[pos_])) ++pos_;
            tok_.kind = Tok::Ident;
            tok_.text = std::string(s_.substr(b, pos_ - b));
            std::string up = upperAscii(tok_.text);
            // Keywords are recognised in any case and stored in upper case, as isOp expects. Other
            // identifiers keep the typed spelling for messages; field() ignores case and call()
            // converts the name itself.
            if (up == "AND" || up == "OR" || up == "NOT") {
                tok_.kind = Tok::Op;
                tok_.text = up;
            }
            return true;
        }
        if (c == '"' || c == '\'' || c == '[')
            return lexEnclosed(Tok::String, c == '[' ? ']' : c, "Text ohne Ende");
        if (c == '{') return lexEnclosed(Tok::Date, '}', "Datum ohne Ende");
        if (c == '?') {
            std::size_t b = ++pos_;
            while (pos_ < s_.size() && digit(s_[pos_])) ++pos_;
            // One or two digits are accepted, which also keeps the atoi below far from overflow.
            // ?0 passes here and is refused in parsePrimary, where the index is checked against
            // the parameters given.
            if (pos_ == b || pos_ - b > 2) {
                error_ = failStatus("Parameter ohne Nummer", b - 1);
                return false;
            }
            tok_.kind = Tok::Param;
            tok_.number = std::atoi(std::string(s_.substr(b, pos_ - b)).c_str());
            tok_.text = "?" + std::string(s_.substr(b, pos_ - b));
            return true;
        }
        // The two-character operators must stand before their one-character beginnings, since the
        // first match wins. With "<" ahead of "<=", the text "a <= 1" would yield "<" followed by
        // a stray "=".
        static const char* ops[] = {"**", "==", "<>", "!=", "<=", ">=", "+", "-", "*",
                                    "/",  "%",  "^",  "=",  "#",  "<",  ">", "$", "!"};
        for (const char* op : ops) {
            if (lex(op)) {
                pos_ += std::string_view(op).size();
                tok_.kind = Tok::Op;
                tok_.text = op;
                // Synonyms are reduced to one spelling here, so the parser and the finished tree
                // know only "^", "<>" and "NOT".
                if (tok_.text == "**") tok_.text = "^";
                if (tok_.text == "!=" || tok_.text == "#") tok_.text = "<>";
                if (tok_.text == "!") tok_.text = "NOT";
                return true;
            }
        }
        if (c == '(' || c == ')' || c == ',') {
            tok_.kind = c == '(' ? Tok::LParen : c == ')' ? Tok::RParen : Tok::Comma;
            tok_.text = std::string(1, c);
            ++pos_;
            return true;
        }
        error_ = failStatus("unzulässiges Zeichen \"" + std::string(1, c) + "\"", pos_);
        return false;
    }

    // A token from the character at pos_ up to `close`; its text is what stands between.
    bool lexEnclosed(Tok kind, char close, const char* unterminated) {
        // There is no escape character: the first closing mark ends the token. A text containing a
        // double quote therefore needs another delimiter, as in 'a"b' or [a"b]. For 'ab' at offset
        // 0 the end is found at 3, the text is the 2 characters from offset 1, and reading resumes
        // at 4.
        std::size_t e = s_.find(close, pos_ + 1);
        if (e == std::string_view::npos) {
            error_ = failStatus(unterminated, pos_);
            return false;
        }
        tok_.kind = kind;
        tok_.text = std::string(s_.substr(pos_ + 1, e - pos_ - 1));
        pos_ = e + 1;
        return true;
    }

    bool lexNumber() {
        std::size_t b = pos_;
        while (pos_ < s_.size() && digit(s_[pos_])) ++pos_;
        // A dot belongs to the number only if a digit follows. That keeps "A=1.AND.B=2" readable:
        // the number ends after 1 and ".AND." becomes the next token. For ".5" the first loop
        // reads nothing and this branch takes the dot.
        if (pos_ < s_.size() && s_[pos_] == '.' && pos_ + 1 < s_.size() && digit(s_[pos_ + 1])) {
            ++pos_;
            while (pos_ < s_.size() && digit(s_[pos_])) ++pos_;
        }
        // Refuses "12abc" and "1e5" as a whole instead of splitting them into a number and an
        // identifier; exponents are not part of the syntax.
        if (pos_ < s_.size() && identChar(s_[pos_])) {
            error_ = failStatus("ungültige Zahl", b);
            return false;
        }
        std::string t(s_.substr(b, pos_ - b));
        double v = 0;
        // from_chars ignores the locale, so the decimal separator is a point even where the system
        // uses a comma.
        std::from_chars(t.data(), t.data() + t.size(), v);
        tok_.kind = Tok::Number;
        tok_.number = v;
        tok_.text = t;
        return true;
    }

    // Expects the normalised spelling that advance() stores: asking for "!=" or "!" would not
    // match anything.
    bool isOp(const char* op) const { return tok_.kind == Tok::Op && tok_.text == op; }

    // --- nesting
    int nesting_ = 0;
    // Counts one level of nesting for as long as it lives; deeper than kMaxNesting is refused.
    class Level {
      public:
        explicit Level(Parser& p) : p_(p) { ++p_.nesting_; }
        // Runs on error returns as well, so sibling operands start from the same count and only
        // real nesting adds up.
        ~Level() { --p_.nesting_; }
        // A copy would lower the counter a second time when destroyed.
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
        // The constructor has already counted this level, so the 64th is accepted and the 65th
        // refused. Callers must ask before they recurse, as this is what bounds the parser's use
        // of the stack.
        bool tooDeep() const { return p_.nesting_ > kMaxNesting; }

      private:
        Parser& p_;
    };
    Result<NodeP> tooDeep() {
        return fail("zu tief verschachtelt (höchstens " + std::to_string(kMaxNesting) + " Ebenen)");
    }

    // --- nodes
    static NodeP make(ExprNode n) {
        // Children are finished before their parent, so their depths are final. A leaf keeps 1, "a
        // + b" gets 2 and "a + b + c" gets 3. After this the node is const and can be shared
        // without being changed.
        for (const auto& a : n.args) n.depth = std::max(n.depth, a->depth + 1);
        return std::make_shared<const ExprNode>(std::move(n));
    }
    static NodeP literal(Value v, ExprType t) {
        ExprNode n;
        n.kind = ExprNode::Kind::Literal;
        n.type = t;
        n.value = std::move(v);
        return make(std::move(n));
    }

    static NodeP binary(const std::string& op, NodeP a, NodeP b, ExprType t) {
        ExprNode n;
        n.kind = ExprNode::Kind::Binary;
        n.op = op;
        n.type = t;
        n.args = {std::move(a), std::move(b)};
        return make(std::move(n));
    }
    static NodeP unary(const std::string& op, NodeP a, ExprType t) {
        ExprNode n;
        n.kind = ExprNode::Kind::Unary;
        n.op = op;
        n.type = t;
        n.args = {std::move(a)};
        return make(std::move(n));
    }

    // `b` is null for unary operators, and the message then names one type. `at` is the operator's
    // position, saved by the caller because tok_ has moved past the right operand.
    Result<NodeP> typeError(const std::string& op, const NodeP& a, const NodeP& b, std::size_t at) {
        std::string what = "\"" + op + "\" passt nicht zu " + typeName(a->type);
        if (b) what += std::string(" und ") + typeName(b->type);
        return failStatus(what, at);
    }

    // Operands read by `operand`, joined from the left by the operators `ops`; `resultType` answers the type
    // of "a op b", or nothing when the operator does not fit the operands.
    template <class ResultType>
    Result<NodeP> parseChain(std::initializer_list<const char*> ops, Result<NodeP> (Parser::*operand)(),
                             ResultType resultType) {
        auto left = (this->*operand)();
        if (!left) return left;
        NodeP n = *left;
        while (std::any_of(ops.begin(), ops.end(), [&](const char* op) { return isOp(op); })) {
            // Operator and position are copied before advance() overwrites tok_.
            std::string op = tok_.text;
            std::size_t at = tok_.pos;
            if (!advance()) return error_;
            auto right = (this->*operand)();
            if (!right) return right;
            std::optional<ExprType> t = resultType(op, n->type, (*right)->type);
            if (!t) return typeError(op, n, *right, at);
            // The joined node becomes the left side of the next round, so "8 - 3 - 2" is built as
            // (8 - 3) - 2.
            n = binary(op, n, *right, *t);
            // The loop does not recurse, so the nesting limit does not see a long chain, yet each
            // operator deepens the tree by a level. Functions that walk the tree recursively, such
            // as usesState, depend on this bound. With plain operands, 255 operators give depth
            // 256 and pass; one more is refused.
            if (n->depth > kMaxTreeDepth) return failStatus("Ausdruck zu lang", at);
        }
        return n;
    }

    // Both sides must be Logical; numbers are not read as truth values, so "1 AND .T." is a type
    // error.
    static std::optional<ExprType> logicalOperands(const std::string&, ExprType a, ExprType b) {
        if (a == ExprType::Logical && b == ExprType::Logical) return ExprType::Logical;
        return std::nullopt;
    }

    Result<NodeP> parseOr() { return parseChain({"OR"}, &Parser::parseAnd, logicalOperands); }

    Result<NodeP> parseAnd() { return parseChain({"AND"}, &Parser::parseNot, logicalOperands); }

    // NOT sits between AND and the comparisons: "NOT a = b" means NOT (a = b), while "NOT a AND b"
    // means (NOT a) AND b. The recursion allows "NOT NOT a", at one nesting level per NOT.
    Result<NodeP> parseNot() {
        if (isOp("NOT")) {
            std::size_t at = tok_.pos;
            Level level(*this);
            if (level.tooDeep()) return tooDeep();
            if (!advance()) return error_;
            auto inner = parseNot();
            if (!inner) return inner;
            if ((*inner)->type != ExprType::Logical) return typeError("NOT", *inner, nullptr, at);
            return unary("NOT", *inner, ExprType::Logical);
        }
        return parseComparison();
    }

    // Takes at most one comparison. In "a = b = c" the second "=" is left unread and the caller
    // refuses it; brackets are needed to compare a logical result further.
    Result<NodeP> parseComparison() {
        auto left = parseAdditive();
        if (!left) return left;
        static const char* rel[] = {"=", "==", "<>", "<", "<=", ">", ">=", "$"};
        for (const char* op : rel) {
            if (!isOp(op)) continue;
            std::size_t at = tok_.pos;
            std::string o = tok_.text;
            if (!advance()) return error_;
            auto right = parseAdditive();
            if (!right) return right;
            ExprType a = (*left)->type, b = (*right)->type;
            // Types must be identical, so a Date is not comparable with a DateTime unless one side
            // is converted, for instance with TTOD(). Blobs cannot be compared at all, and "$"
            // narrows the rule to two texts.
            bool ok = a == b && a != ExprType::Blob;
            if (o == "$") ok = a == ExprType::Text && b == ExprType::Text;
            if (!ok) return typeError(o, *left, *right, at);
            return binary(o, *left, *right, ExprType::Logical);
        }
        return left;
    }

    // Besides numbers and texts, this level types date arithmetic: a date plus or minus a number
    // keeps the date's type, a number plus a date works in that order too, and the difference of
    // two values of the same date type is a Number. So {^2024-01-31} - {^2024-01-01} + 1 is a
    // Number, while the sum of two dates is refused.
    Result<NodeP> parseAdditive() {
        return parseChain({"+", "-"}, &Parser::parseMultiplicative,
                          [](const std::string& op, ExprType a, ExprType b) -> std::optional<ExprType> {
                              using E = ExprType;
                              if (a == E::Number && b == E::Number) return E::Number;
                              if (a == E::Text && b == E::Text) return E::Text;
                              if ((a == E::Date || a == E::DateTime) && b == E::Number) return a;
                              if (op == "+" && a == E::Number && (b == E::Date || b == E::DateTime)) return b;
                              if (op == "-" && a == b && (a == E::Date || a == E::DateTime)) return E::Number;
                              return std::nullopt;
                          });
    }

    Result<NodeP> parseMultiplicative() {
        return parseChain({"*", "/", "%"}, &Parser::parseUnary,
                          [](const std::string&, ExprType a, ExprType b) -> std::optional<ExprType> {
                              if (a == ExprType::Number && b == ExprType::Number) return ExprType::Number;
                              return std::nullopt;
                          });
    }

    // The sign binds looser than the power, so "-2 ^ 2" becomes -(2 ^ 2). A leading plus is
    // checked for a numeric operand and then dropped, leaving no node in the tree.
    Result<NodeP> parseUnary() {
        if (isOp("-") || isOp("+")) {
            std::string op = tok_.text;
            std::size_t at = tok_.pos;
            Level level(*this);
            if (level.tooDeep()) return tooDeep();
            if (!advance()) return error_;
            auto inner = parseUnary();
            if (!inner) return inner;
            if ((*inner)->type != ExprType::Number) return typeError(op, *inner, nullptr, at);
            if (op == "+") return inner;
            return unary("-", *inner, ExprType::Number);
        }
        return parsePower();
    }

    Result<NodeP> parsePower() {
        auto base = parsePrimary();
        if (!base) return base;
        if (isOp("^")) {
            std::size_t at = tok_.pos;
            Level level(*this);
            if (level.tooDeep()) return tooDeep();
            if (!advance()) return error_;
            // Reading the exponent through parseUnary permits a sign, as in "2 ^ -1", and makes
            // powers group from the right: "2 ^ 3 ^ 2" is 2 ^ (3 ^ 2). This recursion is why each
            // "^" takes a nesting level.
            auto exp = parseUnary();
            if (!exp) return exp;
            if ((*base)->type != ExprType::Number || (*exp)->type != ExprType::Number)
                return typeError("^", *base, *exp, at);
            return binary("^", *base, *exp, ExprType::Number);
        }
        return base;
    }

    Result<NodeP> parsePrimary() {
        // Copied because advance() overwrites tok_ while the branches still need the token's text,
        // value and position.
        Token t = tok_;
        switch (t.kind) {
            case Tok::Number:
                if (!advance()) return error_;
                return literal(Value(t.number), ExprType::Number);
            case Tok::String:
                if (!advance()) return error_;
                return literal(Value(t.text), ExprType::Text);
            case Tok::Logical:
                if (!advance()) return error_;
                return literal(Value(t.logical), ExprType::Logical);
            case Tok::Date: {
                auto lit = dateLiteral(t);
                if (!lit) return lit;
                if (!advance()) return error_;
                return lit;
            }
            case Tok::Param: {
                int i = static_cast<int>(t.number);
                // Checked before advancing, so fail() still points at the parameter itself.
                // Parameters count from 1, the vector from 0.
                if (i < 1 || i > static_cast<int>(params_.size()))
                    return fail("Parameter " + t.text + " fehlt");
                const Value& v = params_[i - 1];
                ExprNode n;
                n.kind = ExprNode::Kind::Param;
                // The node stores the value itself, since the parameter list does not outlive
                // Condition::parse. The node's type also comes from this value, so different
                // parameter values need a new parse.
                n.value = v;
                switch (v.type()) {
                    case ValueType::Text:
                    case ValueType::Memo:
                        n.type = ExprType::Text;
                        break;
                    case ValueType::Number:
                    case ValueType::Integer:
                        n.type = ExprType::Number;
                        break;
                    case ValueType::Logical:
                        n.type = ExprType::Logical;
                        break;
                    case ValueType::Date:
                        n.type = ExprType::Date;
                        break;
                    case ValueType::DateTime:
                        n.type = ExprType::DateTime;
                        break;
                    case ValueType::Blob:
                        n.type = ExprType::Blob;
                        break;
                    case ValueType::Null:
                        // Null carries no type to check the surrounding operators against, so it
                        // is refused here.
                        return fail("Parameter " + t.text + " ohne Wert");
                }
                if (!advance()) return error_;
                return make(std::move(n));
            }
            // Brackets only steer the grouping and leave no node behind. They count towards the
            // nesting limit but not towards the depth of the tree.
            case Tok::LParen: {
                Level level(*this);
                if (level.tooDeep()) return tooDeep();
                if (!advance()) return error_;
                auto inner = parseOr();
                if (!inner) return inner;
                if (tok_.kind != Tok::RParen) return fail("\")\" erwartet");
                if (!advance()) return error_;
                return inner;
            }
            case Tok::Ident: {
                // The token after the name decides between a function and a field, so a field may
                // share its name with a function: "YEAR" is looked up as a field, "YEAR(d)" as a
                // call.
                if (!advance()) return error_;
                if (tok_.kind == Tok::LParen) {
                    Level level(*this);
                    if (level.tooDeep()) return tooDeep();
                    return call(t);
                }
                return field(t);
            }
            case Tok::End:
                return fail("Ausdruck unvollständig");
            default:
                return fail("unerwartetes \"" + t.text + "\"");
        }
    }

    Result<NodeP> dateLiteral(const Token& t) {
        std::string_view body = text::trim(t.text);
        auto bad = [&] { return failStatus("ungültiges Datum {" + t.text + "}", t.pos); };
        // {} is a valid literal: a default-constructed Date, typed as Date.
        if (body.empty()) return literal(Value(Date{}), ExprType::Date);
        if (body[0] == '^') {
            // {^yyyy-mm-dd} or {^yyyy-mm-dd hh:mm[:ss]}
            std::string_view b = text::trim(body.substr(1));
            // The length check comes first and makes the fixed offsets below legal to read.
            if (b.size() < 10 || b[4] != '-' || b[7] != '-') return bad();
            auto num = [](std::string_view s, int& out) {
                auto r = std::from_chars(s.data(), s.data() + s.size(), out);
                // The whole piece must be consumed, so "1a" does not pass as 1.
                return r.ec == std::errc() && r.ptr == s.data() + s.size();
            };
            int y, m, d;
            if (!num(b.substr(0, 4), y) || !num(b.substr(5, 2), m) || !num(b.substr(8, 2), d) ||
                !Date::valid(y, m, d))
                return bad();
            Date date{y, m, d};
            std::string_view rest = text::trim(b.substr(10));
            if (rest.empty()) return literal(Value(date), ExprType::Date);
            int h = 0, mi = 0, sec = 0;
            if (rest.size() != 5 && rest.size() != 8) return bad();
            if (!num(rest.substr(0, 2), h) || rest[2] != ':' || !num(rest.substr(3, 2), mi)) return bad();
            if (rest.size() == 8 && (rest[5] != ':' || !num(rest.substr(6, 2), sec))) return bad();
            if (h > 23 || mi > 59 || sec > 59) return bad();
            // The time is held as seconds since midnight: 14:05:00 gives 14 * 3600 + 5 * 60 + 0 =
            // 50700.
            return literal(Value(DateTime{date, h * 3600 + mi * 60 + sec}), ExprType::DateTime);
        }
        // Without "^" the literal is read according to the formats given; a colon decides whether
        // it is a date-time or a plain date.
        if (body.find(':') != std::string_view::npos) {
            auto dt = text::parseDateTime(body, formats_);
            if (!dt || dt->empty()) return bad();
            return literal(Value(*dt), ExprType::DateTime);
        }
        auto d = text::parseDate(body, formats_);
        if (!d) return bad();
        return literal(Value(*d), ExprType::Date);
    }

    Result<NodeP> field(const Token& t) {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            const FieldDef& f = fields_[i];
            // Comparing the lengths first keeps a name from matching a longer one it merely
            // begins. The first match wins, and case is ignored.
            if (f.name.size() != t.text.size() ||
                strncasecmp(f.name.data(), t.text.data(), f.name.size()) != 0)
                continue;
            ExprNode n;
            n.kind = ExprNode::Kind::Field;
            // The tree refers to the field by position, so it fits only a field list in the same
            // order as the one used for parsing.
            n.field = static_cast<int>(i);
            n.op = f.name;
            n.width = f.type == FieldType::Character ? f.width : 0;
            switch (f.type) {
                case FieldType::Character:
                case FieldType::Memo:
                    n.type = ExprType::Text;
                    break;
                case FieldType::Numeric:
                case FieldType::Double:
                case FieldType::Integer:
                    n.type = ExprType::Number;
                    break;
                case FieldType::Logical:
                    n.type = ExprType::Logical;
                    break;
                case FieldType::Date:
                    n.type = ExprType::Date;
                    break;
                case FieldType::DateTime:
                    n.type = ExprType::DateTime;
                    break;
                case FieldType::General:
                    n.type = ExprType::Blob;
                    break;
            }
            return make(std::move(n));
        }
        return Status::fail(err::FieldNotFound, "Feld \"" + t.text + "\" ist in der Tabelle nicht vorhanden");
    }

    // Entered with tok_ on "(", while the caller's Level stays alive and covers the arguments.
    // Each argument is a full expression starting at OR. After a comma another one must follow, so
    // "LEFT(a,)" fails in parsePrimary at the closing bracket.
    Result<NodeP> call(const Token& name) {
        std::string fn = upperAscii(name.text);
        const FunctionSig* sig = nullptr;
        for (const auto& f : kFunctions)
            if (fn == f.name) sig = &f;
        if (!sig) return failStatus("unbekannte Funktion " + fn, name.pos);
        if (!advance()) return error_;  // past "("
        std::vector<NodeP> args;
        if (tok_.kind != Tok::RParen) {
            for (;;) {
                auto a = parseOr();
                if (!a) return a;
                args.push_back(*a);
                if (tok_.kind == Tok::Comma) {
                    if (!advance()) return error_;
                    continue;
                }
                break;
            }
        }
        if (tok_.kind != Tok::RParen) return fail("\")\" erwartet");
        if (!advance()) return error_;
        int n = static_cast<int>(args.size());
        // Must come before checkCall, which reads a[0], a[1] and a[2] of some functions without
        // testing the size.
        if (n < sig->minArgs || (sig->maxArgs >= 0 && n > sig->maxArgs))
            return failStatus("falsche Anzahl Argumente für " + fn, name.pos);
        auto type = checkCall(fn, args);
        if (!type) return failStatus("falscher Argumenttyp für " + fn, name.pos);
        ExprNode node;
        node.kind = ExprNode::Kind::Call;
        node.op = fn;
        node.type = *type;
        node.args = std::move(args);
        return make(std::move(node));
    }

    // Answers the result type of a call, or nothing if the argument types do not fit. `is` is
    // false for an absent argument while `allNum` passes over it, which is how optional numbers
    // work: SUBSTR(t, 2) and SUBSTR(t, 2, 3) both satisfy is(0, Text) && allNum(1).
    static std::optional<ExprType> checkCall(const std::string& fn, const std::vector<NodeP>& a) {
        using E = ExprType;
        auto is = [&](std::size_t i, E t) { return i < a.size() && a[i]->type == t; };
        auto dateLike = [&](std::size_t i) { return is(i, E::Date) || is(i, E::DateTime); };
        auto allNum = [&](std::size_t from) {
            for (std::size_t i = from; i < a.size(); ++i)
                if (a[i]->type != E::Number) return false;
            return true;
        };
        if (fn == "UPPER" || fn == "LOWER" || fn == "ALLTRIM" || fn == "LTRIM" || fn == "RTRIM" ||
            fn == "TRIM")
            return is(0, E::Text) ? std::optional(E::Text) : std::nullopt;
        if (fn == "LEFT" || fn == "RIGHT" || fn == "SUBSTR" || fn == "REPLICATE")
            return is(0, E::Text) && allNum(1) ? std::optional(E::Text) : std::nullopt;
        if (fn == "LEN") return is(0, E::Text) ? std::optional(E::Number) : std::nullopt;
        if (fn == "AT") return is(0, E::Text) && is(1, E::Text) ? std::optional(E::Number) : std::nullopt;
        if (fn == "STR") return allNum(0) ? std::optional(E::Text) : std::nullopt;
        if (fn == "VAL") return is(0, E::Text) ? std::optional(E::Number) : std::nullopt;
        if (fn == "DTOC" || fn == "DTOS")
            return dateLike(0) && allNum(1) ? std::optional(E::Text) : std::nullopt;
        if (fn == "TTOC") return dateLike(0) && allNum(1) ? std::optional(E::Text) : std::nullopt;
        if (fn == "CTOD") return is(0, E::Text) ? std::optional(E::Date) : std::nullopt;
        if (fn == "TTOD") return dateLike(0) ? std::optional(E::Date) : std::nullopt;
        if (fn == "DTOT") return dateLike(0) ? std::optional(E::DateTime) : std::nullopt;
        if (fn == "YEAR" || fn == "MONTH" || fn == "DAY")
            return dateLike(0) ? std::optional(E::Number) : std::nullopt;
        if (fn == "EMPTY") return E::Logical;
        if (fn == "DELETED") return E::Logical;
        if (fn == "RECNO") return E::Number;
        // Both branches must share one type, since the node has to announce its type before the
        // condition is known.
        if (fn == "IIF")
            return is(0, E::Logical) && a[1]->type == a[2]->type ? std::optional(a[1]->type) : std::nullopt;
        if (fn == "BETWEEN" || fn == "INLIST") {
            // The remaining arguments are compared with the first, which may be of any type but
            // Blob.
            for (std::size_t i = 1; i < a.size(); ++i)
                if (a[i]->type != a[0]->type || a[0]->type == E::Blob) return std::nullopt;
            return E::Logical;
        }
        if (fn == "PADL" || fn == "PADR")
            return is(0, E::Text) && is(1, E::Number) && (a.size() < 3 || is(2, E::Text))
                       ? std::optional(E::Text)
                       : std::nullopt;
        if (fn == "INT" || fn == "ABS" || fn == "ROUND" || fn == "MOD" || fn == "CEILING" || fn == "FLOOR")
            return allNum(0) ? std::optional(E::Number) : std::nullopt;
        if (fn == "MAX" || fn == "MIN")
            return a[0]->type == a[1]->type && a[0]->type != E::Blob && a[0]->type != E::Logical
                       ? std::optional(a[0]->type)
                       : std::nullopt;
        if (fn == "SPACE") return allNum(0) ? std::optional(E::Text) : std::nullopt;
        return std::nullopt;
    }
};

// The kind is tested along with the name because field nodes also store their name in op; a field
// called RECNO must not count as the function.
bool usesState(const ExprNode& n) {
    if (n.kind == ExprNode::Kind::Call && (n.op == "DELETED" || n.op == "RECNO")) return true;
    return std::any_of(n.args.begin(), n.args.end(), [](const NodeP& a) { return usesState(*a); });
}

}  // namespace

Result<Condition> Condition::parse(std::string_view text, const std::vector<FieldDef>& fields,
                                   std::vector<Value> params, const text::Formats& formats) {
    // The parser keeps references to `params` and the other arguments; they stay valid because it
    // is used up before this function returns.
    Parser p(text, fields, params, formats);
    auto root = p.run();
    if (!root) return root.status();
    Condition c;
    c.text_ = std::string(text);
    c.root_ = *root;
    return c;
}

// Needs a Condition that came from a successful parse; a default-constructed one has no root to
// follow.
bool Condition::usesRowState() const { return usesState(*root_); }

const std::vector<std::string>& conditionFunctions() {
    // Built once on the first call, so the returned reference stays valid and later calls do not
    // copy the table again.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& f : kFunctions) v.push_back(f.name);
        return v;
    }();
    return names;
}

}  // namespace kalvera::tables
