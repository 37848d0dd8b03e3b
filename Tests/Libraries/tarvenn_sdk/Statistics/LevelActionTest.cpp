/*
 * Checks the history of level attempts: a start writes a row to the table level_action, and an end
 * completes it. A row that could not be written, or that was running at a pause, waits as JSON in
 * UserDefault, and the next launch moves it to the table and empties the copy. Creating the
 * history prepares the table and restores the copy, so tests must arrange old tables, copies and
 * locks before the first call of history() in a process. Child processes play the launches, and
 * the database file and the settings carry over between them.
 */
#include <cstdlib>
#include <limits>

#include "../SdkFixture.h"
#include "DatabaseLock.h"
#include "base/Json.h"
#include "engine/core/UserDefault.h"
#include "engine_ext/storage/SQLiteManager.h"
#include "support/LogCapture.h"
#include "tarvenn_sdk/TarVennClass/Statistics/GameTimeDataMonitor.h"
#include "tarvenn_sdk/TarVennClass/Statistics/LevelActionStatistics.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

// A JSON array of the rows that wait for the table; "[]" after a restore that wrote them all.
constexpr const char* kCopyKey = "LevelActionStatistics_Temp_LevelAction_Data";
constexpr int kType = 7;

class LevelActions : public SdkFixture {
protected:
    static LevelActionStatistics& history() { return *LevelActionStatistics::getInstance(); }
    static int now() { return static_cast<int>(TarvennTool::getCurTimeSec()); }

    // Plays one attempt that takes that many seconds on the simulated clock. The clock stays where
    // the attempt ended, so attempts played one after another start at different seconds.
    static void play(int level, int seconds, LEVEL_STATE outcome) {
        history().levelActionHandle(kType, level, LEVEL_STATE_START);
        base::WallClock::advance(seconds);
        history().levelActionHandle(kType, level, outcome);
    }

    /// Every row, oldest first, once the history has prepared the table.
    static std::vector<LevelAction> rows() {
        history();
        std::vector<LevelAction> all;
        SQLiteManager::getInstance()->getDataInfo(
            "SELECT * FROM level_action ORDER BY start_time;",
            [&](auto columns, auto) { LevelActionStatistics::queryFunction(columns, all); });
        return all;
    }

    static std::string copy() { return engine::UserDefault::getInstance()->getStringForKey(kCopyKey); }
};

TEST_F(LevelActions, EachAttemptIsOneRowThatTheQueriesCount) {
    GameTimeDataMonitor::getInstance();
    const int start = now();
    // The attempts start 0, 30, 40 and 65 seconds after the first and the last ends at 115. The
    // sums and ranges below follow from these figures.
    play(1, 30, LEVEL_STATE_WIN);
    play(2, 10, LEVEL_STATE_FAIL);
    play(3, 25, LEVEL_STATE_QUIT);
    play(2, 50, LEVEL_STATE_WIN);
    // Levels below 1 are refused for a start as well as for an end, so the four rows stay four.
    history().levelActionHandle(kType, 0, LEVEL_STATE_START);
    history().levelActionHandle(kType, -3, LEVEL_STATE_WIN);

    ASSERT_EQ(rows().size(), 4u);
    EXPECT_EQ(rows()[1], (LevelAction{2, kType, start + 30, start + 40, LEVEL_STATE_FAIL, 10}));
    EXPECT_EQ(history().getLevelCountInDay(), 3);
    EXPECT_EQ(history().getLevelCountInDayUTC(), 3);
    EXPECT_EQ(history().getLevelFinishedDays(), 1);
    EXPECT_EQ(history().getSessionLevelCount(), 3);
    EXPECT_EQ(history().getTotalLevelPlayTime(), 115);
    // Both ends of the range of levels count: 10 and 50 seconds for level 2 and 25 for level 3.
    EXPECT_EQ(history().getTotalLevelPlayTime(2, 3), 85);
    EXPECT_EQ(history().getTotalLevelOpenNum(start, now()), 4);
    // The attempt at second 0 lies just before the range, and the one at second 30 on its end.
    EXPECT_EQ(history().getTotalLevelOpenNum(start + 1, start + 30), 1) << "both ends are inside";
    EXPECT_EQ(history().getTotalLevelOpenNum(now(), start), 0);
    EXPECT_EQ(history().getTotalLevelFinishNum(start, now()), 2);
    EXPECT_EQ(history().getTotalLevelFinishDistinctNum(start, now()), 2);

    // Only attempts of more than 20 s, newest first.
    const std::vector<LevelAction> last = history().getLastLevelAction(-1);
    ASSERT_EQ(last.size(), 3u);
    EXPECT_EQ(last[0].levelId, 2);
    EXPECT_EQ(last[1].levelId, 3);
    EXPECT_EQ(last[2].levelId, 1);
    EXPECT_EQ(history().getLastLevelAction(1).size(), 1u);
    EXPECT_TRUE(history().getLastLevelAction(0).empty());
}

