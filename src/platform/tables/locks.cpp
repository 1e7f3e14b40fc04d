#include "platform/tables/locks.h"

namespace kalvera::tables {

using os::FileLock;

Status LockSet::openTable(long long slot, bool exclusive, std::chrono::milliseconds retry) {
    auto it = tables_.find(slot);
    if (it == tables_.end()) {
        auto lock = FileLock::acquire(file_, {exclusive ? FileLock::Mode::Exclusive : FileLock::Mode::Shared,
                                              tableByte(slot), 1, retry, true});
        if (!lock) {
            if (lock.status().number == err::FileInUse)
                return Status::fail(err::FileAccessDenied,
                                    "Zugriff verweigert: die Tabelle wird von einem "
                                    "anderen Benutzer verwendet");
            return lock.status();
        }
        TableEntry e;
        e.lock = std::move(lock).value();
        (exclusive ? e.exclusive : e.shared) = 1;
        tables_.emplace(slot, std::move(e));
        return Status::ok();
    }
    TableEntry& e = it->second;
    if (exclusive && e.exclusive == 0) {
        Status s = e.lock.change(FileLock::Mode::Exclusive, retry);
        if (!s)
            return Status::fail(err::FileAccessDenied,
                                "Zugriff verweigert: die Tabelle wird von einem "
                                "anderen Benutzer verwendet");
    }
    (exclusive ? e.exclusive : e.shared) += 1;
    return Status::ok();
}

void LockSet::closeTable(long long slot, bool exclusive) {
    auto it = tables_.find(slot);
    if (it == tables_.end()) return;
    TableEntry& e = it->second;
    int& n = exclusive ? e.exclusive : e.shared;
    if (n > 0) --n;
    if (e.exclusive == 0 && e.shared == 0) {
        tables_.erase(it);
    } else if (e.exclusive == 0 && e.lock.mode() == FileLock::Mode::Exclusive) {
        (void)e.lock.change(FileLock::Mode::Shared);  // a downgrade always succeeds
    }
}

Status LockSet::beginExclusive(long long slot, std::chrono::milliseconds retry, bool& changed) {
    changed = false;
    auto it = tables_.find(slot);
    if (it == tables_.end()) return Status::fail(err::AliasNotFound, "Tabelle nicht geöffnet");
    if (it->second.lock.mode() == FileLock::Mode::Exclusive) return Status::ok();
    Status s = it->second.lock.change(FileLock::Mode::Exclusive, retry);
    if (!s)
        return Status::fail(err::ExclusiveElsewhere,
                            "Ein anderer Nutzer nutzt eine exklusiv benötigte Datei");
    changed = true;
    return Status::ok();
}

void LockSet::endExclusive(long long slot, bool changed) {
    if (!changed) return;
    auto it = tables_.find(slot);
    if (it != tables_.end() && it->second.exclusive == 0)
        (void)it->second.lock.change(FileLock::Mode::Shared);
}

Status LockSet::lockRecord(long long slot, std::int64_t recno, std::chrono::milliseconds retry) {
    auto key = std::make_pair(slot, recno);
    auto it = records_.find(key);
    if (it != records_.end()) {
        ++it->second.count;
        return Status::ok();
    }
    auto lock =
        FileLock::acquire(file_, {FileLock::Mode::Exclusive, tableByte(slot) + recno, 1, retry, true});
    if (!lock) {
        if (lock.status().number == err::FileInUse)
            return Status::fail(err::RecordLocked, "Der Datensatz " + std::to_string(recno) +
                                                       " wird von einem anderen Benutzer bearbeitet");
        return lock.status();
    }
    records_.emplace(key, RecordEntry{std::move(lock).value(), 1});
    return Status::ok();
}

void LockSet::unlockRecord(long long slot, std::int64_t recno) {
    auto it = records_.find({slot, recno});
    if (it == records_.end()) return;
    if (--it->second.count <= 0) records_.erase(it);
}

bool LockSet::holdsRecord(long long slot, std::int64_t recno) const {
    return records_.count({slot, recno}) > 0;
}

}  // namespace kalvera::tables
