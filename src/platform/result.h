#pragma once
// Errors are values: every platform operation answers with a Status, or a Result carrying a value.
// The error numbers are the ones the application's error handler decides on.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kalvera {

namespace err {
inline constexpr int None = 0;
inline constexpr int FileNotFound = 1;
inline constexpr int FileInUse = 3;         // file is in use (opening refused)
inline constexpr int EndOfFile = 4;         // no current record (end of the table)
inline constexpr int RecordOutOfRange = 5;  // no record with that number
inline constexpr int FileExists = 7;        // a table or file of that name exists already
inline constexpr int AliasNotFound = 13;
inline constexpr int InvalidValue = 11;          // wrong type or out of range
inline constexpr int AliasInUse = 24;            // an alias of that name is open already
inline constexpr int BeginningOfFile = 38;       // skipped before the first record
inline constexpr int FieldNotFound = 47;         // unknown field name
inline constexpr int RecordLocked = 109;         // record is locked by another user
inline constexpr int Syntax = 10;                // malformed condition or expression
inline constexpr int UncommittedChanges = 1545;  // the table buffer holds changes not yet committed
inline constexpr int UpdateConflict = 1585;      // row changed by another user since it was buffered
inline constexpr int MissingIndexTag = 1683;
inline constexpr int KeyNotUnique = 1884;  // a unique index tag refuses a second row with the key
inline constexpr int FileAccessDenied = 1705;
inline constexpr int ExclusiveElsewhere = 2005;  // a file needed exclusively is in use by another user
inline constexpr int Io = 1104;                  // reading or writing a file failed
inline constexpr int TimedOut = 3001;            // a wait for a process or a file ran out of time
inline constexpr int NotPermitted = 3002;        // the program may not do this (e.g. end a foreign process)
}  // namespace err

struct [[nodiscard]] Status {
    int number = err::None;
    std::string message;

    static Status ok() { return {}; }
    static Status fail(int number, std::string message) { return {number, std::move(message)}; }
    bool isOk() const { return number == err::None; }
    explicit operator bool() const { return isOk(); }
};

template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Status failure) : status_(std::move(failure)) {}
    static Result fail(int number, std::string message) {
        return Result(Status::fail(number, std::move(message)));
    }

    bool isOk() const { return status_.isOk(); }
    explicit operator bool() const { return isOk(); }
    const Status& status() const { return status_; }
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }

  private:
    std::optional<T> value_;
    Status status_;
};

// Goes on after an operation whose failure leaves nothing wrong that the caller relies on; `why` says, at
// the call, why going on is right there. A failure that loses or corrupts data, or one that the user must
// hear of, is handled or handed to the error handler instead.
inline void proceedDespite(const Status& failure, std::string_view why) {
    (void)failure;
    (void)why;
}
template <class T>
void proceedDespite(const Result<T>& failure, std::string_view why) {
    proceedDespite(failure.status(), why);
}

}  // namespace kalvera
