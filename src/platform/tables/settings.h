#pragma once
// The settings of a workspace. Settings::form() is the fixed set that every form's workspace works with;
// the engine acts on the ones marked (engine), the others are kept for the forms layer.

#include <chrono>
#include <string>

#include "platform/text/germanformat.h"

namespace kalvera::tables {

enum class Buffering { None, Pessimistic };

// How long a lock attempt is repeated before it is refused: record and table locks of a workspace, and the
// open lock of a database.
inline constexpr std::chrono::milliseconds kLockRetry{3000};

struct Settings {
    bool ansi = true;  // (engine) SQL-like operations compare texts over the longer length
    bool autoFlush = false;
    int memoBlockSize = 64;
    bool carry = false;                 // (engine) a new record starts as a copy of the current one when on
    std::string collation = "GENERAL";  // index tags always sort by GENERAL
    bool confirm = true;
    std::string currencySymbol;  // shown right of the number
    bool currencyLeft = false;
    int decimals = 2;           // decimals of computed results shown
    bool deletedHidden = true;  // (engine) rows marked deleted are invisible
    bool exact = true;       // (engine) "=" on texts needs equal texts, else the left starts with the right
    bool exclusive = false;  // (engine) tables open exclusively unless told otherwise
    int firstDayOfWeek = 2;  // Monday
    bool fieldsRestriction = false;
    bool fixedDecimals = false;
    int firstWeekOfYear = 2;  // the first week with four or more days
    int hours = 24;
    bool autoLocks = false;
    int memoWidth = 120;
    bool multiLocks = true;   // (engine) several record locks per table; off: a new lock drops the others
    bool nearMatch = false;   // (engine) a failed seek stops on the next key instead of the end
    bool nullValues = false;  // values are never null: blanks of the field's type
    std::chrono::milliseconds lockRetry = kLockRetry;  // (engine) how long a lock attempt is repeated
    bool safety = false;
    bool systemFormats = true;  // kept for the record: the formats below stay German regardless
    bool talk = false;
    bool unique = false;
    Buffering buffering = Buffering::Pessimistic;  // (engine)
    text::Formats formats;  // (engine) decimal comma, thousands point, dd.mm.yy; century off

    // The workspace settings of a form.
    static Settings form() { return Settings{}; }
    // A workspace that writes every change at once (the message window, the input dialog).
    static Settings unbuffered() {
        Settings s;
        s.buffering = Buffering::None;
        return s;
    }
};

}  // namespace kalvera::tables
