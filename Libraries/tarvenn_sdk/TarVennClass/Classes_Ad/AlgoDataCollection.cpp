/*
 * Chooses the floors of a pass by scoring candidate ladders against a configured price curve. init
 * loads the curves and the price limit; a pass then maps the start price to a floor, sets the
 * range to search and keeps the ladder with the best score. The curve is picked by the pool's
 * highest successful index, which _computeFloors stores before scoring begins. Problems in the
 * configuration or the input surface as exceptions inside the pass, so that the base class can
 * report them and serve its default ladder.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AlgoDataCollection.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/ADSAIterator.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/StrategyConfigUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"

namespace ad {

namespace {

constexpr int kMaxCandidates = 1000;
/// The last price point of a row, times this, closes the row.
constexpr double kRowCeilingFactor = 2.5;
// A leading 0, ten configured prices and the closing price. A row of another length is not scored.
constexpr size_t kRowLength = 12;
// The features are read up to f[6].
constexpr size_t kFeatureInputs = 7;

/// Values from `start`, by `step`, while below `end`.
std::vector<double> arange(double start, double end, double step) {
    std::vector<double> values;
    for (double value = start; value < end; value += step) values.push_back(value);
    return values;
}

}  // namespace

AlgoDataCollection* AlgoDataCollection::create() {
    auto* algorithm = new (std::nothrow) AlgoDataCollection();
    if (algorithm) algorithm->autorelease();
    return algorithm;
}

// The order matters: the parameters and the price list are looked up by pool name and show type,
// and _xMax needs the reference price that _updateParaValues sets.
void AlgoDataCollection::init(AdShowType showType, std::string poolName) {
    _poolName = std::move(poolName);
    _showType = showType;
    _country = AdWorthUtils::getInstance()->getCountry();
    _needsWorkerThread = true;
    _updateParaValues();
    _xMax = _priceToFloor(static_cast<float>(_referencePrice));
}

void AlgoDataCollection::_updateParaValues() {
    const auto paras = StrategyConfigUtils::getInstance()->getAlgoDCParas(_poolName, _showType);
    _referencePrice = kReferencePrice;
    _rows.clear();
    _configError.clear();
    const auto layer = paras.find("Max_layer");
    const auto parameters = paras.find("Parameters");
    if (layer == paras.end() || !layer->second.isNumber() || parameters == paras.end() ||
        !parameters->second.isObject()) {
        // The error is kept instead of thrown, because init runs outside _floorsOrDefault. The
        // next pass raises it.
        _configError = "missing Max_layer or Parameters";
        return;
    }
    _maxLayer = layer->second.asInt();
    if (_maxLayer < 0 || _maxLayer > kMaxLayerLimit) _configError = "Max_layer out of range";
    // Entries in the order of their keys compared as text, which the parameter files rely on.
    for (const auto& [key, prices] : parameters->second.asObject()) {
        std::vector<double> row{0};
        for (const auto& price : prices.asArray()) row.push_back(price.asDouble());
        // A last price of 4 closes the row with 10.
        row.push_back(row.back() * kRowCeilingFactor);
        _rows.push_back(std::move(row));
    }
}

// Stores nothing; it only checks that the key list and the price list have the same length.
void AlgoDataCollection::setFloorNum(int count) {
    const auto& prices = StrategyConfigUtils::getInstance()->getPriceVector(_poolName);
    TRASSERT(count == static_cast<int>(prices.size()), "config is wrong.");
}

// The first floor whose price is not below the given one, held within the list. For prices 1, 2,
// 5, a price of 3 gives 2, 2 gives 1 and 9 gives 2.
int AlgoDataCollection::_priceToFloor(float price) const {
    const auto& prices = StrategyConfigUtils::getInstance()->getPriceVector(_poolName);
    if (prices.empty() || price <= prices.front()) return 0;
    if (price >= prices.back()) return static_cast<int>(prices.size()) - 1;
    return static_cast<int>(std::ranges::lower_bound(prices, price) - prices.begin());
}

void AlgoDataCollection::_updateFeaturesVector(const std::vector<double>& f) {
    // With f[4] at 0 the rate is 1, which also avoids dividing 0 by 0. Values of 3 and 1 give
    // 0.75.
    const double fillRate = f[4] == 0 ? 1 : f[3] / (f[3] + f[4]);
    _features = {-1.0f,
                 static_cast<float>(_daysSinceFirstLaunch),
                 static_cast<float>(_sessionNum),
                 static_cast<float>(f[1]),
                 static_cast<float>(f[2]),
                 static_cast<float>(f[3]),
                 static_cast<float>(f[4]),
                 static_cast<float>(f[5]),
                 static_cast<float>(f[6]),
                 static_cast<float>(fillRate),
                 -1.0f};
}

std::vector<int> AlgoDataCollection::getPreloadFloors(const std::vector<double>& features) {
    return _floorsOrDefault("Algorithm_Error_DC", features, [&] { return _computeFloors(features); });
}

std::vector<int> AlgoDataCollection::_computeFloors(const std::vector<double>& features) {
    if (features.size() < kFeatureInputs) throw std::invalid_argument("too few features");
    // This also keeps a layer count outside the allowed range from reaching the shift below.
    if (!_configError.empty()) throw std::runtime_error(_configError);
    if (StrategyConfigUtils::getInstance()->getPriceVector(_poolName).empty()) {
        throw std::runtime_error("no price floors");
    }
    const float startPrice = static_cast<float>(features[0]);
    _maxSuccessIndex = static_cast<int>(features[5]);
    _startFloorIndex = _priceToFloor(startPrice);
    _updateFeaturesVector(features);
    // With _xMax 20, start 4 and success index 2 search up to 20, while start 2 and success index
    // 6 search up to 11.
    const int high = _startFloorIndex > _maxSuccessIndex ? _xMax : std::min(_xMax, _maxSuccessIndex + 5);
    // Three layers give 7 floors.
    const int count = (1 << _maxLayer) - 1;
    std::vector<int> result;
    _calculatRequestPrices(result, _startFloorIndex, high, count);
    return result;
}

double AlgoDataCollection::_discreteFunction(int index) const {
    const bool hasRow = _maxSuccessIndex >= 0 && _maxSuccessIndex < static_cast<int>(_rows.size());
    // Without a usable row the level is 0 for all prices, so the ladders score alike and the first
    // non-empty candidate wins.
    if (!hasRow || _rows[_maxSuccessIndex].size() != kRowLength) return 0;
    const auto& row = _rows[_maxSuccessIndex];
    // Twelve levels, one for each point of a row. Repeated adding rounds the last sum to just
    // under 1.1, so it is still included; an exact step would stop at eleven and leave the row's
    // last index without a level.
    static const std::vector<double> levels = arange(0, 1.1, 0.1);
    const double price = StrategyConfigUtils::getInstance()->getPrice(_poolName, index);
    if (price <= row.front()) return 0;
    if (price >= row.back()) return levels.back();
    const size_t above = std::ranges::lower_bound(row, price) - row.begin();
    if (row[above] == price) return levels[above];
    // The price lies strictly between two points here, so the divisor is positive. A price of 3
    // between points 2 and 4 with levels 0.1 and 0.2 gives 0.15.
    const double share = (price - row[above - 1]) / (row[above] - row[above - 1]);
    return levels[above - 1] + share * (levels[above] - levels[above - 1]);
}

// Adds up price times the rise in level to the next floor, from low through the ladder to high.
// Prices 1, 2, 4 with levels 0, 0.1, 0.3 and only the middle floor in the ladder give 0.1 + 0.4 =
// 0.5. The sign is turned because _bestCandidate keeps the smallest value. The ladder must not be
// empty, which _bestCandidate ensures.
double AlgoDataCollection::_lambdaFunction_2(const std::vector<int>& ladder, int low, int high) const {
    const auto* config = StrategyConfigUtils::getInstance();
    const auto price = [&](int index) { return static_cast<double>(config->getPrice(_poolName, index)); };
    double score = price(low) * (_discreteFunction(ladder.front()) - _discreteFunction(low));
    for (size_t j = 0; j + 1 < ladder.size(); ++j) {
        score += price(ladder[j]) * (_discreteFunction(ladder[j + 1]) - _discreteFunction(ladder[j]));
    }
    score += price(ladder.back()) * (_discreteFunction(high) - _discreteFunction(ladder.back()));
    return -score;
}

void AlgoDataCollection::_calculatRequestPrices(std::vector<int>& result, int low, int high, int count) const {
    ADSAIterator candidates(low, high, count, kMaxCandidates);
    result = _bestCandidate(candidates,
                            [&](const std::vector<int>& ladder) { return _lambdaFunction_2(ladder, low, high); });
}

}  // namespace ad
