/*
 * Records level attempts as table rows keyed by their start second and answers the counts and sums
 * asked of them. A start writes a row in state 1, and the end writes the same start time again,
 * which replaces that row instead of adding one. An attempt whose write fails, or that is running
 * at a pause, is appended to a JSON array in the settings store. The first `getInstance` call
 * prepares the table and merges that array into it, so it comes before any query.
 */
#include "tarvenn_sdk/TarVennClass/Statistics/LevelActionStatistics.h"

#include <cstdlib>
#include <ctime>

#include "base/Clock.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "engine_ext/storage/SQLiteManager.h"
#include "tarvenn_sdk/TarVennClass/Statistics/GameTimeDataMonitor.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

// The name is also spelled out in many of the query texts below, which must change together with
// it.
constexpr const char* kTable = "level_action";
constexpr const char* kNewTable = "level_actionNew";
constexpr const char* kEndStateIndex = "level_action_end_state";
constexpr const char* kCopyKey = "LevelActionStatistics_Temp_LevelAction_Data";
constexpr const char* kPlayTimeTimer = "LevelActionAddPlayTimeScheduler";
constexpr long kDaySeconds = 86400;
/// The first layout kept this many of its newest ended attempts when it was converted.
constexpr int kConvertedAttempts = 10;
/// Start time, end time, level key, end state, play time.
constexpr int kFirstLayoutColumns = 5;

// The start time is the key, so two attempts begun in the same second share one row. The order of
// the columns matters as well: `SELECT *` results are read by position, and the conversion inserts
// its values without naming columns.
constexpr const char* kColumns =
    "start_time  INTEGER PRIMARY KEY UNIQUE ON CONFLICT ROLLBACK NOT NULL ON CONFLICT ROLLBACK,"
    "  end_time  INTEGER NOT NULL,"
    "  level_type  INTEGER NOT NULL,"
    "  level_id  INTEGER NOT NULL,"
    "  end_state  INTEGER NOT NULL,"
    "  play_time  INTEGER NOT NULL";
// Won or failed. The parentheses keep the `or` together when a query appends `AND start_time >=
// ?`; without them the time limit would bind to the failed attempts alone.
constexpr const char* kCompleted = "(end_state = 2 or end_state = 3)";

using Parameters = SQLiteManager::Parameters;

SQLiteManager& db() {
    return *SQLiteManager::getInstance();
}

std::string createStatement(const std::string& table) {
    return "CREATE TABLE " + table + " (" + kColumns + ");";
}

int64_t now() {
    return TarvennTool::getCurTimeSec();
}

// Covers 2 to 5, so a started (1), interrupted (0) or unset (-1) attempt is not an end.
bool isEnd(int state) {
    return state >= LEVEL_STATE_WIN && state <= LEVEL_STATE_REPLAY;
}

/// Start time, end time, level type, level id, end state, play time: the order of the columns.
Parameters valuesOf(const LevelAction& action) {
    return {action.startTime,        action.endTime,           int64_t{action.levelType},
            int64_t{action.levelId}, int64_t{action.endState}, int64_t{action.playTime}};
}

// Gives 0 on success. `OR REPLACE` takes precedence over the ROLLBACK rule of the key column,
// which lets an end overwrite its start: (1000, 0, type, id, 1, 0) becomes (1000, 1090, type, id,
// 2, 90).
int writeRow(const LevelAction& action) {
    // The columns are named, so that a table to which a later version added columns takes the row too.
    return db().insertData(
        "INSERT OR REPLACE INTO level_action (start_time, end_time, level_type, level_id, end_state, play_time) "
        "VALUES (?, ?, ?, ?, ?, ?);",
        valuesOf(action));
}

// The crash-safe copy: a JSON array of attempts in the settings store.

base::Json::Array readCopy() {
    const base::Json stored = base::Json::parse(engine::UserDefault::getInstance()->getStringForKey(kCopyKey));
    return stored.asArray();
}

// Replaces the whole array, so a caller that adds to it must read it first. The flush comes at
// once because the app may be ended in the background without another chance to save.
void writeCopy(const base::Json::Array& copy) {
    auto* settings = engine::UserDefault::getInstance();
    settings->setStringForKey(kCopyKey, base::Json(copy).dump());
    settings->flush();
}

