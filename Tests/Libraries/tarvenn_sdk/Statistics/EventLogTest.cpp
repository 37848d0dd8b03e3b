/*
 * Checks the log of game starts across runs of the game. A child process stands for one run: it
 * makes singletons of its own and ends at std::_Exit, while the database file stays behind for the
 * next one. The parent leaves the log alone until its children are done, so they inherit no
 * instance from it, and then counts what they stored. Two limits close the log, 90 days and 2000
 * rows, and the last test makes the inserts themselves fail.
 */
#include <cstdlib>

#include "../SdkFixture.h"
#include "engine_ext/storage/SQLiteManager.h"
#include "support/LogCapture.h"
#include "tarvenn_sdk/TarVennClass/Statistics/LocalEventLogDB.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

using db::LocalEventLogDB;

class EventLog : public SdkFixture {
protected:
    EventLog() {
        // Stored in the parent, before a child starts, so that the runs of one test share the same
        // first launch.
        TarvennFile::getInstance()->getFirstLaunchSec();
        TarvennFile::getInstance()->getFirstLaunchMin();
    }

    /// Records one game start in a run of its own, after the clock has moved on by that much.
    static void runAndRecord(long later, bool expectFull) {
        support::runInChildProcess([&] {
            base::WallClock::advance(later);
            EXPECT_EQ(LocalEventLogDB::getInstance()->isFull(), expectFull) << later;
            LocalEventLogDB::getInstance()->recordEventLog(db::LOG_EVENT_TYPE_GT_LOGIN);
            // Ends the run without destructors or exit handlers of state copied from the parent; a
            // failed expectation becomes the exit code.
            std::_Exit(testing::Test::HasFailure());
        });
    }
};

TEST_F(EventLog, GameStartsAreCountedUpToAPointInTime) {
    runAndRecord(0, false);
    runAndRecord(3600, false);
    runAndRecord(90 * kDay - 60, false);
    // The clock of a child starts at noon again, so these figures are offsets from noon and do not
    // add up. At 90 days the log is full, which leaves three rows, not four.
    runAndRecord(90 * kDay, true);
    auto* log = LocalEventLogDB::getInstance();
    EXPECT_EQ(log->countGTLogin(kNoon - 1), 0);
    EXPECT_EQ(log->countGTLogin(kNoon), 1);
    EXPECT_EQ(log->countGTLogin(kNoon + 3600), 2);
    EXPECT_EQ(log->countGTLogin(kNoon + 100 * kDay), 3);
}

TEST_F(EventLog, ARunThatStartsWithTwoThousandRowsRecordsNothing) {
    support::runInChildProcess([] {
        LocalEventLogDB::getInstance();
        // Stores 1999 rows, one below the limit: the next run adds the last row and the run after
        // it finds the log full. Type 7 keeps them out of the count of game starts.
        SQLiteManager::getInstance()->insertData(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
            "INSERT INTO event_log (time_stamp, type) SELECT 0, 7 FROM n;");
        std::_Exit(testing::Test::HasFailure());
    });
    runAndRecord(0, false);
    runAndRecord(0, true);
    EXPECT_EQ(SQLiteManager::getInstance()->getOneLineOneInt("SELECT COUNT(*) FROM event_log"), 2000);
    EXPECT_EQ(LocalEventLogDB::getInstance()->countGTLogin(kNoon), 1);
}

// A damaged file whose row numbers stand at their end fails every insert: the event is lost, and a line says so, where
// the login events were lost for good in silence.
TEST_F(EventLog, AnEventThatTheFileCannotTakeIsSaidToBeLost) {
    support::runInChildProcess([] {
        LocalEventLogDB::getInstance();
        SQLiteManager::getInstance()->insertData("INSERT INTO event_log (time_stamp, type) VALUES (0, 7);");
        // SQLite adds a table's line to sqlite_sequence at its first insert, hence the row above.
        // With the highest 64-bit number taken there is no next one, and an insert reports a full
        // database.
        SQLiteManager::getInstance()->updateData("UPDATE sqlite_sequence SET seq = 9223372036854775807;");
        std::_Exit(testing::Test::HasFailure());
    });
    support::runInChildProcess([] {
        const support::LogCapture log;
        for (int n = 0; n < 2; ++n) LocalEventLogDB::getInstance()->recordEventLog(db::LOG_EVENT_TYPE_GT_LOGIN);
        EXPECT_EQ(log.count("The event log cannot keep an event of type 101, which is lost: database or disk is full"),
                  2)
            << testing::PrintToString(log.lines());
        // The manager names the query once.
        EXPECT_EQ(log.count("the database query \"INSERT INTO event_log (time_stamp, type) VALUES (?, ?);\" failed: "
                            "database or disk is full (code 13)"),
                  1);
        std::_Exit(testing::Test::HasFailure());
    });
    EXPECT_EQ(LocalEventLogDB::getInstance()->countGTLogin(kNoon), 0);
}

}  // namespace