TEST_F(LevelActions, TheSecondsOfPlayOfLevelsStopAtTheHighestIntRatherThanWrap) {
    // Two stored attempts of two thousand million seconds each, where the sum came back below zero.
    play(1, 30, LEVEL_STATE_WIN);
    constexpr int64_t kLong = 2'000'000'000;
    // The start time is the key of the table, so the two rows need different ones. Together they
    // have 4000000000 seconds, more than the 2147483647 an int holds, though each alone would fit.
    for (const int64_t start : {int64_t{1000}, int64_t{3000}}) {
        SQLiteManager::getInstance()->insertData("INSERT INTO level_action VALUES (?, ?, ?, ?, ?, ?);",
                                                 {start, start + kLong, int64_t{kType}, int64_t{2}, int64_t{2}, kLong});
    }
    const support::LogCapture log;
    EXPECT_EQ(history().getTotalLevelPlayTime(2, 2), std::numeric_limits<int>::max());
    EXPECT_EQ(history().getTotalLevelPlayTime(1, 2), std::numeric_limits<int>::max());
    // A sum that fits is left as it is, even with the long rows in the table.
    EXPECT_EQ(history().getTotalLevelPlayTime(1, 1), 30);
    EXPECT_EQ(history().getTotalLevelPlayTime(), std::numeric_limits<int>::max());
    EXPECT_GE(log.count("cannot take"), 1);
}

TEST_F(LevelActions, AnEndWithNoAttemptRunningIsIgnored) {
    play(1, 30, LEVEL_STATE_WIN);
    // The win has closed the attempt, so a second end for the same level must neither change its
    // state nor add time.
    history().levelActionHandle(kType, 1, LEVEL_STATE_FAIL);
    history().levelActionHandle(kType, 2, LEVEL_STATE_QUIT);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(history().getTotalLevelPlayTime(), 30);
}

TEST_F(LevelActions, AnEndForAnotherLevelEndsTheRunningAttemptAndASecondStartLeavesTheFirstStarted) {
    history().levelActionHandle(kType, 1, LEVEL_STATE_START);
    base::WallClock::advance(5);
    // The outcome passed is a second start, so level 2 begins at 5 seconds and again at 35.
    // Neither start closes the attempt before it. The clock has to move between them, because rows
    // are keyed by the second they start.
    play(2, 30, LEVEL_STATE_START);
    // The level given with an end is not used to find the attempt: the win for level 9 closes the
    // running one, and the row keeps level 2.
    history().levelActionHandle(kType, 9, LEVEL_STATE_WIN);
    const auto all = rows();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].endState, LEVEL_STATE_START);
    EXPECT_EQ(all[1].endState, LEVEL_STATE_START) << "the attempt of level 2 was replaced by the next start";
    EXPECT_EQ(all[2].levelId, 2);
    EXPECT_EQ(all[2].endState, LEVEL_STATE_WIN);
}

TEST_F(LevelActions, AnAttemptKilledInTheBackgroundKeepsItsStartedRow) {
    support::runInChildProcess([] {
        history().levelActionHandle(kType, 4, LEVEL_STATE_START);
        base::WallClock::advance(12);
        history().onPause();
        // A second pause adds the same attempt to the copy again. Both entries have one start
        // time, which is the key of the table, so the next launch ends up with a single row.
        history().onPause();
        EXPECT_EQ(base::Json::parse(copy()).asArray().size(), 2u);
        std::_Exit(testing::Test::HasFailure());
    });
    support::runInChildProcess([] {
        const auto all = rows();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].endState, LEVEL_STATE_START);
        EXPECT_EQ(copy(), "[]");
    });
}

