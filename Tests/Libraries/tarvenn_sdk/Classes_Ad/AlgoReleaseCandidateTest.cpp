/*
 * Tests the algorithm that builds price ladders from an XGBoost model. trainModel() fits a small
 * model in the process, and make() writes it as an asset and loads the configuration before it
 * inits the algorithm. A pass with a usable model gives a ladder between the start floor and floor
 * 20; one that cannot be computed gives the default ladder and one error event. A model can also
 * be replaced later, by writing the asset again and reloading.
 */
#include <fmt/format.h>
#include <xgboost/c_api.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "base/Json.h"
#include "engine/core/TaskPool.h"
#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AlgoReleaseCandidate.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/StrategyConfigUtils.h"

namespace {

using namespace ad;
using Ladder = std::vector<int>;

/// A tiny tree model over the eleven features, in the text form that is loaded from a buffer: the second output falls
/// as the floor under prediction (feature 10) rises. With `classes` 1 it gives one value a row.
std::string trainModel(int classes = 2) {
    std::vector<float> rows;
    std::vector<float> labels;
    for (int floor = 0; floor < 30; ++floor) {
        // The three copies switch label at floors 8, 12 and 16. At floor 10 two of the three carry
        // 1, so the share of 1 falls in steps: all, two thirds, one third, none. The floor is the
        // only feature that varies, so the trees can split on nothing else.
        for (int copy = 0; copy < 3; ++copy) {
            const float row[11] = {1.6f, 2, 3, 1, 4, 2, 1, 3, 3, 0.5f, static_cast<float>(floor)};
            rows.insert(rows.end(), row, row + 11);
            labels.push_back(floor < 8 + copy * 4 ? 1.0f : 0.0f);
        }
    }
    DMatrixHandle matrix = nullptr;
    BoosterHandle booster = nullptr;
    // The matrix is 90 rows of 11, stored row by row. -1 marks a missing value, and no row holds
    // it.
    EXPECT_EQ(XGDMatrixCreateFromMat(rows.data(), labels.size(), 11, -1.0f, &matrix), 0);
    EXPECT_EQ(XGDMatrixSetFloatInfo(matrix, "label", labels.data(), labels.size()), 0);
    EXPECT_EQ(XGBoosterCreate(&matrix, 1, &booster), 0);
    // softprob over two classes gives two outputs a row; logistic gives one, which the algorithm
    // answers with its default ladder.
    if (classes == 2) {
        XGBoosterSetParam(booster, "objective", "multi:softprob");
        XGBoosterSetParam(booster, "num_class", "2");
    } else {
        XGBoosterSetParam(booster, "objective", "binary:logistic");
    }
    XGBoosterSetParam(booster, "max_depth", "3");
    XGBoosterSetParam(booster, "nthread", "1");
    for (int iteration = 0; iteration < 8; ++iteration)
        EXPECT_EQ(XGBoosterUpdateOneIter(booster, iteration, matrix), 0);
    bst_ulong length = 0;
    const char* bytes = nullptr;
    EXPECT_EQ(XGBoosterSaveModelToBuffer(booster, R"({"format": "json"})", &length, &bytes), 0);
    // The buffer belongs to the booster, so the text must be copied before XGBoosterFree.
    std::string model(bytes, length);
    XGBoosterFree(booster);
    XGDMatrixFree(matrix);
    return model;
}

/// Thirty floors priced 1, 6, 11, ..., 146: 100 lies at 19.8, so the highest floor of a ladder is 20.
class ReleaseCandidateTest : public SdkFixture {
protected:
    ReleaseCandidateTest() {
        configure("");
        support::writeAsset("sdk_event.json", R"({"activated": {"Algorithm_Error_RC": true}})");
        std::string prices = R"({"admob": {)";
        for (int i = 0; i < 30; ++i) prices += fmt::format(R"({}"p{:02}": {})", i ? ", " : "", i, i * 5 + 1);
        support::writeAsset("dynamic_ad/config_channel_idx.json", prices + "}}");
        // An unset eCPM of 11 is floor 2.
        support::writeAsset("dynamic_ad/config_rc.json",
                            R"({"inter": {"admob": {"All": {"ecpm_unset": 11, "ecpm_avg": 5}}}})");
        support::writeAsset("dynamic_ad/config_dc.json", "{}");
        AdConfig::_dyPricingAlgorithm = 2;
    }

