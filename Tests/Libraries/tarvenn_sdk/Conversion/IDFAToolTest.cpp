/*
 * Checks how the advertising id and the referrer level are handed to callbacks, at once when known
 * and otherwise from a poll that ticks once a second. The two polls share one tool but have
 * separate callbacks and limits. Tests change the stored id or the stubbed level between stretches
 * of simulated running time.
 */
#include "../SdkFixture.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Conversion/IDFATool.h"

namespace {

using java::kPlatform;

class AdvertisingId : public SdkFixture {
protected:
    static void store(const std::string& id) {
        engine::UserDefault::getInstance()->setStringForKey("adsource_idfa_real", id);
    }
    // The scheduler tells the two polls apart by member function, as both have the same target.
    static bool idPolls() { return engine::Scheduler::getInstance()->isScheduled(&tool, &IDFATool::check); }
    static bool levelPolls() { return engine::Scheduler::getInstance()->isScheduled(&tool, &IDFATool::checkReferrer); }

    static inline IDFATool& tool = *IDFATool::getInstance();
    std::vector<std::string> got;
};

TEST_F(AdvertisingId, AKnownIdIsGivenAtOnce) {
    store("id-1");
    tool.getIdfa([&](const std::string& id) { got.push_back(id); });
    EXPECT_EQ(got, std::vector<std::string>{"id-1"});
    EXPECT_FALSE(idPolls());
    EXPECT_EQ(tool.getIDFAForUnity(), "id-1");
}

TEST_F(AdvertisingId, WaitingCallersAreToldInOrderAtTheFirstTickThatFindsTheId) {
    EXPECT_EQ(tool.getIDFAForUnity(), "");
    for (const char* name : {"a", "b", "c"})
        tool.getIdfa([&, name](const std::string& id) { got.push_back(name + id); });
    // Stopping between ticks leaves no doubt about which tick finds the id: two have passed empty,
    // and the third answers the whole queue.
    support::runFor(2.5);
    EXPECT_TRUE(got.empty());
    store("7");
    support::runFor(1);
    EXPECT_EQ(got, (std::vector<std::string>{"a7", "b7", "c7"}));
    EXPECT_FALSE(idPolls());
    support::runFor(2);
    EXPECT_EQ(got.size(), 3u) << "a callback that has run is not called again";
}

TEST_F(AdvertisingId, ThePollGivesUpAfterThirtyEmptyTicksAndALaterOneAfterOne) {
    tool.getIdfa([&](const std::string& id) { got.push_back("old" + id); });
    support::runFor(30.5);
    EXPECT_FALSE(idPolls());
    // After the thirty empty ticks a new request gets a single further tick before its poll stops.
    tool.getIdfa([&](const std::string& id) { got.push_back("new" + id); });
    support::runFor(1.1);
    EXPECT_FALSE(idPolls());
    EXPECT_TRUE(got.empty());

    store("9");
    tool.getIdfa([&](const std::string& id) { got.push_back("now" + id); });
    EXPECT_EQ(got, std::vector<std::string>{"now9"}) << "a known id does not wait for the queue";
    tool.getIdfa([](const std::string&) {});
    // The callbacks named old and new are still untold, even though the id is now known.
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(AdvertisingId, EachPollStopsOnlyItself) {
    table.defineConstant(kPlatform, "getReferrerMaxLevel", -1);
    std::vector<int> levels;
    tool.getReferrerMaxLevel([&](int level) { levels.push_back(level); });
    tool.getIdfa([&](const std::string& id) { got.push_back(id); });
    // Half a second in, neither poll has ticked, so the id is in place for the first tick.
    support::runFor(0.5);
    store("5");
    support::runFor(1);
    EXPECT_EQ(got, std::vector<std::string>{"5"});
    EXPECT_TRUE(levelPolls()) << "finding the id leaves the referrer poll running";

    table.defineConstant(kPlatform, "getReferrerMaxLevel", 12);
    support::runFor(1);
    EXPECT_EQ(levels, std::vector<int>{12});
    EXPECT_FALSE(levelPolls());
}

TEST_F(AdvertisingId, AnUnknownReferrerLevelIsMinusOneAfterTenTicks) {
    table.defineConstant(kPlatform, "getReferrerMaxLevel", -1);
    std::vector<int> levels;
    tool.getReferrerMaxLevel([&](int level) { levels.push_back(level); });
    tool.getReferrerMaxLevel([&](int level) { levels.push_back(level * 10); });
    support::runFor(9.5);
    EXPECT_TRUE(levels.empty());
    support::runFor(1);
    // Both callbacks receive -1 in the order they asked; the second multiplies it by ten to show
    // which one ran.
    EXPECT_EQ(levels, (std::vector<int>{-1, -10}));
    EXPECT_FALSE(levelPolls());

    // Only -1 means unknown, so 0 is delivered immediately.
    table.defineConstant(kPlatform, "getReferrerMaxLevel", 0);
    tool.getReferrerMaxLevel([&](int level) { levels.push_back(level + 100); });
    EXPECT_EQ(levels.back(), 100) << "level 0 is known";
    EXPECT_EQ(tool.getReferrerMaxLevelSync(), 0);
}

}  // namespace