TEST_F(LevelActions, AnAttemptWhoseWriteFailedIsWrittenAtTheNextLaunch) {
    const struct {
        const char* name;
        bool startFails;
        LEVEL_STATE stored;
    } cases[] = {
        {"the start", true, LEVEL_STATE_START},
        {"the end, over its started row", false, LEVEL_STATE_FAIL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::runInChildProcess([&] {
            // The cases share one database file, so what the case before left in the table and in
            // the copy must go first. This also creates the history while the table can still be
            // written.
            history().testRecreateTable();
            engine::UserDefault::getInstance()->setStringForKey(kCopyKey, "");
            if (c.startFails) {
                // The lock is held to the end of this block, so the write of the start fails and
                // the attempt goes to the copy.
                DatabaseLock lock;
                history().levelActionHandle(kType, 4, LEVEL_STATE_START);
            } else {
                history().levelActionHandle(kType, 4, LEVEL_STATE_START);
                base::WallClock::advance(40);
                // Taken after the start has been written, so that it is the end alone that fails.
                // The copy then has the complete attempt, which must replace the started row at
                // the next launch and not stand beside it.
                DatabaseLock lock;
                history().levelActionHandle(kType, 4, LEVEL_STATE_FAIL);
            }
            EXPECT_EQ(base::Json::parse(copy())[0]["end_state"], base::Json(int{c.stored}));
            std::_Exit(testing::Test::HasFailure());
        });
        support::runInChildProcess([&] {
            const auto all = rows();
            ASSERT_EQ(all.size(), 1u);
            EXPECT_EQ(all[0].endState, c.stored);
            // An attempt known by its start has no play time yet; the other ran 40 seconds before
            // its end.
            EXPECT_EQ(all[0].playTime, c.startFails ? 0 : 40);
            EXPECT_EQ(copy(), "[]");
        });
    }
}

TEST_F(LevelActions, ACopyWhoseRestoreFailsWaitsForTheNextLaunch) {
    support::runInChildProcess([] {
        // Prepares the table before the copy is set. In the other order this run would restore the
        // copy itself and leave nothing for the next one.
        rows();
        engine::UserDefault::getInstance()->setStringForKey(
            kCopyKey,
            R"([{"start_time":4000,"end_time":4060,"level_type":2,"level_id":40,"end_state":3,"play_time":60}])");
        std::_Exit(testing::Test::HasFailure());
    });
    support::runInChildProcess([] {
        // Must come before history(), whose creation tries the restore. The entry may leave the
        // copy after its row is written and not before, or this failure would lose the attempt.
        DatabaseLock lock;
        history();
        EXPECT_EQ(base::Json::parse(copy()).asArray().size(), 1u);
        std::_Exit(testing::Test::HasFailure());
    });
    // The parent is the third launch. The lock went with the child that held it, so the same entry
    // now reaches the table.
    const auto all = rows();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], (LevelAction{40, 2, 4000, 4060, LEVEL_STATE_FAIL, 60}));
    EXPECT_EQ(copy(), "[]");
}

