/*
 * Holds changed and new rows in one map sorted by record number and writes them to a RowStore in
 * two passes, the new ones first. keep and addNew put rows in, current and changeable hand out
 * pointers into the map, and fieldState and write compare current values with original ones. write
 * leaves the map as it is, so the caller has to clear it once the rows are stored.
 */
#include "platform/tables/rowbuffer.h"

namespace kalvera::tables {

bool RowBuffer::isNew(std::int64_t recno) const {
    auto it = entries_.find(recno);
    return it != entries_.end() && it->second.isNew;
}

const Row* RowBuffer::current(std::int64_t recno) const {
    if (entries_.empty()) return nullptr;
    auto it = entries_.find(recno);
    return it == entries_.end() ? nullptr : &it->second.current;
}

// The pointer survives the adding of other rows, since a std::map does not move its elements;
// clear ends it.
Row* RowBuffer::changeable(std::int64_t recno) {
    auto it = entries_.find(recno);
    return it == entries_.end() ? nullptr : &it->second.current;
}

std::vector<std::int64_t> RowBuffer::recnos() const {
    std::vector<std::int64_t> out;
    out.reserve(entries_.size());
    for (const auto& [r, e] : entries_) out.push_back(r);
    return out;
}

Row& RowBuffer::keep(const Row& image) {
    Entry& e = entries_[image.recno];
    // A row buffered before is replaced whole: its pending changes and its earlier original are
    // gone.
    e = Entry{false, image, image};
    return e.current;
}

std::int64_t RowBuffer::addNew(Row blank, Row current) {
    // clear does not set the counter back, so later new rows get fresh numbers.
    std::int64_t r = nextNew_--;
    blank.recno = current.recno = r;
    entries_[r] = Entry{true, std::move(blank), std::move(current)};
    return r;
}

std::optional<std::string> RowBuffer::fieldState(std::int64_t recno) const {
    auto it = entries_.find(recno);
    if (it == entries_.end()) return std::nullopt;
    const Entry& b = it->second;
    // A stored row of three fields with only the second changed gives "1121", the deletion mark's
    // character first.
    char same = b.isNew ? '3' : '1', changed = b.isNew ? '4' : '2';
    std::string out;
    out += b.current.deleted != b.original.deleted ? changed : same;
    for (std::size_t i = 0; i < b.current.values.size(); ++i)
        out += b.current.values[i] == b.original.values[i] ? same : changed;
    return out;
}

Status RowBuffer::write(RowStore& store, std::map<std::int64_t, std::int64_t>& inserted) const {
    // New rows are appended in the order they were added: -1, -2, ...
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (!it->second.isNew) continue;
        std::int64_t r = 0;
        // Rows inserted before a failure stay in the store and in `inserted`; undoing them is up
        // to the caller's transaction.
        if (Status s = store.insertRow(it->second.current, r); !s) return s;
        inserted[it->first] = r;
    }
    for (const auto& [recno, b] : entries_) {
        if (b.isNew) continue;
        auto stored = store.storedRow(recno);
        if (!stored) {
            if (stored.status().number != err::RecordOutOfRange) return stored.status();
            return Status::fail(err::UpdateConflict,
                                "Datensatz " + std::to_string(recno) +
                                    " wurde inzwischen von einem anderen Benutzer gelöscht");
        }
        // This comes before the test for own changes, so a row that was kept but not changed can
        // refuse the write too.
        if (stored->deleted != b.original.deleted || stored->values != b.original.values)
            return Status::fail(err::UpdateConflict,
                                "Datensatz " + std::to_string(recno) +
                                    " wurde inzwischen von einem anderen Benutzer geändert");
        if (b.current.deleted == b.original.deleted && b.current.values == b.original.values) continue;
        if (Status s = store.updateRow(b.current, *stored); !s) return s;
    }
    return Status::ok();
}

}  // namespace kalvera::tables