// `fromJson` reads these same keys. "level_type" is written even when it is 0, since its presence
// marks the current layout.
base::Json toJson(const LevelAction& action) {
    return base::Json::Object{{"start_time", action.startTime}, {"end_time", action.endTime},
                              {"level_type", action.levelType}, {"level_id", action.levelId},
                              {"end_state", action.endState},   {"play_time", action.playTime}};
}

void appendToCopy(const LevelAction& action) {
    base::Json::Array copy = readCopy();
    copy.push_back(toJson(action));
    writeCopy(copy);
}

/// An element without "level_type" is in the first layout, with the level key text in "level_id".
LevelAction fromJson(const base::Json& item) {
    if (item.has("level_type")) {
        return {.levelId = item["level_id"].asInt(),
                .levelType = item["level_type"].asInt(),
                .startTime = item["start_time"].asInt64(),
                .endTime = item["end_time"].asInt64(),
                .endState = item["end_state"].asInt(),
                .playTime = item["play_time"].asInt()};
    }
    // Without an end state the attempt gets -1, which is no end, so the merge writes it only where
    // the table has no row for its start time.
    const LevelActionOld old{.levelKey = item["level_id"].asString(),
                             .startTime = item["start_time"].asInt64(),
                             .endTime = item["end_time"].asInt64(),
                             .endState = item.has("end_state") ? item["end_state"].asInt() : LEVEL_STATE_NONE,
                             .playTime = item["play_time"].asInt()};
    return old.toLevelAction();
}

int toInt(const char* text) {
    return text ? base::toInt(text) : 0;
}

int64_t toInt64(const char* text) {
    return text ? base::toInt64(text) : 0;
}

/// The seconds from start to end, which a level's row keeps in 32 bits; a clock moved by decades saturates it.
int32_t playedSeconds(int64_t start, int64_t end) {
    return base::saturate<int32_t>(end - start);
}

/// Local midnight of today in epoch seconds, or 0 when the conversion fails.
long localMidnight() {
    std::tm day = base::WallClock::local(TarvennTool::getCurTimeSec());
    day.tm_hour = day.tm_min = day.tm_sec = 0;
    // Lets `mktime` work out whether daylight saving applies at midnight. The flag of the current
    // hour would put the result an hour off on a day when the clocks change.
    day.tm_isdst = -1;
    const std::time_t midnight = std::mktime(&day);
    return midnight == -1 ? 0 : static_cast<long>(midnight);
}

}  // namespace

LevelAction LevelActionOld::toLevelAction() const {
    LevelAction action{.startTime = startTime, .endTime = endTime, .endState = endState, .playTime = playTime};
    const auto separator = levelKey.find('_');
    // Both sides of the "_" must hold text: "2_15" gives type 2 and id 15, while "_15" and "2_"
    // leave both at 0.
    if (separator != std::string::npos && separator > 0 && separator + 1 < levelKey.size()) {
        action.levelType = base::toInt(levelKey.substr(0, separator));
        action.levelId = base::toInt(levelKey.substr(separator + 1));
    }
    return action;
}

LevelActionStatistics* LevelActionStatistics::getInstance() {
    // The static initializer runs `_init` once, before anyone gets the pointer, so nothing that
    // `_init` calls may call `getInstance` again. The object is never deleted, which keeps the
    // `this` held by the timer valid.
    static auto* instance = [] {
        auto* statistics = new LevelActionStatistics;
        statistics->_init();
        return statistics;
    }();
    return instance;
}

void LevelActionStatistics::_init() {
    // A one-off timer that level starts resume and level ends pause. Stored play times come from the clock.
    auto* scheduler = engine::Scheduler::getInstance();
    scheduler->schedule(this, kPlayTimeTimer, [this](float dt) { _onPlayTimeTick(dt); },
                        {.interval = 1.0f, .repeat = 0, .paused = true});
    scheduler->pauseTarget(this);

    if (db().tableIsExist(kTable)) {
        _changeTableToNewStucture();
    } else {
        db().createTable(createStatement(kTable), kTable);
    }
    // Comes after the conversion, because dropping the old table drops its indexes too. The merge
    // follows last, as it needs the table in its final layout.
    if (!db().indexIsExist(kEndStateIndex)) db().createIndex(kEndStateIndex, kTable, "end_state");
    _saveLastGameNoSaveData();
}