TEST_F(LevelActions, TheFirstLayoutKeepsItsTenNewestEndedAttempts) {
    auto& db = *SQLiteManager::getInstance();
    db.createTable(
        "CREATE TABLE level_action (start_time INTEGER PRIMARY KEY, end_time INTEGER NOT NULL, "
        "level_key TEXT NOT NULL, end_state INTEGER, play_time INTEGER);",
        "level_action");
    for (int i = 0; i < 25; ++i) {
        // In this layout one text holds type and level: "3_16" becomes type 3 and level 16. Level
        // i + 1 starts at 1000 + i, which lets the expectations below tell which rows were kept.
        db.insertData("INSERT INTO level_action VALUES (?, ?, ?, ?, ?);",
                      {int64_t{1000 + i}, int64_t{1100 + i}, "3_" + std::to_string(i + 1), int64_t{2}, int64_t{100}});
    }
    // The newest row by far, but with end state 0 it never ended, so it is dropped and takes none
    // of the ten places.
    db.insertData("INSERT INTO level_action VALUES (5000, 5100, '3_99', 0, 100);");
    // A copy in the first form waits for a row too.
    engine::UserDefault::getInstance()->setStringForKey(
        kCopyKey, R"([{"start_time":4000,"end_time":4060,"level_id":"6_40","end_state":3,"play_time":60}])");

    const auto all = rows();
    // Ten converted rows, i from 15 to 24 with starts 1015 to 1024, and the one from the copy. The
    // restored attempt does not push out a converted one.
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(all[0], (LevelAction{16, 3, 1015, 1115, LEVEL_STATE_WIN, 100}));
    EXPECT_EQ(all[9].startTime, 1024);
    EXPECT_EQ(all[10], (LevelAction{40, 6, 4000, 4060, LEVEL_STATE_FAIL, 60}));
    EXPECT_TRUE(db.tableColumnIsExist("level_action", "level_type"));
    EXPECT_TRUE(db.indexIsExist("level_action_end_state"));
}

// A later version of the game may have changed the table. Converting it as the first layout kept ten rows of it, read
// out of place, and a column added at the end made every write fail.
TEST_F(LevelActions, ATableOfALaterLayoutKeepsItsRows) {
    const struct {
        const char* name;
        const char* columns;
        /// The column that tells this layout from the others, still there afterwards.
        const char* kept;
        /// Whether an attempt played on it is written.
        bool written;
        const char* line;
    } cases[] = {
        {"a column added at the end",
         "start_time INTEGER PRIMARY KEY, end_time INTEGER NOT NULL, level_type INTEGER NOT NULL, "
         "level_id INTEGER NOT NULL, end_state INTEGER NOT NULL, play_time INTEGER NOT NULL, note TEXT",
         "note", true, nullptr},
        {"the level type renamed and a column added",
         "start_time INTEGER PRIMARY KEY, end_time INTEGER NOT NULL, kind INTEGER NOT NULL, "
         "level_id INTEGER NOT NULL, end_state INTEGER NOT NULL, play_time INTEGER NOT NULL, note TEXT",
         "kind", false, "The table level_action has columns that this version does not know, and is kept as it stands"},
    };
    constexpr int kRows = 12;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::runInChildProcess([&] {
            auto& db = *SQLiteManager::getInstance();
            // The table of the case before is still in the file, and createTable below needs the
            // name to be free.
            db.deleteTable("DROP TABLE IF EXISTS level_action;", "level_action");
            db.createTable(std::string("CREATE TABLE level_action (") + c.columns + ");", "level_action");
            for (int i = 0; i < kRows; ++i) {
                db.insertData(
                    "INSERT INTO level_action VALUES (?, ?, ?, ?, ?, ?, 'later');",
                    {int64_t{1000 + i}, int64_t{1100 + i}, int64_t{kType}, int64_t{i + 1}, int64_t{2}, int64_t{100}});
            }
            // Captures before play() creates the history, since the layout is examined, and the
            // line logged, at that point.
            const support::LogCapture log;
            play(50, 30, LEVEL_STATE_WIN);
            // The added column may be null, so an attempt still fits the first table. The second
            // has no level_type to put the type in: the attempt is not stored, and the 12 rows
            // stay as they were.
            EXPECT_EQ(db.getDataCount("SELECT * FROM level_action;"), kRows + (c.written ? 1 : 0));
            // Finds the old rows by their starts, 1000 to 1011, far below those of the simulated
            // clock.
            EXPECT_EQ(db.getDataCount("SELECT * FROM level_action WHERE start_time < 2000 AND level_id > 0;"), kRows);
            EXPECT_TRUE(db.tableColumnIsExist("level_action", c.kept));
            if (c.line) {
                EXPECT_EQ(log.count(c.line), 1);
            }
            std::_Exit(testing::Test::HasFailure());
        });
    }
}

}  // namespace
