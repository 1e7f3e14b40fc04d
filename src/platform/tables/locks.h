#pragma once
// The locks one workspace holds on the lock file of one database. Each table has one open description of the
// lock file in each workspace that uses it; the table's open lock and all its record locks are ranges on that
// description, so that a workspace can hold any number of record locks with one file descriptor per table.
// Workspaces and processes exclude each other (their descriptions differ); aliases of one workspace share the
// locks by counting their holders.
//
// Layout of the lock file: byte 0 the database's open lock; for the table with lock slot s the byte
// (s + 1) << 32 is its open lock and the bytes after it are the record locks, one per record number.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>

#include "platform/os/filelock.h"
#include "platform/result.h"

namespace kalvera::tables {

class LockSet {
  public:
    explicit LockSet(std::filesystem::path lockFile) : file_(std::move(lockFile)) {}

    static long long tableByte(long long slot) { return (slot + 1) << 32; }

    // Holds the table open, shared or exclusive; refused (err::FileAccessDenied) after `retry` when the table
    // is held exclusively elsewhere, or, for exclusive, held at all elsewhere.
    Status openTable(long long slot, bool exclusive, std::chrono::milliseconds retry);
    void closeTable(long long slot, bool exclusive);
    // For an operation that needs the table to itself: turns a shared open lock exclusive for the time of
    // the operation (err::ExclusiveElsewhere while others hold it); endExclusive turns it back.
    Status beginExclusive(long long slot, std::chrono::milliseconds retry, bool& changed);
    void endExclusive(long long slot, bool changed);

    Status lockRecord(long long slot, std::int64_t recno,
                      std::chrono::milliseconds retry);  // err::RecordLocked
    void unlockRecord(long long slot, std::int64_t recno);
    bool holdsRecord(long long slot, std::int64_t recno) const;

    const std::filesystem::path& file() const { return file_; }

  private:
    struct TableEntry {
        os::LockFile file;      // the one description of this table's locks
        bool openHeld = false;  // the open lock is held
        os::LockMode openMode = os::LockMode::Shared;
        int shared = 0;
        int exclusive = 0;
        std::map<std::int64_t, int> records;  // record number -> holders
    };
    Result<TableEntry*> entry(long long slot);
    void dropIfUnused(long long slot);

    std::filesystem::path file_;
    std::map<long long, TableEntry> tables_;
};

}  // namespace kalvera::tables