    AlgoReleaseCandidate* make(int runType, const std::string& model) {
        support::writeAsset("dynamic_ad/xgb_inter_admob.txt", model);
        AdConfig::_dyPricingAlgoRunType = runType;
        StrategyConfigUtils::getInstance()->initConfigFile();
        auto* algorithm = AlgoReleaseCandidate::create();
        algorithm->init(INTERSTITIAL, "admob");
        algorithm->readInputs();
        return algorithm;
    }

    static std::vector<double> features(double price) { return {price, 1, 4, 2, 0, 3, 3}; }

    std::vector<std::string> errors() {
        // Errors go out in a later main-thread step, so one is run first; without it the newest
        // error would be missing.
        support::step();
        std::vector<std::string> texts;
        for (const Arguments& call : table.callsOf("SendGoogleAnalyticsEventLog")) {
            if (std::get<std::string>(call[0]) != "Algorithm_Error_RC") continue;
            texts.push_back(base::Json::parse(std::get<std::string>(call[1]))["vuzctm_error"].asString());
        }
        return texts;
    }
};

TEST_F(ReleaseCandidateTest, FloorPositionsRoundToANeighbour) {
    AlgoReleaseCandidate* algorithm = make(2, "");
    // A position halfway between two floors goes to the even one: price 13.5 is position 2.5 and
    // gives 2, price 18.5 is 3.5 and gives 4. Others go to the nearest floor, and position 40,
    // price 201, is held to the last floor, 29.
    const struct {
        double position;
        int expected;
    } cases[] = {
        {2.5, 2}, {3.5, 4}, {3.45, 3}, {3.55, 4}, {2.45, 2}, {3.7, 4}, {3.2, 3}, {0, 0}, {40, 29},
    };
    for (const auto& c : cases) {
        // Prices step by 5 from 1, so a position p is the price 1 + 5p.
        EXPECT_EQ(algorithm->_priceToFloor_round(static_cast<float>(1 + 5 * c.position)), c.expected) << c.position;
    }
    // Position 3.7 is price 19.5; this lookup takes the floor below it, where rounding gives 4.
    EXPECT_EQ(algorithm->_priceToFloor_floor(1 + 5 * 3.7f), 3);
    // A NaN passes every comparison with the floors, and finds the first.
    EXPECT_EQ(algorithm->_priceToFloor_floor(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(algorithm->_priceToFloor_round(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(ReleaseCandidateTest, CurveKeepsFloorsThatDoNotRise) {
    AlgoReleaseCandidate* algorithm = make(2, "");
    // 0.85 at index 2 is higher than the 0.8 before it and is dropped, while the equal 0.8 at
    // index 1 stays. Indices and predictions shrink together, so their entries still match: 3 goes
    // with 0.7.
    algorithm->setPredictions({0.8, 0.8, 0.85, 0.7});
    algorithm->_pdfTransform();
    EXPECT_EQ(algorithm->keptIndices(), (std::vector<double>{0, 1, 3}));
    EXPECT_EQ(algorithm->predictions(), (std::vector<double>{0.8, 0.8, 0.7}));
}

TEST_F(ReleaseCandidateTest, ModelLaddersStayBetweenTheStartAndTheReference) {
    const std::string model = trainModel();
    for (const int runType : {2, 3, 1}) {
        SCOPED_TRACE(runType);
        AlgoReleaseCandidate* algorithm = make(runType, model);
        // A start price below the unset eCPM starts at its floor, 2.
        const Ladder ladder = algorithm->getPreloadFloors(features(3));
        ASSERT_EQ(ladder.size(), 7u) << fmt::format("{}", fmt::join(ladder, ","));
        EXPECT_GE(ladder.front(), 2);
        EXPECT_LE(ladder.back(), 20);
        for (size_t i = 1; i < ladder.size(); ++i) EXPECT_GT(ladder[i], ladder[i - 1]);
        // Only run type 1 is held to a gap of 2 between floors; types 2 and 3 need no more than a
        // rising ladder.
        if (runType == 1) {
            for (size_t i = 1; i < ladder.size(); ++i) EXPECT_GE(ladder[i] - ladder[i - 1], 2);
        }
        // Rules out the fallback, which could otherwise hide a model that failed to load.
        EXPECT_NE(ladder, AlgoBase::defaultLadder());
        const auto f = algorithm->getFeaturesVector();
        ASSERT_EQ(f.size(), 12u);
        // The configured ecpm_avg of 5 enters as its natural logarithm, about 1.609, close to the
        // 1.6 in the training rows.
        EXPECT_FLOAT_EQ(f[0], std::log(5.0f));
        EXPECT_EQ(f[10], 29);  // the last floor predicted
        EXPECT_EQ(f[11], 1);
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(ReleaseCandidateTest, NarrowRangeGivesItsWholeSelf) {
    AlgoReleaseCandidate* algorithm = make(1, trainModel());
    // Floor 17 to 20: fewer than seven floors.
    EXPECT_EQ(algorithm->getPreloadFloors(features(1 + 5 * 17)), (Ladder{17, 18, 19, 20}));
}

TEST_F(ReleaseCandidateTest, PassesThatCannotBeComputedUseTheDefaultLadder) {
    const struct {
        const char* why;
        std::string model;
        double price;
        const char* error;
    } cases[] = {
        {"start above the reference", trainModel(), 120, "xMax less than xMin!"},
        {"no model", "", 3, nullptr},
        {"not a model", "{\"learner\": 5}", 3, nullptr},
        {"one output a row", trainModel(1), 3, nullptr},
    };
    // Price 120 lies at position 23.8, above the highest allowed floor 20, so the first row has no
    // range left to choose from.
    for (const auto& c : cases) {
        support::runInChildProcess([&] {
            SCOPED_TRACE(c.why);
            AlgoReleaseCandidate* algorithm = make(2, c.model);
            EXPECT_EQ(algorithm->getPreloadFloors(features(c.price)), AlgoBase::defaultLadder());
            const auto texts = errors();
            ASSERT_EQ(texts.size(), 1u);
            // Rows without a text check only that exactly one error was sent.
            if (c.error) {
                EXPECT_EQ(texts[0], c.error);
            }
        });
    }
}

TEST_F(ReleaseCandidateTest, ReloadReplacesABrokenModel) {
    AlgoReleaseCandidate* algorithm = make(2, "{\"learner\": 5}");
    // Keeps the algorithm alive through the step below; release() at the end gives this reference
    // back.
    algorithm->retain();
    EXPECT_EQ(algorithm->getPreloadFloors(features(3)), AlgoBase::defaultLadder());
    // The good model must be written before reloadModel(), whose work runs on a task queue. The
    // test waits for that queue and then runs a main-thread step before it asks for a ladder
    // again.
    support::writeAsset("dynamic_ad/xgb_inter_admob.txt", trainModel());
    algorithm->reloadModel();
    engine::TaskPool::getInstance()->waitUntilIdle(engine::TaskPool::Queue::Other);
    support::step();  // the reload lets go of the algorithm on the main thread
    EXPECT_NE(algorithm->getPreloadFloors(features(3)), AlgoBase::defaultLadder());
    algorithm->release();
}

}  // namespace
