/*
 * Runs a single database manager against real files and checks what callers rely on: bound values,
 * error reporting, retries, recovery from a damaged file and kept statements. A fixture makes the
 * two-column table t before each of its tests, and the row counts in them assume that it starts
 * empty. The last test needs a process of its own, because it looks at what happens while the
 * program exits; its answer comes back through a file.
 */
#include "engine_ext/storage/SQLiteManager.h"

#include <gmock/gmock.h>
#include <malloc.h>

#include <chrono>
#include <string>
#include <thread>

#include "base/Files.h"
#include "engine/core/FileUtils.h"
#include "engine/core/TaskPool.h"
#include "support/Sandbox.h"

struct SQLiteManagerTest : testing::Test {
    SQLiteManager& db = *SQLiteManager::getInstance();

    // A constructor cannot use ASSERT, so a failure here is recorded and the test body still runs.
    SQLiteManagerTest() { EXPECT_EQ(db.createTable("CREATE TABLE t (name TEXT, worth REAL)", "t"), 0); }
};

TEST_F(SQLiteManagerTest, KnowsItsSchema) {
    EXPECT_EQ(db.createIndex("by_name", "t", "name,worth"), 0);
    EXPECT_EQ(db.alterTableName("t", "u"), 0);
    // The index outlives the renaming of its table. The checks after it also ask for the wrong
    // kind: u is a table, so it must not be found as an index.
    EXPECT_TRUE(db.tableIsExist("u") && db.indexIsExist("by_name") && db.tableColumnIsExist("u", "worth"));
    EXPECT_FALSE(db.tableIsExist("t") || db.indexIsExist("u") || db.tableColumnIsExist("u", "age"));
}

TEST_F(SQLiteManagerTest, BindsValuesAndReadsTheLastRow) {
    const std::string hostile = "x'); DROP TABLE t; --";
    // The values are handed out across both statements in order: the first takes the text and 1,
    // the second takes 2.5. The last row is therefore (NULL, 2.5), which the single-value reads
    // below return as 2.5, as 2 when cut to an integer, and as 0 for the NULL name.
    EXPECT_EQ(db.insertData("INSERT INTO t VALUES (?, ?); INSERT INTO t VALUES (NULL, ?); ", {hostile, 1, 2.5}), 0);
    EXPECT_EQ(db.getDataCount("SELECT * FROM t WHERE name = ?", {hostile}), 1);
    EXPECT_EQ(db.getOneLineOneFloat("SELECT worth FROM t"), 2.5f);
    EXPECT_EQ(db.getOneLineOneInt("SELECT worth FROM t"), 2);
    EXPECT_EQ(db.getOneLineOneInt("SELECT name FROM t"), 0);
    EXPECT_NE(db.insertData("INSERT INTO t VALUES (?, ?)", {"too few"}), 0);
}

// The code tells about the latest call and goes back to 0 on success, while the message stays. A
// caller must test the code, not the message, to learn whether a call failed.
TEST_F(SQLiteManagerTest, TheMessageOutlastsTheFailure) {
    EXPECT_EQ(db.getDataCount("SELECT * FROM absent"), -1);
    EXPECT_NE(db.getErrorCode(), 0);
    EXPECT_EQ(db.getDataCount("SELECT * FROM t"), 0);
    EXPECT_EQ(db.getErrorCode(), 0);
    EXPECT_THAT(db.getErrorMsg(), testing::HasSubstr("absent"));
}

TEST_F(SQLiteManagerTest, RetriesOnAFreshConnection) {
    const char* insert = "INSERT INTO t VALUES ('a', 1)";
    // This setting belongs to one connection, so the insert can succeed only once the manager has
    // opened another.
    db.updateData("PRAGMA query_only = ON");
    EXPECT_FALSE(db.executeSQLWithRetry(insert, 0));
    EXPECT_TRUE(db.executeSQLWithRetry(insert, 1));
    EXPECT_FALSE(db.executeSQLWithRetry(insert, -1));
    EXPECT_FALSE(db.executeSQLWithRetry("INSERT INTO t VALUES ('b', 1); nonsense", 2));
    // One row comes from the retry that worked and none from the count of -1. The script ending in
    // nonsense ran three times, each run leaving its first insert behind: 1 + 3 = 4.
    EXPECT_EQ(db.getDataCount("SELECT * FROM t"), 4);
}