// This count stays in memory: an end and a pause both put the clock difference in its place before
// they store the attempt.
void LevelActionStatistics::_onPlayTimeTick(float /*dt*/) {
    ++_running.playTime;
}

void LevelActionStatistics::_changeTableToNewStucture() {
    if (db().tableColumnIsExist(kTable, "level_type")) return;
    // Only the first layout lacks the level type and is converted. A table with other columns comes from a later
    // version, which the conversion would bring down to ten rows read out of place.
    if (db().getDataCount("SELECT 1 FROM pragma_table_info(?);", {kTable}) > kFirstLayoutColumns) {
        base::logWarning("The table {} has columns that this version does not know, and is kept as it stands", kTable);
        return;
    }
    db().createTable(createStatement(kNewTable), kNewTable);

    std::vector<LevelActionOld> old;
    // Takes the newest attempts first, so the limit cuts off the oldest; those go with the old
    // table.
    db().getDataInfo("SELECT * FROM level_action WHERE end_state != 0 ORDER BY start_time DESC LIMIT ?;",
                     [&](auto columns, auto) { queryFunctionOld(columns, old); }, {int64_t{kConvertedAttempts}});
    for (const LevelActionOld& attempt : old) {
        const LevelAction action = attempt.toLevelAction();
        // A plain INSERT refuses a start time that is already there. An attempt refused here goes
        // to the copy, which `_init` merges right after the conversion, in the same launch.
        if (db().insertData("INSERT INTO level_actionNew VALUES (?, ?, ?, ?, ?, ?);", valuesOf(action)) != 0) {
            appendToCopy(action);
        }
    }
    // The old table has to go first to free its name for the rename.
    db().deleteTable(std::string("DROP TABLE ") + kTable, kTable);
    db().alterTableName(kNewTable, kTable);
}

// Each item ends in one of three ways: written to the table, dropped because the row already says
// as much, or kept for the next launch because the database failed.
void LevelActionStatistics::_saveLastGameNoSaveData() {
    const base::Json::Array copy = readCopy();
    if (copy.empty()) return;

    base::Json::Array kept;
    for (const base::Json& item : copy) {
        const LevelAction action = fromJson(item);
        std::vector<int> states;
        const int code = db().getDataInfo("SELECT end_state FROM level_action WHERE start_time = ?;",
                                          [&](auto columns, auto) { states.push_back(toInt(columns[0])); },
                                          {int64_t{action.startTime}});
        // The start time is the key, so a sound lookup finds no row or one. The item is kept in
        // its stored form, whichever layout that is.
        if (code != 0 || states.size() > 1) {
            TRASSERT(false, "Database Record is wrong");
            kept.push_back(item);
            continue;
        }
        // The row is there: only an ended copy of an attempt whose row still says "started" has something to add.
        const bool needsWrite = states.empty() || (states.front() == LEVEL_STATE_START && isEnd(action.endState));
        // With no row, the item is written in whatever state it has. If row 1000 is in state 1, an
        // item for 1000 in state 2 replaces it, and one in state 0 is dropped.
        if (needsWrite && writeRow(action) != 0) kept.push_back(item);
    }
    // With nothing kept this stores an empty array, so merged items do not come back at the next
    // launch.
    writeCopy(kept);
}

void LevelActionStatistics::levelActionHandle(int levelType, int levelId, int state) {
    if (levelId < 1) return;
    if (state == LEVEL_STATE_START) {
        _levelStartHandle(levelType, levelId);
    } else {
        _levelEndHandle(levelType, levelId, state);
    }
}

