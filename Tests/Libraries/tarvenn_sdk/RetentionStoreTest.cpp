/*
 * Tests how the retention store loads, migrates and updates the player's days, and what it leaves
 * in storage. The tests put values under platform keys, run start-up or a single step, then
 * compare the getters with the stored text, so that memory and storage must agree. Order matters:
 * keys written before init() are what start-up finds, while keys written after it are seen only
 * through a reload. Days are exact numbers because the clock is moved by hand.
 */
#include "SdkFixture.h"
#include "engine/core/EventDispatcher.h"
#include "support/LogCapture.h"
#include "tarvenn_sdk/TarVennClass/Retained/TarvennRetained.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

class RetentionStore : public SdkFixture {
protected:
    // The integer division drops the half day: 20000.5 days become day 20000, counted from 1970 in
    // UTC.
    static constexpr int kToday = kNoon / kDay;

    static TarvennRetained* retained() { return TarvennRetained::getInstance(); }
    static std::string text(const char* key) { return TarvennPlatform::getStringForKey(key); }
    static int number(const char* key) { return TarvennPlatform::getIntForKey(key, -99); }
};

TEST_F(RetentionStore, ANewInstallStartsFromItsFirstLaunch) {
    TarvennPlatform::setIntForKey("ReturnUnitLoginDay2_0", 5);  // an older key, never read on a new install
    retained()->init();
    EXPECT_TRUE(TarvennPlatform::getBoolForKey("c999_ifod"));
    EXPECT_EQ(retained()->getFirstVersionCode(), TarvennFile::getInstance()->getFirstVersionCode());
    EXPECT_EQ(retained()->getClientLoginDay(), kToday);
    EXPECT_EQ(text("VUZReturnArray"), "0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(retained()->getReturnArray()[0], 0);
}

TEST_F(RetentionStore, AnOlderAndroidLayoutIsCarriedOverAndKeptUnderTheCurrentKeys) {
    TarvennPlatform::setIntForKey("ReturnFirstVersionCode", 7);
    TarvennPlatform::setLongForKey("ReturnClientLoginDay2", kToday - 500);
    // The window is 400 days with today included: 399 days back is day 19601 and stays, 400 back
    // is day 19600 and goes. The last row lies inside the window, but its 0 seconds and -1 entries
    // are below the least value kept.
    const struct {
        int daysBack;
        int seconds;
        int logins;
    } days[] = {{0, 30, 2}, {399, 5, 1}, {400, 9, 9}, {10, 0, -1}};
    for (const auto& d : days) {
        const std::string day = std::to_string(kToday - d.daysBack);
        TarvennPlatform::setIntForKey("ReturnUseTime_" + day, d.seconds);
        TarvennPlatform::setIntForKey("ReturnLoginDay_" + day, d.logins);
    }
    TarvennPlatform::setIntForKey("ReturnUnitLoginDay2_0", 3);
    TarvennPlatform::setIntForKey("ReturnUnitLoginDay2_9", -1);
    TarvennPlatform::setIntForKey("Return_IntSpareList_4", 12);
    TarvennPlatform::setStringForKey("Return_StringSpareList_1", "b");
    retained()->init();

    EXPECT_EQ(retained()->getFirstVersionCode(), 7);
    EXPECT_EQ(retained()->getClientLoginDay(), kToday - 500);
    const std::string today = std::to_string(kToday);
    const std::string oldest = std::to_string(kToday - 399);
    // Only values of at least 1 from the last 400 days.
    EXPECT_EQ(text("c2_sfd"), "{\"" + oldest + "\":5,\"" + today + "\":30}");
    EXPECT_EQ(text("c1_nfd"), "{\"" + oldest + "\":1,\"" + today + "\":2}");
    EXPECT_EQ(retained()->getUseSecForDay(kToday), 30);
    EXPECT_EQ(retained()->getLoginNumForDay(kToday - 400), 0);
    // The start-up's reload from the current keys keeps what the migration brought.
    EXPECT_EQ(text("VUZReturnArray"), "3,0,0,0,0,0,0,0,0,-1");
    EXPECT_EQ(retained()->getReturnArray()[9], -1);
    EXPECT_EQ(retained()->getIntSpare(4), 12);
    EXPECT_EQ(text("VUZIntSpare"), "0,0,0,0,12");
    EXPECT_EQ(retained()->getStringSpare(1), "b");
    EXPECT_EQ(text("VUZStringSpare"), R"(["","b","",""])");
    EXPECT_TRUE(TarvennPlatform::getBoolForKey("c999_ifod"));
}

// The first day counted the days since the player came as some 55 years (and the lowest int overflowed on the way), and
// the last login day was kept, so that every launch took today for a new day.
TEST_F(RetentionStore, StoredDaysBefore1970AreReadAs1970) {
    TarvennPlatform::setIntForKey("ReturnFirstVersionCode", 7);
    TarvennPlatform::setLongForKey("ReturnClientLoginDay2", -5);
    TarvennPlatform::setLongForKey("ReturnLastLoginDay", -3);
    const support::LogCapture log;
    retained()->init();
    retained()->enterGame();

    EXPECT_EQ(retained()->getClientLoginDay(), 0);
    // Subtracting the first day 0 from today would give 20000; the interval has to stay at 0.
    EXPECT_EQ(retained()->getCurIntervalLoginDay(), 0);
    EXPECT_EQ(retained()->getLastLoginDay(), kToday);
    // One line for each key, although both init() and enterGame() run.
    for (const char* line : {"ReturnClientLoginDay2 is stored as -5", "ReturnLastLoginDay is stored as -3"}) {
        EXPECT_EQ(log.count(line), 1) << line;
    }
}

TEST_F(RetentionStore, EachDayAfterTheFirstLaunchIsMarkedOnceAndLateReturnsShareTheLastBit) {
    retained()->init();
    // Day n after the first launch has bit n - 1, in word (n - 1) / 32: day 33 gives bit 32, which
    // is bit 0 of word 1, and day 500 is held at 320. The rows build on one another, since the
    // marks and the furthest interval are kept from row to row.
    const struct {
        int offset;
        int word;
        int32_t value;
        int interval;
    } cases[] = {
        {0, 0, 0, 0},  // the first day has no bit
        {1, 0, 1, 1},
        {1, 0, 1, 1},              // once a day
        {33, 1, 1, 33},            // bit 0 of word 1
        {20, 0, 1, 33},            // a clock set back marks nothing
        {500, 9, INT32_MIN, 320},  // bit 319 is word 9's sign bit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        base::WallClock::setSeconds(kNoon + c.offset * kDay);
        retained()->createReturnArray();
        EXPECT_EQ(retained()->getReturnArray()[c.word], c.value);
        EXPECT_EQ(TarvennPlatform::getIntForKey("ReturnIntervalLoginDay2", 0), c.interval);
    }
    EXPECT_EQ(text("VUZReturnArray"), "1,1,0,0,0,0,0,0,0,-2147483648");
}

TEST_F(RetentionStore, AnEmptyBitmapInMemoryIsReloadedBeforeMarking) {
    TarvennPlatform::setIntForKey("ReturnIntervalLoginDay2", 40);
    retained()->init();
    // Written after init(), so memory still holds zeros and 128 can come in only by a reload. 128
    // is bit 7 of word 1, bit 39 overall, the mark of day 40; day 41 adds bit 40, worth 256,
    // giving 384. Without the reload 256 would be stored and day 40 lost.
    TarvennPlatform::setStringForKey("VUZReturnArray", "0,128,0,0,0,0,0,0,0,0");
    base::WallClock::setSeconds(kNoon + 41 * kDay);
    retained()->createReturnArray();
    EXPECT_EQ(text("VUZReturnArray"), "0,384,0,0,0,0,0,0,0,0") << "bit 39 was reloaded, bit 40 added";
}

TEST_F(RetentionStore, StoredListsOfTheWrongLengthLoadAsZeros) {
    // Nine numbers where ten are needed and four where five are needed: such a list is dropped
    // whole, not padded. The text list is read entry by entry instead, so "a" stays and the number
    // 2 becomes an empty text.
    TarvennPlatform::setStringForKey("VUZReturnArray", "1,2,3,4,5,6,7,8,9");
    TarvennPlatform::setStringForKey("VUZIntSpare", "1,2,3,4");
    TarvennPlatform::setStringForKey("VUZStringSpare", R"(["a",2])");
    TarvennPlatform::setStringForKey("c1_nfd", "{broken");
    retained()->init();
    EXPECT_EQ(text("VUZReturnArray"), "0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(retained()->getIntSpare(0), 0);
    EXPECT_EQ(text("VUZIntSpare"), "1,2,3,4") << "left as stored";
    EXPECT_EQ(retained()->getStringSpare(0), "a");
    EXPECT_EQ(retained()->getStringSpare(1), "") << "not a text";
    EXPECT_EQ(text("c1_nfd"), "{broken");
    EXPECT_EQ(retained()->getLoginNumForDay(kToday), 0);
}

TEST_F(RetentionStore, ChangedSparesAndLevelTypesClearTheSendDay) {
    retained()->init();
    const auto sendDay = [] { return TarvennPlatform::getLongForKey("ReturnIntervalSendDay2", -5); };
    // Runs one change against a send day of 9 and tells whether it became 0. The 9 is written anew
    // for each call, so an earlier reset can't pass for this one; a missing key reads as -5 and
    // counts as no reset.
    const auto changes = [&](const std::function<void()>& change) {
        TarvennPlatform::setLongForKey("ReturnIntervalSendDay2", 9);
        change();
        return sendDay() == 0;
    };
    EXPECT_TRUE(changes([] { retained()->setIntSpare(2, 7); }));
    EXPECT_EQ(text("VUZIntSpare"), "0,0,7,0,0");
    EXPECT_FALSE(changes([] { retained()->setIntSpare(2, 7); })) << "the same value";
    // Number spares have indexes 0 to 4 and text spares 0 to 3. A write outside them changes
    // nothing, and a read outside the numbers gives -1.
    EXPECT_FALSE(changes([] { retained()->setIntSpare(5, 1); }));
    EXPECT_FALSE(changes([] { retained()->setStringSpare(-1, "x"); }));
    EXPECT_EQ(retained()->getIntSpare(5), -1);
    EXPECT_EQ(retained()->getIntSpare(-1), -1);
    EXPECT_TRUE(changes([] { retained()->setStringSpare(3, "d"); }));
    EXPECT_EQ(text("VUZStringSpare"), R"(["","","","d"])");
    EXPECT_TRUE(changes([] { retained()->setLevelType(4); }));
    EXPECT_FALSE(changes([] { retained()->setLevelType(4); }));
    EXPECT_EQ(number("return_levelType"), 4);
    // The platform side's notice and its setter.
    EXPECT_TRUE(changes([] {
        std::string message;
        engine::EventDispatcher::getInstance()->dispatch("resetSendDay", &message);
    }));
    EXPECT_TRUE(changes([] { TarvennPlatform::setReturnIntSpareListForIndex(0, 3); }));
    EXPECT_EQ(retained()->getIntSpare(0), 3);
}

TEST_F(RetentionStore, DaysCountEntriesAndSecondsInOneObjectEach) {
    retained()->init();
    // The day is passed in and need not be the clock's. An entry adds 1 and seconds add up: two
    // entries give 2, and 40 + 2 gives 42 with another day's 5 in between.
    retained()->addLoginNumForDay(19723);
    retained()->addLoginNumForDay(19723);
    retained()->addUseSecForDay(19723, 40);
    retained()->addUseSecForDay(19724, 5);
    retained()->addUseSecForDay(19723, 2);
    EXPECT_EQ(text("c1_nfd"), R"({"19723":2})");
    EXPECT_EQ(text("c2_sfd"), R"({"19723":42,"19724":5})");
    EXPECT_EQ(retained()->getLoginNumForDay(19724), 0);
}

// A day stored at the highest int wrapped below zero on the next entry or second.
TEST_F(RetentionStore, ADayStoredAtTheHighestIntStaysThere) {
    TarvennPlatform::setStringForKey("c1_nfd", R"({"19723":2147483647})");
    // The first 40 seconds still fit and give 2147483640; the next 40 would pass the highest int
    // by 33, so the sum stops at 2147483647.
    TarvennPlatform::setStringForKey("c2_sfd", R"({"19723":2147483600})");
    retained()->init();
    retained()->addLoginNumForDay(19723);
    retained()->addUseSecForDay(19723, 40);
    retained()->addUseSecForDay(19723, 40);
    EXPECT_EQ(text("c1_nfd"), R"({"19723":2147483647})");
    EXPECT_EQ(text("c2_sfd"), R"({"19723":2147483647})");
}

TEST_F(RetentionStore, TheIosLayoutCarriesItsDayTextsOnce) {
    TarvennPlatform::setIntForKey("VUZFirstVersion", 3);
    TarvennPlatform::setStringForKey("c2_sfd", R"({"19000":1})");
    // A text is read up to its first character that is no digit, so "7x" gives 7; the bare number
    // 4 is no text and gives 0. The 30 replaces the 1 already held for day 19000 and is not added
    // to it.
    TarvennPlatform::setStringForKey("VUZSecForDays", R"({"19000":"30","19001":"7x","19002":4})");
    TarvennPlatform::setStringForKey("VUZNumForDays", "not json");
    retained()->initSecondsForDay();
    retained()->initRetainedFromPlatformDataIOS();
    EXPECT_EQ(text("c2_sfd"), R"({"19000":30,"19001":7,"19002":0})");
    EXPECT_EQ(text("c1_nfd"), "");
    TarvennPlatform::setStringForKey("VUZSecForDays", R"({"19000":"99"})");
    retained()->initRetainedFromPlatformDataIOS();
    EXPECT_EQ(retained()->getUseSecForDay(19000), 30) << "migrated once";
    EXPECT_EQ(retained()->getFirstVersionCode(), 3);
}

TEST(RetentionNumbers, FillsToTheWidth) {
    // The width is a minimum: a shorter number gets leading zeros, a longer one is not cut, and a
    // width of 0 or less adds nothing.
    EXPECT_EQ(TarvennRetained::rt_num2string<int>(7, 3), "007");
    EXPECT_EQ(TarvennRetained::rt_num2string<long>(19723, 0), "19723");
    EXPECT_EQ(TarvennRetained::rt_num2string<int>(-5, -1), "-5");
    EXPECT_EQ(TarvennRetained::rt_num2string<int>(1234, 2), "1234");
}

}  // namespace