TEST_F(SQLiteManagerTest, SetsADamagedFileAsideAndStartsEmpty) {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "database.db";
    const std::string garbage(8192, '\x5a');
    // One damage is a long run of bytes that is no database, the other a file cut off inside its
    // header. Each round ends with a new table t, which the next round's first check needs.
    for (const std::string& damage : {garbage, std::string("SQLite format 3")}) {
        SCOPED_TRACE(damage.size());
        ASSERT_TRUE(db.tableIsExist("t"));
        // Out of WAL mode the whole database is in its one file, and closing it writes nothing.
        db.updateData("PRAGMA journal_mode=DELETE");
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(damage, path));

        EXPECT_EQ(db.initDefaultDB(), 0);
        EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(path + ".damaged"), damage);
        EXPECT_FALSE(db.tableIsExist("t"));
        EXPECT_EQ(db.createTable("CREATE TABLE t (name TEXT, worth REAL)", "t"), 0);
        EXPECT_EQ(db.insertData("INSERT INTO t VALUES (?, ?)", {"after", 1}), 0);
        EXPECT_EQ(db.getDataCount("SELECT * FROM t"), 1);
    }
}

// The same question text is asked throughout, so an answer or statement kept from an earlier
// asking would show as a wrong count after the insert, the new table or the reopening.
TEST_F(SQLiteManagerTest, AQuestionAskedAgainSeesWhatWasWrittenSinceAndOnlyWritesMoveTheStamp) {
    const char* question = "SELECT COUNT(*) FROM t WHERE name = ?";
    EXPECT_EQ(db.getOneLineOneInt(question, {std::string("a")}), 0);
    uint64_t stamp = db.getWriteStamp();
    EXPECT_EQ(db.getOneLineOneInt(question, {std::string("a")}), 0);
    EXPECT_EQ(db.getWriteStamp(), stamp) << "a question writes nothing";

    EXPECT_EQ(db.insertData("INSERT INTO t VALUES (?, 1)", {std::string("a")}), 0);
    EXPECT_GT(db.getWriteStamp(), stamp);
    EXPECT_EQ(db.getOneLineOneInt(question, {std::string("a")}), 1);
    EXPECT_EQ(db.getOneLineOneInt(question, {std::string("b")}), 0) << "each asking binds its own values";

    // The table made anew under the same question; a kept statement holds no lock that would stop the drop.
    stamp = db.getWriteStamp();
    EXPECT_EQ(db.deleteTable("DROP TABLE t", "t"), 0);
    EXPECT_EQ(db.createTable("CREATE TABLE t (name TEXT, worth REAL)", "t"), 0);
    EXPECT_GT(db.getWriteStamp(), stamp);
    EXPECT_EQ(db.getOneLineOneInt(question, {std::string("a")}), 0);
    EXPECT_EQ(db.initDefaultDB(), 0);
    EXPECT_EQ(db.insertData("INSERT INTO t VALUES ('a', 2)"), 0);
    EXPECT_EQ(db.getOneLineOneInt(question, {std::string("a")}), 1) << "and after the connection was opened again";
}

TEST_F(SQLiteManagerTest, AQuestionAskedAgainFromItsOwnRowsRunsApart) {
    EXPECT_EQ(db.insertData("INSERT INTO t VALUES ('a', 1); INSERT INTO t VALUES ('b', 2);"), 0);
    const char* question = "SELECT name FROM t ORDER BY name";
    std::vector<std::string> outer;
    std::vector<std::string> inner;
    EXPECT_EQ(db.getDataInfo(
                  question,
                  [&](auto row, auto) {
                      outer.emplace_back(row[0]);
                      // The inner query has the same text as the one still being stepped through.
                      // Sharing one statement would move the outer query's position; run apart,
                      // the outer sees a, b and the inner a, b twice.
                      EXPECT_EQ(db.getDataInfo(question, [&](auto again, auto) { inner.emplace_back(again[0]); }), 0);
                  }),
              0);
    EXPECT_EQ(outer, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(inner, (std::vector<std::string>{"a", "b", "a", "b"}));
}

// Exit closes the database only after the background tasks, which may still ask it, have ended.
TEST(SQLiteManagerAtExit, ATaskStillAskingAtExitIsAnswered) {
    const std::string marker = support::scratchFolder() / "count";
    support::runInChildProcess([marker] {
        // Freed memory is scribbled over, so that a read of it shows.
        mallopt(M_PERTURB, 0xa5);
        // As in the game, the pool is there before the database.
        engine::TaskPool::getInstance();
        SQLiteManager& db = *SQLiteManager::getInstance();
        ASSERT_EQ(db.createTable("CREATE TABLE t (name TEXT)", "t"), 0);
        ASSERT_EQ(db.insertData("INSERT INTO t VALUES ('a')"), 0);
        engine::TaskPool::getInstance()->enqueue(engine::TaskPool::Queue::Other, [marker, &db] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the program is ending by then
            base::saveFile(marker, std::to_string(db.getDataCount("SELECT * FROM t")));
        });
    });
    EXPECT_EQ(base::readFile(marker).value_or("<none>"), "1");
}
