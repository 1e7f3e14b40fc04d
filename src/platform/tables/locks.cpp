/*
 * Counts the holders of table and record locks inside one workspace and turns the first and last
 * of them into byte-range locks on the lock file. An entry in tables_ appears when a slot is first
 * opened or has a record locked, and is erased once no count is left, which closes its file.
 * Taking a lock asks the file first and updates the counts only on success. Opening and closing,
 * beginning and ending, locking and unlocking must be paired by the caller.
 */
#include "platform/tables/locks.h"

namespace kalvera::tables {

using os::LockMode;

namespace {
Status tableInUse() {
    return Status::fail(err::FileAccessDenied,
                        "Zugriff verweigert: die Tabelle wird von einem anderen Benutzer verwendet");
}
}  // namespace

// Finds or creates the slot's entry. The pointer stays valid while other slots come and go, since
// map nodes do not move, but dropIfUnused may end it.
Result<LockSet::TableEntry*> LockSet::entry(long long slot) {
    auto it = tables_.find(slot);
    if (it != tables_.end()) return &it->second;
    auto opened = os::LockFile::open(file_, true);
    if (!opened) return opened.status();
    TableEntry e;
    e.file = std::move(opened).value();
    return &tables_.emplace(slot, std::move(e)).first->second;
}

void LockSet::dropIfUnused(long long slot) {
    auto it = tables_.find(slot);
    if (it == tables_.end()) return;
    const TableEntry& e = it->second;
    if (e.shared == 0 && e.exclusive == 0 && e.records.empty()) tables_.erase(it);  // closing drops the rest
}

Status LockSet::openTable(long long slot, bool exclusive, std::chrono::milliseconds retry) {
    auto found = entry(slot);
    if (!found) return found.status();
    TableEntry& e = **found;
    // While some alias holds the table exclusively, a further shared open keeps the exclusive mode
    // and merely adds to the count.
    LockMode want = exclusive || e.exclusive > 0 ? LockMode::Exclusive : LockMode::Shared;
    if (!e.openHeld || want != e.openMode) {
        if (Status s = e.file.lock(tableByte(slot), 1, want, retry); !s) {
            // Removes an entry left without holders; e must not be used after this.
            dropIfUnused(slot);
            return s.number == err::FileInUse ? tableInUse() : s;
        }
        e.openHeld = true;
        e.openMode = want;
    }
    (exclusive ? e.exclusive : e.shared) += 1;
    return Status::ok();
}

void LockSet::closeTable(long long slot, bool exclusive) {
    auto it = tables_.find(slot);
    if (it == tables_.end()) return;
    TableEntry& e = it->second;
    int& n = exclusive ? e.exclusive : e.shared;
    // A surplus close leaves the count at zero instead of making it negative.
    if (n > 0) --n;
    if (e.exclusive == 0 && e.shared == 0) {
        e.file.unlock(tableByte(slot), 1);
        e.openHeld = false;
    } else if (e.exclusive == 0 && e.openMode == LockMode::Exclusive) {
        (void)e.file.lock(tableByte(slot), 1, LockMode::Shared);  // a downgrade always succeeds
        e.openMode = LockMode::Shared;
    }
    // The entry outlives the last close while record locks remain, because closing its file would
    // release them.
    dropIfUnused(slot);
}

Status LockSet::beginExclusive(long long slot, std::chrono::milliseconds retry, bool& changed) {
    changed = false;
    auto it = tables_.find(slot);
    if (it == tables_.end() || !it->second.openHeld)
        return Status::fail(err::AliasNotFound, "Tabelle nicht geöffnet");
    TableEntry& e = it->second;
    // Leaves changed false, so the matching endExclusive does not take away an exclusive lock that
    // was there before.
    if (e.openMode == LockMode::Exclusive) return Status::ok();
    if (!e.file.lock(tableByte(slot), 1, LockMode::Exclusive, retry))
        return Status::fail(err::ExclusiveElsewhere,
                            "Ein anderer Nutzer nutzt eine exklusiv benötigte Datei");
    e.openMode = LockMode::Exclusive;
    changed = true;
    return Status::ok();
}

void LockSet::endExclusive(long long slot, bool changed) {
    if (!changed) return;
    auto it = tables_.find(slot);
    // An exclusive open counted since beginExclusive still needs the lock, so it is not turned
    // back.
    if (it == tables_.end() || it->second.exclusive > 0 || !it->second.openHeld) return;
    (void)it->second.file.lock(tableByte(slot), 1, LockMode::Shared);
    it->second.openMode = LockMode::Shared;
}

Status LockSet::lockRecord(long long slot, std::int64_t recno, std::chrono::milliseconds retry) {
    // Number 0 would address the table's open lock itself. For slot 0 that is byte 4294967296, and
    // record 5 is byte 4294967301.
    if (recno <= 0) return Status::fail(err::RecordOutOfRange, "Ungültige Satznummer");
    auto found = entry(slot);
    if (!found) return found.status();
    TableEntry& e = **found;
    if (auto it = e.records.find(recno); it != e.records.end()) {
        // A further holder in this workspace needs no file lock, only a matching unlockRecord.
        ++it->second;
        return Status::ok();
    }
    if (Status s = e.file.lock(tableByte(slot) + recno, 1, LockMode::Exclusive, retry); !s) {
        dropIfUnused(slot);
        if (s.number == err::FileInUse)
            return Status::fail(err::RecordLocked, "Der Datensatz " + std::to_string(recno) +
                                                       " wird von einem anderen Benutzer bearbeitet");
        return s;
    }
    e.records.emplace(recno, 1);
    return Status::ok();
}

void LockSet::unlockRecord(long long slot, std::int64_t recno) {
    auto t = tables_.find(slot);
    if (t == tables_.end()) return;
    TableEntry& e = t->second;
    auto it = e.records.find(recno);
    if (it == e.records.end()) return;
    // The byte is released with the last holder; until then the other aliases keep the record.
    if (--it->second > 0) return;
    e.records.erase(it);
    e.file.unlock(tableByte(slot) + recno, 1);
    dropIfUnused(slot);
}

bool LockSet::holdsRecord(long long slot, std::int64_t recno) const {
    auto t = tables_.find(slot);
    // Answers for the workspace as a whole: it does not tell which alias holds the record and does
    // not see locks held elsewhere.
    return t != tables_.end() && t->second.records.count(recno) > 0;
}

}  // namespace kalvera::tables