void LevelActionStatistics::_levelStartHandle(int levelType, int levelId) {
    TRASSERT(_running.endState != LEVEL_STATE_START, "Cant' t start level with not end last level");
    // Assigning the whole struct also sets the end time and play time back to 0. The row written
    // below therefore counts as an opened level at once, and stays in state 1 if the app dies
    // before the end.
    _running = {.levelId = levelId, .levelType = levelType, .startTime = now(), .endState = LEVEL_STATE_START};
    engine::Scheduler::getInstance()->resumeTarget(this);
    _insertRecord(_running);
}

// The type and id stored are those given at the start; the id passed here is only compared.
void LevelActionStatistics::_levelEndHandle(int /*levelType*/, int levelId, int state) {
    TRASSERT(_running.endState == LEVEL_STATE_START, "Cant' t end level with not start level");
    // With no attempt running there is no start time, and the row would claim the whole epoch as play time.
    if (_running.endState != LEVEL_STATE_START) return;
    TRASSERT(levelId == _running.levelId, "levelID is not same!");
    engine::Scheduler::getInstance()->pauseTarget(this);
    const int64_t time = now();
    _running.endTime = time;
    _running.endState = state;
    _running.playTime = playedSeconds(_running.startTime, time);
    _insertRecord(_running);
    // Cleared only after the write, which needs the start time as its key. The end state stays,
    // and being other than "start" it marks that no attempt is running.
    _running.levelId = _running.levelType = 0;
    _running.startTime = 0;
}

// Changes a duplicate, so the running attempt goes on and can still end normally after a resume.
// Every pause appends one more item, and the merge drops those whose start time has a row.
void LevelActionStatistics::onPause() {
    if (_running.endState != LEVEL_STATE_START) return;
    LevelAction interrupted = _running;
    interrupted.endTime = now();
    interrupted.endState = LEVEL_STATE_INTERRUPTED;
    interrupted.playTime = playedSeconds(interrupted.startTime, interrupted.endTime);
    appendToCopy(interrupted);
}

bool LevelActionStatistics::_insertRecord(const LevelAction& action) {
    if (writeRow(action) == 0) return true;
    appendToCopy(action);
    return false;
}

// Relies on the table's column order, in which the type stands before the id. A row with fewer
// than six columns is skipped, and further columns are ignored.
void LevelActionStatistics::queryFunction(std::span<const char* const> columns, std::vector<LevelAction>& into) {
    if (columns.size() < 6) return;
    into.push_back({.levelId = toInt(columns[3]),
                    .levelType = toInt(columns[2]),
                    .startTime = toInt64(columns[0]),
                    .endTime = toInt64(columns[1]),
                    .endState = toInt(columns[4]),
                    .playTime = toInt(columns[5])});
}

void LevelActionStatistics::queryFunctionOld(std::span<const char* const> columns, std::vector<LevelActionOld>& into) {
    if (columns.size() < 5) return;
    // A null key becomes an empty one, which converts to type 0 and id 0. A null end state becomes
    // -1, because 0 would mean interrupted.
    into.push_back({.levelKey = columns[2] ? columns[2] : "",
                    .startTime = toInt64(columns[0]),
                    .endTime = toInt64(columns[1]),
                    .endState = columns[3] ? toInt(columns[3]) : LEVEL_STATE_NONE,
                    .playTime = toInt(columns[4])});
}

int LevelActionStatistics::getLevelCountInDay() {
    const long midnight = localMidnight();
    if (midnight == 0) return 0;
    return db().getOneLineOneInt(std::string("SELECT COUNT(1) FROM level_action WHERE ") + kCompleted +
                                     " AND start_time >= ? AND start_time < ?;",
                                 {int64_t{midnight}, int64_t{midnight + kDaySeconds}});
}

int LevelActionStatistics::getLevelCountInDayUTC() {
    // Integer division drops the part of the day gone by: 200000 / 86400 is 2, so the day runs
    // from 172800 up to, but not including, 259200.
    const int64_t start = TarvennTool::getCurTimeSec() / kDaySeconds * kDaySeconds;
    return db().getOneLineOneInt(std::string("SELECT COUNT(1) FROM level_action WHERE ") + kCompleted +
                                     " AND start_time >= ? AND start_time < ?;",
                                 {start, start + kDaySeconds});
}

