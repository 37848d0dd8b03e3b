/*
 * Appends events to a log table as a time and a type, and counts the logins among them. Whether
 * events are accepted is settled at construction, once the table exists, and a full log drops
 * later events silently.
 */
#include "tarvenn_sdk/TarVennClass/Statistics/LocalEventLogDB.h"

#include "base/Log.h"
#include "engine_ext/storage/SQLiteManager.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace db {

namespace {

constexpr const char* kTable = "event_log";
constexpr const char* kCreate =
    "CREATE TABLE event_log ("
    "id  INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  time_stamp  INTEGER NOT NULL,"
    "  type  INTEGER NOT NULL,"
    "  i_1  INTEGER,  i_2  INTEGER,  i_3  INTEGER,"
    "  f_1  REAL,  f_2  REAL,  f_3  REAL,"
    "  s_1  TEXT,  s_2  TEXT,  s_3  TEXT);";
/// Counted from 1, in 24-hour periods from the first launch.
constexpr int kLastDay = 90;
// Compared at construction, not at each insert, so a run that starts with 1999 rows can go past
// it.
constexpr int kMaxRows = 2000;

SQLiteManager& database() {
    return *SQLiteManager::getInstance();
}

}  // namespace

LocalEventLogDB* LocalEventLogDB::getInstance() {
    static auto* instance = new LocalEventLogDB;
    return instance;
}

LocalEventLogDB::LocalEventLogDB() {
    if (!database().tableIsExist(kTable)) database().createTable(kCreate, kTable);
    _checkIsFull();
}

void LocalEventLogDB::_checkIsFull() {
    // Day 90 still records and day 91 does not; past that day the rows are not even counted.
    _full = TarvennTool::getIntervalDayForFirstLaunch() > kLastDay ||
            database().getOneLineOneInt("SELECT COUNT(*) FROM event_log") >= kMaxRows;
}

void LocalEventLogDB::recordEventLog(LOG_EVENT_TYPE type) const {
    if (_full) return;
    // Its row numbers may have reached their end in a damaged file, where every insert fails.
    if (database().insertData("INSERT INTO event_log (time_stamp, type) VALUES (?, ?);",
                              {int64_t{TarvennTool::getCurTimeSec()}, int64_t{type}}) != 0) {
        base::logError("The event log cannot keep an event of type {}, which is lost: {}", static_cast<int>(type),
                       database().getErrorMsg());
    }
}

// Includes events at exactly `time`. Logins dropped while the log was full are not in the count.
int LocalEventLogDB::countGTLogin(int64_t time) const {
    return database().getOneLineOneInt("SELECT count(*) FROM event_log WHERE type == ? AND time_stamp <= ?;",
                                       {int64_t{LOG_EVENT_TYPE_GT_LOGIN}, time});
}

}  // namespace db
