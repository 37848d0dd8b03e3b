/*
 * Checks the ad flow log, which collects short records of ad states, pool requests and request
 * times and hands them out as compact joined texts. Handles are shared per show type and the
 * recording switches are static, so what one test sets outlives it. The tests write to the
 * INTERSTITIAL handle and read back exact strings, lengths and counts. Some reads also empty what
 * they return, so the order of reads inside a test matters.
 */
#include <gtest/gtest.h>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"

namespace {

using namespace ad;

class AdFlowLog : public testing::Test {
protected:
    // Both switches go on again for each test because the first test turns them off and they are
    // not tied to a handle.
    AdFlowLog() {
        AdFlowLogHandle::setFlowLogMode(true);
        AdFlowLogHandle::setAdRequestLogMode(true);
    }
    AdFlowLogHandle* log = AdFlowLogHandle::share(INTERSTITIAL);
};

TEST_F(AdFlowLog, HandlesPerShowTypeAndSwitchedOffByDefault) {
    EXPECT_EQ(AdFlowLogHandle::share(Unknown), AdFlowLogHandle::share(VIDEO));
    EXPECT_NE(AdFlowLogHandle::share(BANNER), AdFlowLogHandle::share(VIDEO));
    EXPECT_NE(AdFlowLogHandle::share(INTERSTITIAL), AdFlowLogHandle::share(BANNER));

    AdFlowLogHandle::setFlowLogMode(false);
    AdFlowLogHandle::setAdRequestLogMode(false);
    log->addAdStateInfo("k", AdType_Interstitial_Admob, kFlowLoaded);
    RequestInfo info;
    log->addAdPoolRequestStrategy("pool", info);
    EXPECT_TRUE(log->getAdFlowInfo(false).empty());
    EXPECT_TRUE(log->getAdRequestInfos().empty());
}

TEST_F(AdFlowLog, JoinsTheTrailIntoAtMostSixShortTexts) {
    for (int flow : {kFlowLoadStarted, kFlowLoaded, kFlowShown}) {
        log->addAdStateInfo("k", AdType_Interstitial_Admob, flow);
    }
    // An ad key the value tables do not list has priority -1.
    EXPECT_EQ(log->getAdFlowInfo(true), std::vector<std::string>{"4_100_-1*5_100_-1*12_100_-1"});

    // An entry is still taken at a count of 120, which makes 121; the last four of the 125 are
    // dropped.
    for (int i = 0; i < 125; ++i) log->addAdStateInfo("k", AdType_Interstitial_Admob, kFlowShown);
    EXPECT_EQ(log->getFlowInfoCount(), 121u) << "the limit is tested before each entry";
    // Passing false leaves the entries in place. Six texts of ten cover 60 of the 121, and the
    // rest stay unread.
    const auto texts = log->getAdFlowInfo(false);
    ASSERT_EQ(texts.size(), 6u);
    std::string ten = "12_100_-1";
    // The separator is not counted: 89 characters and a tenth entry of 9 are 98, so a text holds ten.
    for (int i = 1; i < 10; ++i) ten += "*12_100_-1";
    for (const auto& text : texts) EXPECT_EQ(text, ten);
    EXPECT_EQ(log->getFlowInfoCount(), 121u);

    // The preset "flow_5" shows that a limit of 2 writes flow_0 and flow_1 and leaves other keys
    // alone: two old and two new make four.
    AdFlowLogHandle::Properties properties{{"flow_5", "old"}, {"other", 1}};
    log->getAdFlowInfo(properties, 2, true);
    EXPECT_EQ(properties.size(), 4u);
    EXPECT_EQ(properties["flow_0"].asString(), ten);
    EXPECT_EQ(properties["flow_1"].asString(), ten);
    EXPECT_EQ(properties["flow_5"].asString(), "old");
    EXPECT_EQ(log->getFlowInfoCount(), 0u) << "cleared, the unread entries too";
}

TEST_F(AdFlowLog, PoolRecordsAndRequestTimes) {
    RequestInfo a{.startValue = 1.5f,
                  .maxFilledIndex = 3,
                  .algorithmValue = 2,
                  .loadResults = "001",
                  .floorIndexes = {4, 3},
                  .requestedIndexes = {},
                  .features = {1.5f, 2, 0.1234567f}};
    RequestInfo b;
    // pool_b is added first, yet pool_a gets number 1 below: the numbers follow the names here,
    // not the order of adding.
    log->addAdPoolRequestStrategy("pool_b", b);
    log->addAdPoolRequestStrategy("pool_a", a);
    const AdFlowLogHandle::TextMap expected{
        {"info_channel_1", "pool_a;1.5000;[4,3];[];001;3;2"},
        {"info_feature_1", "pool_a;[1.5,2,0.123457]"},
        {"info_channel_2", "pool_b;0.0000;[];[];;0;0"},
        {"info_feature_2", "pool_b;[]"},
    };
    EXPECT_EQ(log->getAdRequestInfos(), expected);
    EXPECT_EQ(log->getAdPlatformRequestInfo("pool_a").loadResults, "001");
    EXPECT_EQ(log->getAdPlatformRequestInfo("none").floorIndexes.size(), 0u);

    // An entry reads priority, time and the flag as 1 or 0, so 7 and true give "-1:7_1;".
    log->addPoolRequestTime("admob", "k", 7, true);
    log->addPoolRequestTime("admob", "k", 45, false);
    log->addRequestPriceRequestTime("meta", "k", 2, true);
    EXPECT_EQ(log->getPoolRequestTimeInfo(),
              (AdFlowLogHandle::TextMap{{"admob", "-1:7_1;-1:45_0;"}, {"type", "pool"}}));
    // The first read emptied the times; the "type" entry is there even with nothing recorded.
    EXPECT_EQ(log->getPoolRequestTimeInfo(), (AdFlowLogHandle::TextMap{{"type", "pool"}}));
    EXPECT_EQ(log->getRequestPriceRequestTimeInfo(),
              (AdFlowLogHandle::TextMap{{"meta", "-1:2_1;"}, {"type", "bid_request"}}));

    // "-1:10_1;" repeated 125 times is exactly 1000 characters, which still lets one more in: 126
    // entries, 1008 characters.
    for (int i = 0; i < 200; ++i) log->addPoolRequestTime("admob", "k", 10, true);  // 8 characters an entry
    EXPECT_EQ(log->getPoolRequestTimeInfo()["admob"].size(), 126u * 8) << "the text passes 1000 by one entry";
}

}  // namespace
