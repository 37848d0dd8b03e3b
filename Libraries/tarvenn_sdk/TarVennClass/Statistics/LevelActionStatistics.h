#pragma once

#include <span>
#include <string>
#include <vector>

#include "tarvenn_sdk/TarVennClass/Statistics/LevelAction.h"

/// The history of level attempts, one row per attempt in the table "level_action" of the local database, which the ad
/// rules and value events query. An attempt that could not be written, or was running when the app went to the
/// background, waits in a copy in the settings store for the next launch. Main thread only.
class LevelActionStatistics {
public:
    static LevelActionStatistics* getInstance();

    /// A level id below 1 is not a level. `LEVEL_STATE_START` begins an attempt, any other state ends the running one.
    void levelActionHandle(int levelType, int levelId, int state);
    /// Keeps a copy of the running attempt, as interrupted now.
    void onPause();

    // Completed attempts (won or failed), counted by their start time.
    /// Since local midnight.
    int getLevelCountInDay();
    int getLevelCountInDayUTC();
    /// UTC dates.
    int getLevelFinishedDays();
    /// Since the current session began.
    int getSessionLevelCount();

    int getTotalLevelPlayTime();
    int getTotalLevelPlayTime(int fromLevel, int toLevel);
    // Within [from, to], in seconds since the epoch.
    int getTotalLevelOpenNum(long from, long to);
    int getTotalLevelFinishNum(long from, long to);
    int getTotalLevelFinishDistinctNum(long from, long to);
    /// The newest `count` ended attempts of real levels played for more than 20 s; a negative count has no limit.
    std::vector<LevelAction> getLastLevelAction(int count);

    /// Drops the table and makes it again, empty.
    void testRecreateTable();

    /// Appends a row's columns, in table order, to `into`.
    static void queryFunction(std::span<const char* const> columns, std::vector<LevelAction>& into);
    static void queryFunctionOld(std::span<const char* const> columns, std::vector<LevelActionOld>& into);

private:
    LevelActionStatistics() = default;

    void _init();
    void _changeTableToNewStucture();
    /// Writes what the copy holds that the table lacks.
    void _saveLastGameNoSaveData();

    void _levelStartHandle(int levelType, int levelId);
    void _levelEndHandle(int levelType, int levelId, int state);
    /// Replaces the row of the attempt's start time; a failed write keeps the attempt in the copy.
    bool _insertRecord(const LevelAction& action);
    std::vector<LevelAction> _queryLevelAction(int fromLevel, int toLevel);
    void _onPlayTimeTick(float dt);

    LevelAction _running;
};