int LevelActionStatistics::getLevelFinishedDays() {
    // 'unixepoch' is needed because SQLite would otherwise read a bare number as a Julian day.
    return db().getOneLineOneInt(
        "SELECT COUNT(DISTINCT DATE(start_time, 'unixepoch'))\nFROM level_action\nWHERE end_state IN (2, 3);");
}

// An attempt begun before the session does not count, even when it ended within it.
int LevelActionStatistics::getSessionLevelCount() {
    const int64_t sessionStart = GameTimeDataMonitor::getInstance()->getCurrentSessionStartTime();
    return db().getOneLineOneInt(
        std::string("SELECT COUNT(1) FROM level_action WHERE ") + kCompleted + " AND start_time >= ?;", {sessionStart});
}

// Sums every row, whatever its state; one still in the started state adds 0.
int LevelActionStatistics::getTotalLevelPlayTime() {
    return db().getOneLineOneInt("SELECT SUM(play_time) FROM level_action;");
}

int LevelActionStatistics::getTotalLevelPlayTime(int fromLevel, int toLevel) {
    int total = 0;
    for (const LevelAction& action : _queryLevelAction(fromLevel, toLevel)) {
        base::addToCount(total, action.playTime, "the levels' seconds of play");
    }
    return total;
}

// Both bounds are included, unlike in the day counts, so a row exactly on a bound shared by two
// ranges counts in both. An ended attempt counts once, as its end replaced its start row.
int LevelActionStatistics::getTotalLevelOpenNum(long from, long to) {
    TRASSERT(to >= from, "【LevelActionStatistics】: 查询时间范围不正确");
    return db().getOneLineOneInt("SELECT COUNT(1) FROM level_action WHERE start_time >= ? AND start_time <= ?;",
                                 {int64_t{from}, int64_t{to}});
}

// Counts wins alone, by the time the attempt started, not when it was won.
int LevelActionStatistics::getTotalLevelFinishNum(long from, long to) {
    TRASSERT(to >= from, "【LevelActionStatistics】: 查询时间范围不正确");
    return db().getOneLineOneInt(
        "SELECT COUNT(1) FROM level_action WHERE start_time >= ? AND start_time <= ? AND end_state = ?;",
        {int64_t{from}, int64_t{to}, int64_t{LEVEL_STATE_WIN}});
}

// A level won three times counts once. Only the id is compared, so equal ids of different level
// types count as one level.
int LevelActionStatistics::getTotalLevelFinishDistinctNum(long from, long to) {
    TRASSERT(to >= from, "【LevelActionStatistics】: 查询时间范围不正确");
    return db().getOneLineOneInt(
        "SELECT COUNT(DISTINCT level_id) FROM level_action WHERE start_time >= ? AND start_time <= ? AND end_state = "
        "?;",
        {int64_t{from}, int64_t{to}, int64_t{LEVEL_STATE_WIN}});
}

std::vector<LevelAction> LevelActionStatistics::getLastLevelAction(int count) {
    std::vector<LevelAction> actions;
    // A row written at a start has play time 0, so the `play_time` condition also leaves out
    // attempts that have not ended.
    db().getDataInfo(
        "SELECT * FROM level_action WHERE end_state != 0 AND level_id > 0 AND level_id < 10000 AND "
        "play_time > 20 ORDER BY start_time DESC LIMIT ?;",
        [&](auto columns, auto) { queryFunction(columns, actions); }, {int64_t{count}});
    return actions;
}

// Both level bounds are included, and the rows come in no promised order.
std::vector<LevelAction> LevelActionStatistics::_queryLevelAction(int fromLevel, int toLevel) {
    TRASSERT(toLevel >= fromLevel, "【LevelActionStatistics】: 查询关卡数据的起始关卡数不正确");
    std::vector<LevelAction> actions;
    db().getDataInfo("SELECT * FROM level_action WHERE level_id >= ? AND level_id <= ?;",
                     [&](auto columns, auto) { queryFunction(columns, actions); },
                     {int64_t{fromLevel}, int64_t{toLevel}});
    return actions;
}

void LevelActionStatistics::testRecreateTable() {
    db().deleteTable("DROP TABLE level_action", kTable);
    db().createTable(createStatement(kTable), kTable);
}
