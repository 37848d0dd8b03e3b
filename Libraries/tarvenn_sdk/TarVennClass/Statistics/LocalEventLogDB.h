#pragma once

#include <cstdint>

namespace db {

enum LOG_EVENT_TYPE : int {
    /// A game start counted by the user statistics.
    LOG_EVENT_TYPE_GT_LOGIN = 101,
};

/// A small append-only log of typed events in the table "event_log" of the local database. It records only in the
/// first 90 days after the first launch and while a run starts with fewer than 2000 rows. Main thread only.
class LocalEventLogDB {
public:
    static LocalEventLogDB* getInstance();

    void recordEventLog(LOG_EVENT_TYPE type) const;
    /// Game starts at or before that second, whether or not the log is full.
    /// The logins logged at or before the moment, in seconds since 1970.
    int countGTLogin(int64_t time) const;

    bool isFull() const { return _full; }

private:
    LocalEventLogDB();

    /// Decided once a run.
    void _checkIsFull();

    bool _full = false;
};

}  // namespace db
