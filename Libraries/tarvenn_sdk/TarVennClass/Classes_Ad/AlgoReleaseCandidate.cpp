/*
 * Turns a pool's price list, an XGBoost model and the player's features into a ladder of floor
 * indices. A pass runs from `_computeFloors` to `_predict`, which asks the model once per floor,
 * then to `_pdfTransform`, which thins the predictions, and last to a search that scores ladders
 * with `_lambdaFunction_2` over `_curve`. `_predictions` and `_keptIndices` are shared by these
 * steps, so a search needs a finished prediction before it. Setup failures are kept as text and
 * thrown by the next pass.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AlgoReleaseCandidate.h"

#include <xgboost/c_api.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/FileUtils.h"
#include "engine/core/TaskPool.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/ADSAIterator.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/StrategyConfigUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"

namespace ad {

namespace {

// One price for the lower end of the range, then the six values that `_predict` takes.
constexpr size_t kFeatureInputs = 7;
/// The feature that names the floor under prediction.
constexpr int kFloorFeature = 10;

/// Near a half, a floor position goes to the even neighbour.
constexpr double kHalfBand = 0.1;

}  // namespace

// A macro, so that the text of the call and its line number come from the place of the call; it
// works only inside member functions, since `_check` is one.
#define RC_CHECK(call) _check((call), #call, __LINE__)

AlgoReleaseCandidate* AlgoReleaseCandidate::create() {
    auto* algorithm = new (std::nothrow) AlgoReleaseCandidate();
    if (algorithm) algorithm->autorelease();
    return algorithm;
}

AlgoReleaseCandidate::AlgoReleaseCandidate() = default;

AlgoReleaseCandidate::~AlgoReleaseCandidate() {
    if (_dmat) XGDMatrixFree(_dmat);
    if (_booster) XGBoosterFree(_booster);
}

// Frees the matrix before throwing, so a library call that fails halfway through `_predict` leaves
// no matrix behind. The library's message is copied into `text` before that.
void AlgoReleaseCandidate::_check(int status, const char* call, int line) {
    if (status == 0) return;
    const std::string text = fmt::format("{}:{}: error in {}:{}", __FILE__, line, call, XGBGetLastError());
    std::fprintf(stderr, "%s:%d: error in %s: %s\n", __FILE__, line, call, XGBGetLastError());
    TRASSERT(false, "【StrategyAlgorithmRC】计算出错");
    if (_dmat) {
        XGDMatrixFree(_dmat);
        _dmat = nullptr;
    }
    throw std::runtime_error(text);
}

// The pool name and show type must be set before `_readParas` and `_loadModel`, which look up
// prices, parameters and the model file by them.
void AlgoReleaseCandidate::init(AdShowType showType, std::string poolName) {
    _poolName = std::move(poolName);
    _showType = showType;
    _country = AdWorthUtils::getInstance()->getCountry();
    _needsWorkerThread = true;
    _readParas();
    _runType = AdConfig::_dyPricingAlgoRunType;
    try {
        _loadModel();
    } catch (const std::exception& error) {
        // Every pass then reports this and falls back on the default ladder.
        _modelError = error.what();
    }
}

// Without parameters `_xMax` stays 0 and every pass throws `_parasError`; unlike the model error,
// a reload does not clear it.
void AlgoReleaseCandidate::_readParas() {
    const auto paras = StrategyConfigUtils::getInstance()->getAlgoRCParas(_poolName, _showType);
    if (!paras) {
        _parasError = "missing release-candidate parameters";
        return;
    }
    _ecpmAvg = paras->ecpmAvg;
    _unsetFloorIndex = _priceToFloor_floor(paras->ecpmUnset);
    _xMax = _priceToFloor_round(static_cast<float>(kReferencePrice));
}

// The old booster is freed before the file is read, so a failed reload does not keep the earlier
// model. Callers must record the exception in `_modelError`, which `_computeFloors` tests before
// `_booster` is used.
void AlgoReleaseCandidate::_loadModel() {
    if (_booster) {
        XGBoosterFree(_booster);
        _booster = nullptr;
    }
    const auto* config = StrategyConfigUtils::getInstance();
    const std::string name = fmt::format("xgb_{}_{}.txt", getAdshowTypeString(_showType), _poolName);
    const std::string fileContent = engine::FileUtils::getInstance()->getStringFromFile(config->getConfigPath(name));
    if (fileContent.empty()) throw std::runtime_error("no model file " + name);
    RC_CHECK(XGBoosterCreate(NULL, 0, &_booster));
    try {
        // One thread: a pass is small, and runs beside the game.
        RC_CHECK(XGBoosterSetParam(_booster, "nthread", "1"));
        RC_CHECK(XGBoosterLoadModelFromBuffer(_booster, (void*)fileContent.data(), fileContent.size()));
    } catch (...) {
        // A booster that failed to load is not used again.
        XGBoosterFree(_booster);
        _booster = nullptr;
        throw;
    }
}

void AlgoReleaseCandidate::reloadModel() {
    retain();  // until the task has run; released on the main thread
    engine::TaskPool::getInstance()->enqueue(
        engine::TaskPool::Queue::Other,
        [this] {
            try {
                _loadModel();
                // Cleared only once the load has returned, so a pass never takes a half-loaded
                // model for a usable one.
                _modelError.clear();
            } catch (const std::exception& error) {
                _modelError = error.what();
            }
        },
        [this] { release(); });
}

// The count is only compared with the price list and not stored; each pass reads the number of
// floors from that list.
void AlgoReleaseCandidate::setFloorNum(int count) {
    const auto& prices = StrategyConfigUtils::getInstance()->getPriceVector(_poolName);
    TRASSERT(count == static_cast<int>(prices.size()), "config is wrong.");
}

// Needs ascending prices. With prices 10, 20 and 40, a price of 25 finds i = 2 and gives 1 + 5 /
// 20 = 1.25, and 100 is held at 2. The two early returns guarantee that i is at least 1 and inside
// the list.
double AlgoReleaseCandidate::_priceToFloor(float price) const {
    const auto& p = StrategyConfigUtils::getInstance()->getPriceVector(_poolName);
    // Written so that a NaN, which passes every comparison, also ends here and never reads before the first floor.
    if (p.empty() || !(price > p.front())) return 0;
    if (price >= p.back()) return static_cast<double>(p.size() - 1);
    const size_t i = std::ranges::lower_bound(p, price) - p.begin();
    if (p[i] == price) return static_cast<double>(i);
    return static_cast<double>(i - 1) + (price - p[i - 1]) / static_cast<double>(p[i] - p[i - 1]);
}

int AlgoReleaseCandidate::_priceToFloor_floor(float price) const {
    return static_cast<int>(std::floor(_priceToFloor(price)));
}

// Positions 2.45 and 2.55 both give 2; 3.55 gives 4, but 3.45 stays at 3, because its `lower` of 2
// lies below both neighbours.
int AlgoReleaseCandidate::_priceToFloor_round(float price) const {
    const double v = _priceToFloor(price);
    const double a = std::fabs(v);
    double k;
    if (std::fabs(a - std::trunc(a) - 0.5) < kHalfBand) {
        k = std::trunc(a + 0.5);
        // The even neighbour, unless that would leave the two indices around the value.
        const double lower = std::trunc(a - 0.5);
        if (std::fmod(k, 2) != 0 && lower >= std::floor(a)) k = lower;
    } else {
        k = std::round(a);
    }
    return static_cast<int>(std::copysign(k, v));
}

void AlgoReleaseCandidate::_predict(float a, float b, float c, float d, float e, float f) {
    _predictions.clear();
    // With c = 3 and d = 1 this is 0.75; a zero d gives 1, which also avoids 0 / 0 when both are
    // zero.
    const float fillRate = d == 0 ? 1.0f : c / (c + d);
    _featureVector = {std::log(_ecpmAvg),
                      static_cast<float>(_daysSinceFirstLaunch),
                      static_cast<float>(_sessionNum),
                      a,
                      b,
                      c,
                      d,
                      e,
                      f,
                      fillRate,
                      -1.0f,
                      StrategyConfigUtils::isUserAllowATT() ? 1.0f : 0.0f};
    const int floors = static_cast<int>(StrategyConfigUtils::getInstance()->getPriceVector(_poolName).size());
    for (int i = 0; i < floors; ++i) {
        _featureVector[kFloorFeature] = static_cast<float>(i);
        // The 0.0 is the library's marker for a missing value, so an entry equal to 0, floor index
        // 0 included, is read as missing.
        RC_CHECK(XGDMatrixCreateFromMat(_featureVector.data(), 1, 11, 0.0, &_dmat));
        RC_CHECK(
            XGBoosterPredictFromDMatrix(_booster, _dmat, _predictConfig.c_str(), &_outShape, &_outLen, &_outResult));
        // The product of the output's dimensions: a shape of {1, 2} gives 2 and passes, while {1}
        // gives 1 and is refused, since index 1 is read below. This throw does not go through
        // `_check`, so the matrix is freed here.
        uint64_t values = _outLen == 0 ? 0 : 1;
        for (uint64_t dim = 0; dim < _outLen; ++dim) values *= _outShape[dim];
        if (values < 2) {
            XGDMatrixFree(_dmat);
            _dmat = nullptr;
            throw std::runtime_error("the model gives fewer than two values a row");
        }
        // Copied at once, because the library owns the result array and may reuse it for the next
        // prediction.
        _predictions.push_back(static_cast<double>(_outResult[1]));
        XGDMatrixFree(_dmat);
        _dmat = nullptr;
    }
    // Floor 0 takes the value of floor 1, which makes the curve flat between them. It needs two
    // floors, which `_computeFloors` has checked.
    _predictions[0] = _predictions[1];
    _pdfTransform();
}

// Each floor is compared with the raw prediction one floor below, not with the last kept value:
// 0.5, 0.5, 0.7, 0.6 keeps floors 0, 1 and 3 with the values 0.5, 0.5, 0.6. Both vectors stay
// equally long, as `_curve` requires.
void AlgoReleaseCandidate::_pdfTransform() {
    std::vector<double> kept{0};
    std::vector<double> values{_predictions.empty() ? 0 : _predictions[0]};
    for (size_t i = 1; i < _predictions.size(); ++i) {
        if (_predictions[i - 1] >= _predictions[i]) {
            kept.push_back(static_cast<double>(i));
            values.push_back(_predictions[i]);
        }
    }
    _keptIndices = std::move(kept);
    _predictions = std::move(values);
}

// Linear between kept floors and constant beyond the ends. If floors 1 and 3 are kept with 0.5 and
// 0.4, floor 2 gives 0.45.
double AlgoReleaseCandidate::_curve(double x) const {
    if (x <= _keptIndices.front()) return _predictions.front();
    if (x >= _keptIndices.back()) return _predictions.back();
    const size_t i = std::ranges::lower_bound(_keptIndices, x) - _keptIndices.begin();
    if (_keptIndices[i] == x) return _predictions[i];
    const double share = (x - _keptIndices[i - 1]) / (_keptIndices[i] - _keptIndices[i - 1]);
    return _predictions[i - 1] + share * (_predictions[i] - _predictions[i - 1]);
}

// Each step weighs the price of its floor by the drop of the curve to the next one, and `low` and
// `high` close the two ends. With ladder {1}, price 2, and curve values 0.5 at `low` and floor 1
// and 0.4 at `high`, the score is 2 * 0.1 = 0.2, returned as -0.2 so that the smallest value is
// the best. The ladder must not be empty.
double AlgoReleaseCandidate::_lambdaFunction_2(const std::vector<int>& ladder, int low, int high) const {
    const auto* config = StrategyConfigUtils::getInstance();
    const auto price = [&](int index) { return static_cast<double>(config->getPrice(_poolName, index)); };
    double score = price(low) * (_curve(low) - _curve(ladder.front()));
    for (size_t j = 0; j + 1 < ladder.size(); ++j) {
        score += price(ladder[j]) * (_curve(ladder[j]) - _curve(ladder[j + 1]));
    }
    score += price(ladder.back()) * (_curve(ladder.back()) - _curve(high));
    return -score;
}

double AlgoReleaseCandidate::_lambdaFunction_1(int x, int low, int high) const {
    return _lambdaFunction_2({x}, low, high);
}

// On a tie the lowest floor wins. The test for `best < 0` accepts the first floor whatever its
// value, so -1 comes back only for an empty range.
int AlgoReleaseCandidate::_oneResultMC(int low, int high) const {
    int best = -1;
    double bestValue = std::numeric_limits<double>::infinity();
    for (int x = low; x <= high; ++x) {
        const double value = _lambdaFunction_1(x, low, high);
        if (best < 0 || value < bestValue) {
            best = x;
            bestValue = value;
        }
    }
    return best;
}

void AlgoReleaseCandidate::_calculatRequestPrices(std::vector<int>& result, int low, int high, int count,
                                                  int maxIterations) const {
    const auto value = [&](const std::vector<int>& ladder) { return _lambdaFunction_2(ladder, low, high); };
    // Run type 1 keeps floors apart where the range allows; the others take any ascending ladder.
    if (_runType == 1) {
        ADSAIterator candidates(low, high, count, maxIterations);
        result = _bestCandidate(candidates, value);
    } else {
        ADSAIterator_1 candidates(low, high, count, maxIterations);
        result = _bestCandidate(candidates, value);
    }
}

// Adds the middle between its two halves, so the result is in ascending order: depth 3 gives 1 + 2
// + 4 = 7 floors. Both halves include `mid`, so a floor can appear more than once.
void AlgoReleaseCandidate::_calculatRequestPricesIterative(std::vector<int>& result, int low, int high, int maxDepth,
                                                           int depth) const {
    const int mid = _oneResultMC(low, high);
    if (depth >= maxDepth) {
        result.push_back(mid);
        return;
    }
    _calculatRequestPricesIterative(result, low, mid, maxDepth, depth + 1);
    result.push_back(mid);
    _calculatRequestPricesIterative(result, mid, high, maxDepth, depth + 1);
}

std::vector<int> AlgoReleaseCandidate::getPreloadFloors(const std::vector<double>& features) {
    return _floorsOrDefault("Algorithm_Error_RC", features, [&] { return _computeFloors(features); });
}

// Refuses unusable input by throwing, before the model is asked. Entries of `features` past the
// seventh are ignored.
std::vector<int> AlgoReleaseCandidate::_computeFloors(const std::vector<double>& features) {
    if (!_parasError.empty()) throw std::runtime_error(_parasError);
    if (!_modelError.empty()) throw std::runtime_error(_modelError);
    if (features.size() < kFeatureInputs) throw std::invalid_argument("too few features");
    if (StrategyConfigUtils::getInstance()->getPriceVector(_poolName).size() < 2) {
        throw std::runtime_error("fewer than two price floors");
    }
    // The range never starts below the floor of the unset price: a rounded position of 4 with an
    // unset floor of 6 starts at 6. Equal ends are allowed and leave a single floor to choose.
    const int xMin = std::max(_priceToFloor_round(static_cast<float>(features[0])), _unsetFloorIndex);
    if (_xMax < xMin) throw std::runtime_error("xMax less than xMin!");
    _predict(static_cast<float>(features[1]), static_cast<float>(features[2]), static_cast<float>(features[3]),
             static_cast<float>(features[4]), static_cast<float>(features[5]), static_cast<float>(features[6]));
    std::vector<int> result;
    if (_runType == 1 || _runType == 2) {
        _calculatRequestPrices(result, xMin, _xMax, kLadderLength, kMaxCandidates);
    } else {
        _calculatRequestPricesIterative(result, xMin, _xMax, kBisectionDepth, 1);
        _genValidResult(result, xMin, _xMax);
    }
    if (result.empty()) throw std::runtime_error("calculate wrong!");
    return result;
}

}  // namespace ad
