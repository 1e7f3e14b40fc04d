#pragma once
// The pessimistic buffer of one alias: the rows changed since the last commit, each with the image it had
// when it was first changed (or locked), and the new rows, numbered -1, -2 ... until they are stored.
// Writing it compares every changed row with its image and refuses the whole write (err::UpdateConflict)
// when another user has changed or deleted the row meanwhile.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"
#include "platform/tables/value.h"

namespace kalvera::tables {

struct Row {
    std::int64_t recno = 0;  // at eof 0; a buffered new row < 0
    bool deleted = false;
    std::vector<Value> values;
};

// What the buffer needs of its table when it is written.
class RowStore {
  public:
    virtual ~RowStore() = default;
    // The row as stored now; err::RecordOutOfRange when it is gone.
    virtual Result<Row> storedRow(std::int64_t recno) = 0;
    virtual Status insertRow(const Row& row, std::int64_t& recno) = 0;
    // Writes `row` over `stored`, the row as it is stored now.
    virtual Status updateRow(const Row& row, const Row& stored) = 0;
};

class RowBuffer {
  public:
    bool empty() const { return entries_.empty(); }
    bool contains(std::int64_t recno) const { return entries_.count(recno) > 0; }
    bool isNew(std::int64_t recno) const;
    // The buffered values of a row; nullptr when the row is not buffered.
    const Row* current(std::int64_t recno) const;
    Row* changeable(std::int64_t recno);
    std::vector<std::int64_t> recnos() const;

    // Buffers a stored row with `image` as its original and current values.
    Row& keep(const Row& image);
    // Buffers a new row; answers its (negative) number.
    std::int64_t addNew(Row blank, Row current);

    // "1".."4" per field after the deletion mark's character; nullopt when the row is not buffered.
    std::optional<std::string> fieldState(std::int64_t recno) const;

    // Inside an open transaction: appends the new rows in the order they were added, then checks and writes
    // the changed ones. `inserted` maps the numbers of new rows to their record numbers.
    Status write(RowStore& store, std::map<std::int64_t, std::int64_t>& inserted) const;
    void clear() { entries_.clear(); }

  private:
    struct Entry {
        bool isNew = false;
        Row original;
        Row current;
    };
    std::map<std::int64_t, Entry> entries_;
    std::int64_t nextNew_ = -1;
};

}  // namespace kalvera::tables
