#include <cstdlib>

#include "../SdkFixture.h"
#include "engine_ext/storage/SQLiteManager.h"
#include "tarvenn_sdk/TarVennClass/Statistics/LocalEventLogDB.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

using db::LocalEventLogDB;

class EventLog : public SdkFixture {
protected:
    EventLog() {
        TarvennFile::getInstance()->getFirstLaunchSec();
        TarvennFile::getInstance()->getFirstLaunchMin();
    }

    /// Records one game start in a run of its own, after the clock has moved on by that much.
    static void runAndRecord(long later, bool expectFull) {
        support::runInChildProcess([&] {
            base::WallClock::advance(later);
            EXPECT_EQ(LocalEventLogDB::getInstance()->isFull(), expectFull) << later;
            LocalEventLogDB::getInstance()->recordEventLog(db::LOG_EVENT_TYPE_GT_LOGIN);
            std::_Exit(testing::Test::HasFailure());
        });
    }
};

TEST_F(EventLog, GameStartsAreCountedUpToAPointInTime) {
    runAndRecord(0, false);
    runAndRecord(3600, false);
    runAndRecord(90 * kDay - 60, false);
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

}  // namespace
