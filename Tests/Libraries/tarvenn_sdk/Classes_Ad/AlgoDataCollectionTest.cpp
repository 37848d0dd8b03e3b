/*
 * Tests how a ladder of price floors is chosen: the iterator that lists or samples candidate
 * ladders, the algorithm that scores them against configured price points, and the walk along a
 * ladder after a success or a failure. The algorithm tests write JSON assets, load them through
 * the shared StrategyConfigUtils, and only then init the algorithm and read its inputs. Unusable
 * configuration ends in the default ladder and one error event, which goes out in a later
 * main-thread step, so the tests step before they count it.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "base/Json.h"
#include "engine/core/UserDefault.h"
#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/ADSAIterator.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AlgoDataCollection.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/StrategyConfigUtils.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

using namespace ad;
using Ladder = std::vector<int>;

std::vector<Ladder> drain(ADSAIterator& iterator) {
    std::vector<Ladder> ladders;
    while (iterator.hasNext()) ladders.push_back(iterator.getNextVector());
    return ladders;
}

// Each floor must lie at least 2 above the one before, which also rules out repeats and falling
// order: {0, 2, 4} passes, {0, 1, 3} does not. A ladder of one floor or none passes.
bool noNeighbours(const Ladder& ladder) {
    for (size_t i = 1; i < ladder.size(); ++i) {
        if (ladder[i] - ladder[i - 1] < 2) return false;
    }
    return true;
}

// Choosing 0 items, or more than there are, counts as 0 here. 24 over 7 is the number of spaced
// ladders in floors 0 to 29, and 20 over 7 that of plain ones in 0 to 19, the two ranges sampled
// in the next test.
TEST(ADSAIterator, BinomialCoefficients) {
    const struct {
        int m, k;
        int64_t expected;
    } cases[] = {
        {10, 7, 120}, {24, 7, 346104}, {20, 7, 77520}, {5, 5, 1}, {5, 1, 5}, {5, 0, 0}, {0, 3, 0}, {3, 5, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ADSAIterator::_comb(c.m, c.k), c.expected) << c.m << " " << c.k;
}

TEST(ADSAIterator, SmallRangesAreWalkedWholeAndLargeOnesSampled) {
    // The arguments are the first floor, the last floor, the ladder length and the greatest number
    // of ladders to give. Five floors cannot fill a ladder of seven, so the whole range comes back
    // as the only ladder.
    ADSAIterator tooShort(0, 4, 7, 1000);
    EXPECT_EQ(drain(tooShort), (std::vector<Ladder>{{0, 1, 2, 3, 4}}));

    // Two floors out of five with a gap between them make 4 over 2, or 6 ladders. That is under
    // the limit of 1000, so each is listed, in order.
    ADSAIterator spaced(0, 4, 2, 1000);
    EXPECT_EQ(spaced.conditionCase(), 3);
    EXPECT_EQ(drain(spaced), (std::vector<Ladder>{{0, 2}, {0, 3}, {0, 4}, {1, 3}, {1, 4}, {2, 4}}));

    // Seven floors kept 2 apart need a range of 13, and here there are 10. Neighbours are
    // therefore allowed, and 10 over 7 gives the 120 ladders.
    ADSAIterator crowded(0, 9, 7, 1000);  // too narrow to keep floors apart
    EXPECT_EQ(crowded.conditionCase(), 1);
    const auto all = drain(crowded);
    EXPECT_EQ(std::set<Ladder>(all.begin(), all.end()).size(), 120u);
    for (const auto& ladder : all) ASSERT_TRUE(std::ranges::is_sorted(ladder) && ladder.size() == 7u);

    // With gaps there are 346104 ladders, more than the limit, so 1000 are sampled. The checks do
    // not demand that the samples differ from each other.
    ADSAIterator wide(0, 29, 7, 1000);
    EXPECT_EQ(wide.conditionCase(), 4);
    const auto sampled = drain(wide);
    ASSERT_EQ(sampled.size(), 1000u);
    for (const auto& ladder : sampled) {
        ASSERT_EQ(ladder.size(), 7u);
        ASSERT_TRUE(noNeighbours(ladder) && ladder.front() >= 0 && ladder.back() <= 29) << fmt::format("{}", ladder);
    }

    // No gaps are demanded of this variant. Its 77520 ladders are again over the limit, so 1000
    // are drawn.
    ADSAIterator_1 plain(0, 19, 7, 1000);
    EXPECT_EQ(plain.conditionCase(), 2);
    const auto drawn = drain(plain);
    ASSERT_EQ(drawn.size(), 1000u);
    for (const auto& ladder : drawn) {
        ASSERT_TRUE(std::ranges::is_sorted(ladder) && std::set<int>(ladder.begin(), ladder.end()).size() == 7u);
        ASSERT_LT(ladder.back(), 19);  // the highest index is never drawn
    }
}

TEST(ADSAIterator, SamplingLeavesTheGamesDrawsAlone) {
    // The same seed gives the same draws whether or not a search sampled in between.
    const auto drawAfter = [](bool sample) {
        srand(7);
        // Sampling through rand() would use up draws, and the value returned below would then
        // differ from the run without sampling.
        if (sample) {
            ADSAIterator wide(0, 29, 7, 1000);
            drain(wide);
        }
        return rand();
    };
    EXPECT_EQ(drawAfter(true), drawAfter(false));
}

/// Five floors priced 1 to 5, and parameter rows whose price points are 1 to 10, so that a floor's level is a tenth of
/// its price.
class DataCollectionTest : public SdkFixture {
protected:
    DataCollectionTest() {
        configure("");
        support::writeAsset("sdk_event.json", R"({"activated": {"Algorithm_Error_DC": true}})");
        AdConfig::_dyPricingAlgorithm = 1;
    }

    AlgoDataCollection* make(const std::string& prices, const std::string& parameters) {
        support::writeAsset("dynamic_ad/config_channel_idx.json", prices);
        support::writeAsset("dynamic_ad/config_dc.json", parameters);
        StrategyConfigUtils::getInstance()->initConfigFile();
        auto* algorithm = AlgoDataCollection::create();
        algorithm->init(INTERSTITIAL, "admob");
        algorithm->readInputs();
        return algorithm;
    }
    AlgoDataCollection* makeSimple(int maxLayer) {
        return make(kFivePrices, fmt::format(R"({{"inter": {{"admob": {{"Max_layer": {}, "Parameters": {{
                    "0": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]}}}}}}}})",
                                             maxLayer));
    }

    /// Features: price, passes started, preloads, successes, failures, max success index, last max filled index.
    static std::vector<double> features(double price, double maxSuccess) { return {price, 1, 4, 2, 0, maxSuccess, 3}; }

    // Gives the texts sent so far and does not step, so an error still waiting for the main thread
    // is missing from the list.
    std::vector<std::string> errors() const {
        std::vector<std::string> texts;
        for (const Arguments& call : table.callsOf("SendGoogleAnalyticsEventLog")) {
            if (std::get<std::string>(call[0]) != "Algorithm_Error_DC") continue;
            texts.push_back(base::Json::parse(std::get<std::string>(call[1]))["vuzctm_error"].asString());
        }
        return texts;
    }

    static constexpr const char* kFivePrices = R"({"admob": {"a": 1, "b": 2, "c": 3, "d": 4, "e": 5}})";
};

TEST_F(DataCollectionTest, OneFloorLadderTakesTheBestScore) {
    // Scores of [x] over 0 ... 4 (worked by hand): 0.4, 0.7, 0.8, 0.7, 0.4.
    AlgoDataCollection* algorithm = makeSimple(1);
    EXPECT_EQ(algorithm->getPreloadFloors(features(1, 0)), (Ladder{2}));
    EXPECT_TRUE(algorithm->needsWorkerThread());
    const auto f = algorithm->getFeaturesVector();
    ASSERT_EQ(f.size(), 11u);
    EXPECT_EQ(f[0], -1);
    EXPECT_EQ(f[2], 1);  // the first launch is session 1
    EXPECT_EQ(f[3], 1);
    EXPECT_EQ(f[9], 1);  // no failures yet
    EXPECT_EQ(f[10], -1);
    EXPECT_TRUE(errors().empty());
}

TEST_F(DataCollectionTest, LaddersStayWithinTheStartAndTheReachOfTheBestFloor) {
    std::string prices = R"({"admob": {)";
    // Floor i costs 5i + 1, from 1 to 146. The padded names p00 to p29 sort the same as text and
    // as numbers.
    for (int i = 0; i < 30; ++i) prices += fmt::format(R"({}"p{:02}": {})", i ? ", " : "", i, i * 5 + 1);
    prices += "}}";
    AlgoDataCollection* algorithm = make(prices, R"({"inter": {"admob": {"Max_layer": 2, "Parameters": {
        "0": [1, 10, 20, 30, 40, 50, 60, 70, 80, 90], "1": [1, 10, 20, 30, 40, 50, 60, 70, 80, 90],
        "2": [1, 10, 20, 30, 40, 50, 60, 70, 80, 90], "3": [1, 10, 20, 30, 40, 50, 60, 70, 80, 90]}}}})");
    EXPECT_EQ(algorithm->xMax(), 20);  // 100 lies between 96 and 101
    const struct {
        double price;
        int maxSuccess;
        int low, high;
    } cases[] = {
        {26, 3, 5, 20},  // the start is above the best floor: up to xMax
        {11, 3, 2, 8},   // else up to five above the best floor
    };
    // Price 26 is floor 5, above the best floor 3, so the ladder may reach xMax, 20. Price 11 is
    // floor 2, below 3, so the top is 3 + 5 = 8.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        const Ladder ladder = algorithm->getPreloadFloors(features(c.price, c.maxSuccess));
        // Max_layer 2 gives three floors, where Max_layer 1 gives one.
        ASSERT_EQ(ladder.size(), 3u);
        EXPECT_GE(ladder.front(), c.low);
        EXPECT_LE(ladder.back(), c.high);
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(DataCollectionTest, RowsAreNumberedByTheirKeysAsText) {
    std::string rows;
    // Of the eleven rows only "10" starts at 1; the others start at 20. The level of floor 0,
    // whose price is 1, therefore tells which row a lookup used.
    for (int i = 0; i <= 10; ++i) {
        // Row "k" puts its first price point at k, so a price of 1 reaches level 0.1 only in rows 0 and 1.
        rows += fmt::format(R"({}"{}": [{}, 20, 30, 40, 50, 60, 70, 80, 90, 100])", i ? ", " : "", i, i == 10 ? 1 : 20);
    }
    AlgoDataCollection* algorithm =
        make(kFivePrices, R"({"inter": {"admob": {"Max_layer": 1, "Parameters": {)" + rows + "}}}}");
    algorithm->setMaxSuccessIndex(2);  // "0", "1", "10": the third row is "10"
    EXPECT_NEAR(algorithm->_discreteFunction(0), 0.1, 1e-9);
    // The text order runs 0, 1, 10, 2, so index 3 is row "2", whose first point is 20.
    algorithm->setMaxSuccessIndex(3);
    EXPECT_NEAR(algorithm->_discreteFunction(0), 0.005, 1e-9);  // 1 / 20 of the way to 0.1
    algorithm->setMaxSuccessIndex(11);                          // no such row
    EXPECT_EQ(algorithm->_discreteFunction(4), 0);
}

TEST_F(DataCollectionTest, UnusableConfigurationFallsBackToTheDefaultLadderAndReports) {
    const struct {
        const char* why;
        const char* prices;
        const char* parameters;
    } cases[] = {
        {"no parameters", kFivePrices, R"({"inter": {"admob": {"Max_layer": 1}}})"},
        {"no show type", kFivePrices, R"({"banner": {"admob": {"Max_layer": 1, "Parameters": {}}}})"},
        {"no prices", R"({"unity": {"a": 1}})", R"({"inter": {"admob": {"Max_layer": 1, "Parameters": {}}}})"},
        {"huge ladder", kFivePrices, R"({"inter": {"admob": {"Max_layer": 40, "Parameters": {}}}})"},
    };
    for (const auto& c : cases) {
        // A child process for each case keeps the configuration and recorded events of one row out
        // of the next, so the count of 1 belongs to this row alone.
        support::runInChildProcess([&] {
            SCOPED_TRACE(c.why);
            AlgoDataCollection* algorithm = make(c.prices, c.parameters);
            EXPECT_EQ(algorithm->getPreloadFloors(features(1, 0)), AlgoBase::defaultLadder());
            EXPECT_TRUE(errors().empty());  // sent from the main thread, in a later step
            support::step();
            EXPECT_EQ(errors().size(), 1u);
        });
    }
}

TEST_F(DataCollectionTest, TheErrorEventNamesThePoolItsCountryAndTheStartPrice) {
    engine::UserDefault::getInstance()->setStringForKey("awu_2oi2_ci2", "US");
    AlgoDataCollection* algorithm = make(kFivePrices, R"({"inter": {"admob": {"Max_layer": 1}}})");
    EXPECT_EQ(algorithm->getPreloadFloors(features(2.5, 0)), AlgoBase::defaultLadder());
    support::step();
    const auto calls = table.callsOf("SendGoogleAnalyticsEventLog");
    // Other events may be recorded as well, so the error is looked up by name. The ASSERT below
    // stops the test before end() could be dereferenced.
    const auto sent = std::ranges::find_if(
        calls, [](const Arguments& call) { return std::get<std::string>(call[0]) == "Algorithm_Error_DC"; });
    ASSERT_NE(sent, calls.end());
    const base::Json properties = base::Json::parse(std::get<std::string>((*sent)[1]));
    EXPECT_EQ(properties["vuzctm_platform"].asString(), "admob");
    EXPECT_EQ(properties["vuzctm_ad_showtype"].asString(), "1");
    EXPECT_EQ(properties["vuzctm_country"].asString(), "US");
    EXPECT_EQ(properties["vuzctm_input_price"].asString(), "2.5");
    EXPECT_EQ(properties["vuzctm_user_group"].asString(),
              std::to_string(gtuser2::GTUser::getInstance()->getUserGroup()));
}

TEST_F(DataCollectionTest, RowOfTheWrongLengthMakesTheFirstCandidateWin) {
    AlgoDataCollection* algorithm = make(kFivePrices, R"({"inter": {"admob": {"Max_layer": 1, "Parameters": {
        "0": [1, 2, 3]}}}})");
    // With three price points in place of ten the algorithm still answers, with floor 0 and not
    // the default ladder. Ten points give floor 2 for the same features.
    EXPECT_EQ(algorithm->getPreloadFloors(features(1, 0)), (Ladder{0}));
}

// Positions are indexes into a ladder of 7, whose middle is 3. Successes lead from 3 to 5, to 6
// and then to -1, no further floor; failures lead from 3 to 1, to 0 and then stay there. A failure
// at 5, after a success at 3, steps back to 4.
TEST(FloorWalk, MovesFromTheMiddle) {
    const struct {
        bool success;
        int position, next;
    } cases[] = {
        {true, 3, 5},  {true, 2, -1}, {true, 1, 2},  {true, 6, -1}, {true, 4, 6},  {true, 5, 6},
        {false, 3, 1}, {false, 4, 0}, {false, 5, 4}, {false, 0, 0}, {false, 2, 0},
    };
    for (const auto& c : cases) {
        const int next =
            c.success ? AlgoBase::walkAfterSuccess(c.position, 7) : AlgoBase::walkAfterFailure(c.position, 7);
        EXPECT_EQ(next, c.next) << (c.success ? "success at " : "failure at ") << c.position;
    }
}

}  // namespace
