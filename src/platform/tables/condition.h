#pragma once
// The restricted condition language: the one place where typed or stored expressions are read (index keys,
// filters, searches, bulk changes). A text is parsed into a typed tree; field names are checked against the
// table; literals and ?1..?9 parameters become bound values. Nothing of the text ever reaches SQL as text.
//
// Syntax: fields; strings "..", '..' or [..]; numbers 12 or 12.5; dates {^2024-01-31}, {31.01.24}, {};
// date-times {^2024-01-31 14:05:00}; .T. .F.; parameters ?1 .. ?9; + - * / % ^ (and **), unary -;
// = == <> != # < <= > >= $ (left contained in right); AND OR NOT, .AND. .OR. .NOT., !; brackets; functions.
//
// Bounds: brackets, NOTs, signs, powers and function calls nest at most kMaxNesting deep, and no chain of
// operators makes the tree deeper than kMaxTreeDepth; beyond, the text is refused with err::Syntax.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/tables/tabledef.h"
#include "platform/tables/value.h"

namespace kalvera::tables {

inline constexpr int kMaxNesting = 64;
inline constexpr int kMaxTreeDepth = 256;

// Types of expressions; a memo field reads as Text, a general field as Blob.
enum class ExprType { Text, Number, Logical, Date, DateTime, Blob };

struct ExprNode {
    enum class Kind { Field, Literal, Param, Unary, Binary, Call };
    Kind kind = Kind::Literal;
    ExprType type = ExprType::Logical;
    std::string op;  // operator ("+", "=", "AND", "NOT", "-" unary ...) or function name (upper case)
    int field = -1;  // Field: index into the table's fields
    int width = 0;   // Field of type C: the field's width
    int depth = 1;   // levels of the tree below and including this node
    Value value;     // Literal and Param: the value
    std::vector<std::shared_ptr<const ExprNode>> args;
};

class Condition {
  public:
    // `params` are the values of ?1, ?2, ...; `formats` reads {dd.mm.yy} literals.
    static Result<Condition> parse(std::string_view text, const std::vector<FieldDef>& fields,
                                   std::vector<Value> params = {}, const text::Formats& formats = {});

    const std::string& text() const { return text_; }
    ExprType type() const { return root_->type; }
    const ExprNode& root() const { return *root_; }
    // Whether the expression refers to DELETED() or RECNO() (which the stored row alone cannot answer).
    bool usesRowState() const;

  private:
    std::string text_;
    std::shared_ptr<const ExprNode> root_;
};

// The functions the language knows, upper case (for the expression builder and for error texts).
const std::vector<std::string>& conditionFunctions();

}  // namespace kalvera::tables
