/*
 * Gives SQLite text, number, date and time functions and the collation GENERAL.
 * registerSqlFunctions enters callStrict for each row of kFns, with the row as user data;
 * callStrict answers NULL for NULL arguments and otherwise runs the row's function. The functions
 * read their arguments through helpers such as textArg and intArg and hand the answer to a
 * sqlite3_result call. They keep no state between calls, because they are registered as
 * deterministic; even the formats arrive as an argument.
 */
#include "platform/tables/sqlfunctions.h"

#include <sqlite3.h>

#include <cmath>
#include <string>
#include <string_view>

#include "platform/tables/sqlcompile.h"
#include "platform/tables/sqlite.h"
#include "platform/text/collation.h"
#include "platform/text/germanformat.h"
#include "platform/text/rounding.h"
#include "platform/text/utf8.h"

namespace kalvera::tables {

namespace {

// The longest text that SPACE, REPLICATE, PADL and PADR build, in bytes: the longest character string of
// the xBase dialect the conditions follow.
constexpr long long kMaxBuilt = 16'777'184;

// The prefix kFunctionFault lets sqliteFailure recognise the message and answer err::InvalidValue.
// SQLite copies the message, so the local string may end here.
void tooLong(sqlite3_context* ctx) {
    std::string m = std::string(kFunctionFault) + "Text länger als " + std::to_string(kMaxBuilt) + " Zeichen";
    sqlite3_result_error(ctx, m.c_str(), -1);
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// sqlite3_value_text comes first because it may convert the value, and the byte count must be that
// of the converted text. The view points into SQLite's memory, so it must not outlive the function
// call.
std::string_view textArg(sqlite3_value* v) {
    const unsigned char* p = sqlite3_value_text(v);
    int n = sqlite3_value_bytes(v);
    return p ? std::string_view(reinterpret_cast<const char*>(p), n) : std::string_view();
}

double num(sqlite3_value* v) { return sqlite3_value_double(v); }
// Cuts the fraction, so -2.9 gives -2; infinities and NaN give 0. The bounds come before the cast,
// which is undefined for a double outside long long, and leave callers room to add to the result.
long long intArg(sqlite3_value* v) {
    double d = sqlite3_value_double(v);
    if (!std::isfinite(d)) return 0;
    if (d > 1e15) return static_cast<long long>(1e15);
    if (d < -1e15) return static_cast<long long>(-1e15);
    return static_cast<long long>(std::trunc(d));
}

// SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because callers pass local
// strings and views into their arguments.
void resultText(sqlite3_context* ctx, std::string_view s) {
    // An empty view may have no data; SQLite would read a null pointer as NULL.
    sqlite3_result_text(ctx, s.data() ? s.data() : "", static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

text::Date dateArg(sqlite3_value* v) { return text::Date::fromKey(textArg(v)); }
text::DateTime dateTimeArg(sqlite3_value* v) { return text::DateTime::fromKey(textArg(v)); }
text::Formats formatsArg(sqlite3_value* v) { return formatsFromCode(sqlite3_value_int64(v)); }

// The length of a text to build: negative counts as 0; above kMaxBuilt the function fails.
bool builtLength(sqlite3_context* ctx, sqlite3_value* v, long long& n) {
    n = intArg(v);
    if (n < 0) n = 0;
    if (n > kMaxBuilt) {
        tooLong(ctx);
        return false;
    }
    return true;
}

// Registered through callStrict, which answers NULL for a NULL argument before the function runs.
#define KV_FN(name) void name(sqlite3_context* ctx, [[maybe_unused]] int argc, sqlite3_value** argv)

KV_FN(kvUpper) { resultText(ctx, text::upper(textArg(argv[0]))); }
KV_FN(kvLower) { resultText(ctx, text::lower(textArg(argv[0]))); }
KV_FN(kvLeft) {
    long long n = intArg(argv[1]);
    // A count below 1 is caught before the cast to size_t, which would turn -1 into a huge length.
    resultText(
        ctx, n <= 0 ? std::string_view() : text::charSlice(textArg(argv[0]), 0, static_cast<std::size_t>(n)));
}
KV_FN(kvRight) {
    std::string_view s = textArg(argv[0]);
    long long n = intArg(argv[1]);
    long long len = static_cast<long long>(text::charCount(s));
    if (n <= 0) return resultText(ctx, std::string_view());
    if (n >= len) return resultText(ctx, s);
    resultText(ctx, text::charSlice(s, static_cast<std::size_t>(len - n)));
}
KV_FN(kvSubstr) {
    std::string_view s = textArg(argv[0]);
    long long start = intArg(argv[1]);
    // A start below 1 is raised to 1 without shortening the length: start -1 with length 3 gives
    // characters 1 to 3.
    if (start < 1) start = 1;
    if (argc > 2) {
        long long n = intArg(argv[2]);
        if (n <= 0) return resultText(ctx, std::string_view());
        return resultText(
            ctx, text::charSlice(s, static_cast<std::size_t>(start - 1), static_cast<std::size_t>(n)));
    }
    resultText(ctx, text::charSlice(s, static_cast<std::size_t>(start - 1)));
}
KV_FN(kvAt) {
    std::string_view needle = textArg(argv[0]), hay = textArg(argv[1]);
    if (needle.empty()) return sqlite3_result_double(ctx, 0);
    std::size_t p = hay.find(needle);
    // find answers a byte offset, which becomes a character position counted from 1: for "b" in
    // "äb" the offset is 2, one character stands before it, and the result is 2. 0 means not
    // found.
    sqlite3_result_double(ctx,
                          p == std::string_view::npos ? 0.0 : double(text::charCount(hay.substr(0, p)) + 1));
}
KV_FN(kvStr) {
    long long w = intArg(argv[1]), d = intArg(argv[2]);
    if (w < 1) w = 1;
    if (w > 255) w = 255;
    if (d < 0) d = 0;
    if (d > 18) d = 18;
    resultText(
        ctx, text::fixedNumber(num(argv[0]), static_cast<int>(w), static_cast<int>(d), formatsArg(argv[3])));
}
KV_FN(kvVal) { sqlite3_result_double(ctx, text::leadingNumber(textArg(argv[0]), formatsArg(argv[1]))); }
KV_FN(kvDtoc) {
    text::Date d = dateArg(argv[0]);
    // 1 as the second argument asks for the stored key form, which does not depend on the formats.
    if (intArg(argv[1]) == 1) return resultText(ctx, d.key());
    resultText(ctx, text::dateText(d, formatsArg(argv[2])));
}
KV_FN(kvTtoc) {
    text::DateTime t = dateTimeArg(argv[0]);
    if (intArg(argv[1]) == 1) return resultText(ctx, t.key());
    resultText(ctx, text::dateTimeText(t, formatsArg(argv[2])));
}
KV_FN(kvCtod) {
    auto d = text::parseDate(textArg(argv[0]), formatsArg(argv[1]));
    resultText(ctx, d ? d->key() : text::Date{}.key());
}
KV_FN(kvDtot) {
    text::Date d = dateArg(argv[0]);
    resultText(ctx, text::DateTime{d, 0}.key());
}
KV_FN(kvYear) { sqlite3_result_double(ctx, dateArg(argv[0]).year); }
KV_FN(kvMonth) { sqlite3_result_double(ctx, dateArg(argv[0]).month); }
KV_FN(kvDay) { sqlite3_result_double(ctx, dateArg(argv[0]).day); }
KV_FN(kvEmptyText) {
    for (char c : textArg(argv[0]))
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return sqlite3_result_int(ctx, 0);
    sqlite3_result_int(ctx, 1);
}
void pad(sqlite3_context* ctx, sqlite3_value** argv, bool left) {
    long long n;
    if (!builtLength(ctx, argv[1], n)) return;
    std::string_view fill = textArg(argv[2]);
    char f = fill.empty() ? ' ' : fill[0];
    std::string_view s = textArg(argv[0]);
    resultText(ctx, left ? text::padLeft(s, n, f) : text::padRight(s, n, f));
}
KV_FN(kvPadl) { pad(ctx, argv, true); }
KV_FN(kvPadr) { pad(ctx, argv, false); }
KV_FN(kvInt) { sqlite3_result_double(ctx, std::trunc(num(argv[0]))); }
KV_FN(kvRound) {
    long long d = intArg(argv[1]);
    if (d > 15) d = 15;
    if (d < -15) d = -15;
    sqlite3_result_double(ctx, text::roundHalfAway(num(argv[0]), static_cast<int>(d)));
}
// floor instead of trunc settles the sign: -7 and 3 give -7 - 3 * -3 = 2, while 7 and -3 give 7 -
// (-3 * -3) = -2. A divisor of 0 gives NULL.
KV_FN(kvMod) {
    double a = num(argv[0]), b = num(argv[1]);
    if (b == 0) return sqlite3_result_null(ctx);
    // The result takes the sign of the divisor.
    sqlite3_result_double(ctx, a - b * std::floor(a / b));
}
KV_FN(kvCeiling) { sqlite3_result_double(ctx, std::ceil(num(argv[0]))); }
KV_FN(kvFloor) { sqlite3_result_double(ctx, std::floor(num(argv[0]))); }
KV_FN(kvPow) {
    double r = std::pow(num(argv[0]), num(argv[1]));
    // Overflow, 0 to a negative power and a negative base with a fractional exponent end here as
    // NULL.
    if (!std::isfinite(r)) return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, r);
}
KV_FN(kvSpace) {
    long long n;
    if (!builtLength(ctx, argv[0], n)) return;
    resultText(ctx, std::string(static_cast<std::size_t>(n), ' '));
}
KV_FN(kvReplicate) {
    std::string_view s = textArg(argv[0]);
    long long n = intArg(argv[1]);
    if (n <= 0 || s.empty()) return resultText(ctx, std::string_view());
    // The limit counts bytes, not characters: a text of 3 bytes may be repeated at most 5592394
    // times.
    if (n > kMaxBuilt / static_cast<long long>(s.size())) return tooLong(ctx);  // no product that overflows
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (long long i = 0; i < n; ++i) out += s;
    resultText(ctx, out);
}
KV_FN(kvCminus) {
    // "a - b" moves the trailing blanks of a behind b.
    std::string_view a = textArg(argv[0]);
    std::string_view core = text::trimRight(a);
    std::string out(core);
    out += textArg(argv[1]);
    // The difference in size is the number of blanks cut from a: "ab  " and "cd" give "abcd  ", as
    // long as both texts together.
    out.append(a.size() - core.size(), ' ');
    resultText(ctx, out);
}
KV_FN(kvDadd) {
    text::Date d = dateArg(argv[0]);
    if (d.empty()) return resultText(ctx, d.key());
    resultText(ctx, text::Date::fromDays(d.toDays() + intArg(argv[1])).key());
}
KV_FN(kvDdiff) {
    text::Date a = dateArg(argv[0]), b = dateArg(argv[1]);
    // An empty date on either side gives 0, the same answer as for two equal dates.
    if (a.empty() || b.empty()) return sqlite3_result_double(ctx, 0);
    sqlite3_result_double(ctx, double(a.toDays() - b.toDays()));
}
long long secondsOf(const text::DateTime& t) { return t.date.toDays() * 86400 + t.seconds; }
KV_FN(kvTadd) {
    text::DateTime t = dateTimeArg(argv[0]);
    if (t.empty()) return resultText(ctx, t.key());
    long long s = secondsOf(t) + intArg(argv[1]);
    // Integer division rounds toward zero, but a time before day 0 belongs to the day below: s =
    // -1 gives -((1 + 86399) / 86400) = -1, and the seconds become -1 + 86400 = 86399. So the
    // seconds stay within 0 to 86399.
    long long days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    text::DateTime r{text::Date::fromDays(days), static_cast<int>(s - days * 86400)};
    resultText(ctx, r.key());
}
KV_FN(kvTdiff) {
    text::DateTime a = dateTimeArg(argv[0]), b = dateTimeArg(argv[1]);
    if (a.empty() || b.empty()) return sqlite3_result_double(ctx, 0);
    sqlite3_result_double(ctx, double(secondsOf(a) - secondsOf(b)));
}
KV_FN(kvStarts) {
    std::string_view a = textArg(argv[0]), b = textArg(argv[1]);
    // substr stops at the end of a, so an a shorter than b compares unequal; an empty b gives 1.
    sqlite3_result_int(ctx, a.substr(0, b.size()) == b ? 1 : 0);
}
KV_FN(kvContains) {
    std::string_view a = textArg(argv[0]), b = textArg(argv[1]);
    // Here a is the text sought and b the text searched. An empty a gives 0, although find would
    // report it at offset 0.
    sqlite3_result_int(ctx, !a.empty() && b.find(a) != std::string_view::npos ? 1 : 0);
}

// SQLite passes lengths in bytes and no terminator. Indexes on disk are sorted by this order, so a
// change in compareGeneral's answers would make existing ones wrong until they are rebuilt.
int collateGeneral(void*, int na, const void* a, int nb, const void* b) {
    return text::compareGeneral(std::string_view(static_cast<const char*>(a), na),
                                std::string_view(static_cast<const char*>(b), nb));
}

struct Fn {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

// NULL in, NULL out, as with SQLite's own functions; the Fn is the registration's user data.
void callStrict(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    static_cast<const Fn*>(sqlite3_user_data(ctx))->fn(ctx, argc, argv);
}

// Connections keep pointers to these rows, so the table must outlive them. SQLite enforces the
// argument counts, which is why the functions index argv unchecked; kvSubstr stands twice, once
// for each count it accepts.
const Fn kFns[] = {
    {"kv_upper", 1, kvUpper},
    {"kv_lower", 1, kvLower},
    {"kv_left", 2, kvLeft},
    {"kv_right", 2, kvRight},
    {"kv_substr", 2, kvSubstr},
    {"kv_substr", 3, kvSubstr},
    {"kv_at", 2, kvAt},
    {"kv_str", 4, kvStr},
    {"kv_val", 2, kvVal},
    {"kv_dtoc", 3, kvDtoc},
    {"kv_ttoc", 3, kvTtoc},
    {"kv_ctod", 2, kvCtod},
    {"kv_dtot", 1, kvDtot},
    {"kv_year", 1, kvYear},
    {"kv_month", 1, kvMonth},
    {"kv_day", 1, kvDay},
    {"kv_emptytext", 1, kvEmptyText},
    {"kv_padl", 3, kvPadl},
    {"kv_padr", 3, kvPadr},
    {"kv_int", 1, kvInt},
    {"kv_round", 2, kvRound},
    {"kv_mod", 2, kvMod},
    {"kv_ceiling", 1, kvCeiling},
    {"kv_floor", 1, kvFloor},
    {"kv_pow", 2, kvPow},
    {"kv_space", 1, kvSpace},
    {"kv_replicate", 2, kvReplicate},
    {"kv_cminus", 2, kvCminus},
    {"kv_dadd", 2, kvDadd},
    {"kv_ddiff", 2, kvDdiff},
    {"kv_tadd", 2, kvTadd},
    {"kv_tdiff", 2, kvTdiff},
    {"kv_starts", 2, kvStarts},
    {"kv_contains", 2, kvContains},
};

}  // namespace

// Must run before SQL using these names is prepared on the connection. The first failure ends it
// and gives SQLite's code, while entries made so far stay registered.
int registerSqlFunctions(sqlite3* db) {
    int rc = sqlite3_create_collation(db, "GENERAL", SQLITE_UTF8, nullptr, collateGeneral);
    if (rc != SQLITE_OK) return rc;
    for (const Fn& f : kFns) {
        // SQLite accepts only deterministic functions in index expressions, and SQLITE_INNOCUOUS
        // lets the schema's indexes and triggers call them even with trusted_schema off. The
        // const_cast only suits the parameter type; callStrict reads the row as const.
        rc =
            sqlite3_create_function(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                    const_cast<Fn*>(&f), callStrict, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

}  // namespace kalvera::tables
