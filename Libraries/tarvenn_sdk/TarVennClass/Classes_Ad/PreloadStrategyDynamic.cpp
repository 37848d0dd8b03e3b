/*
 * Asks a floor algorithm for a list of floors, keeps those that have a key, and lets the algorithm
 * move through them by result. `saveDataBeforeStart` refreshes the algorithm's inputs and the
 * preload count, and has to come before `start`, which feeds the counts in as features. Two kinds
 * of number must be kept apart: `_floorPosition` is a place in the pass's floor list,
 * `_currentIndex` the key position found there. Stored counts and best positions outlive the
 * strategy object; the pass's own lists are cleared by the next `start`.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyDynamic.h"

#include <fmt/format.h>

#include <algorithm>
#include <new>

#include "base/Numbers.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AlgoDataCollection.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AlgoReleaseCandidate.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/StrategyAlgorithmTarvenn.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/StrategyConfigUtils.h"

namespace ad {

namespace {

// Part of the stored settings' names: after a change of one, its old values are no longer found
// and reading starts from the fallback.
constexpr const char* kLastMaxFilledKey = "ps_last_max_filled_price_key";
constexpr const char* kPreloadCountKey = "ps_preload_count";
constexpr const char* kSuccessCountKey = "ps_preload_success_count";
constexpr const char* kFailCountKey = "ps_preload_fail_count";
constexpr const char* kMaxSuccessKey = "ps_max_preload_success_idx";
/// Results after which a pass ends, whatever the algorithm says.
constexpr int kMaxResults = 3;

/// The algorithm a pool gets when none is given.
AlgoBase* chooseAlgorithm(AdShowType showType, const std::string& poolName, int choice) {
    // The pool name is tested first and so wins over the configured choice; in the other pools a
    // video gets `AlgoDataCollection` whatever the choice is.
    if (poolName == "tarvenn") return StrategyAlgorithmTarvenn::create();
    if (showType == VIDEO || choice != 2) return AlgoDataCollection::create();
    return AlgoReleaseCandidate::create();
}

}  // namespace

PreloadStrategyDynamic* PreloadStrategyDynamic::create(AdShowType showType, const std::string& poolName,
                                                       const std::vector<std::string>& adKeys) {
    return create(showType, poolName, adKeys, nullptr);
}

PreloadStrategyDynamic* PreloadStrategyDynamic::create(AdShowType showType, const std::string& poolName,
                                                       const std::vector<std::string>& adKeys, AlgoBase* algorithm) {
    auto* strategy = new (std::nothrow) PreloadStrategyDynamic();
    if (!strategy) return nullptr;
    strategy->_init(showType, poolName, adKeys, algorithm);
    strategy->autorelease();
    return strategy;
}

void PreloadStrategyDynamic::_init(AdShowType type, const std::string& pool, const std::vector<std::string>& adKeys,
                                   AlgoBase* algorithm) {
    // Show type and pool name go in first, because each settings key read below is built from
    // them.
    showType = type;
    poolName = pool;
    _keys = adKeys;
    _lastMaxFilledIndex = _getUserDefaultInt(kLastMaxFilledKey, -1);
    _algorithmChoice = AdConfig::_dyPricingAlgorithm;
    _algorithm = algorithm ? algorithm : chooseAlgorithm(showType, poolName, _algorithmChoice);
    if (_algorithm) {
        _algorithm->init(showType, poolName);
        _algorithm->setFloorNum(static_cast<int>(_keys.size()));
    }
    // Counts, which no request leaves below zero: one that the store holds there reads as none.
    _preloadCount = base::storedCount(_getUserDefaultInt(kPreloadCountKey, 0), "the dynamic pools' stored preloads");
    _successCount = base::storedCount(_getUserDefaultInt(kSuccessCountKey, 0), "the dynamic pools' stored loads");
    _failCount = base::storedCount(_getUserDefaultInt(kFailCountKey, 0), "the dynamic pools' stored failures");
    _maxSuccessIndex = _getUserDefaultInt(kMaxSuccessKey, 0);
}

std::string PreloadStrategyDynamic::_getUserDefaultKey(const std::string& name) const {
    return fmt::format("{}_{}_{}", name, poolName, static_cast<int>(showType));
}

int PreloadStrategyDynamic::_getUserDefaultInt(const std::string& name, int fallback) const {
    return engine::UserDefault::getInstance()->getIntegerForKey(_getUserDefaultKey(name), fallback);
}

void PreloadStrategyDynamic::_setUserDefaultInt(const std::string& name, int value) const {
    engine::UserDefault::getInstance()->setIntegerForKey(_getUserDefaultKey(name), value);
}

void PreloadStrategyDynamic::_resetData() {
    _resultsThisPass = 0;
    _currentIndex = -1;
    _floorIndices.clear();
    _requestedIndices.clear();
}

void PreloadStrategyDynamic::saveDataBeforeStart() {
    if (_algorithm) _algorithm->readInputs();
    // Counted in memory only, so it begins again with each strategy object, unlike the stored
    // count.
    ++_passesStarted;
    // The three stored counts may be any int; they stop at its end.
    base::addToCount(_preloadCount, 1, "the dynamic pools' stored preloads");
    _setUserDefaultInt(kPreloadCountKey, _preloadCount);
}

void PreloadStrategyDynamic::start(float price) {
    _resetData();
    _startPrice = price;
    _pendingMaxFloor = -1;
    // The algorithm can tell these values apart only by their order. `_lastMaxFilledIndex` still
    // holds the value from before this pass here; it is set back to -1 only after the floors are
    // chosen.
    const std::vector<double> features{price,
                                       static_cast<double>(_passesStarted),
                                       static_cast<double>(_preloadCount),
                                       static_cast<double>(_successCount),
                                       static_cast<double>(_failCount),
                                       static_cast<double>(_maxSuccessIndex),
                                       static_cast<double>(_lastMaxFilledIndex)};
    if (_algorithm) _floorIndices = _algorithm->getPreloadFloors(features);
    // A ladder may reach past a short pool (the default one goes up to 27): such floors have no key to ask.
    const int keyCount = static_cast<int>(_keys.size());
    std::erase_if(_floorIndices, [keyCount](int index) { return index < 0 || index >= keyCount; });
    hasNext = !_floorIndices.empty();
    if (!hasNext) return;
    // The last floor is taken as the highest, which holds for an ascending ladder. With 20 keys,
    // floors 5, 12 and 27 have become 5 and 12, so 12 is noted; `getCurrentAdKey` passes it on,
    // since this may be a worker thread.
    _pendingMaxFloor = _floorIndices.back();
    const int floorCount = static_cast<int>(_floorIndices.size());
    _floorPosition = _algorithm->getStartIndex(floorCount);
    _currentIndex = _floorAt(_floorPosition);
    // A start position outside the floors falls back to key 0.
    if (_currentIndex < 0) _currentIndex = 0;
    _lastMaxFilledIndex = -1;
}

int PreloadStrategyDynamic::_floorAt(int position) const {
    return position >= 0 && position < static_cast<int>(_floorIndices.size()) ? _floorIndices[position] : -1;
}

std::string PreloadStrategyDynamic::getCurrentAdKey() {
    // Each call notes one request, so it is to be made once per request. The pass's highest floor
    // is reported on the first call only, since the field is then cleared.
    if (_pendingMaxFloor >= 0) {
        StrategyConfigUtils::getInstance()->updateMaxFloor(showType, _pendingMaxFloor);
        _pendingMaxFloor = -1;
    }
    _requestedIndices.push_back(_currentIndex);
    return _currentIndex >= 0 && _currentIndex < static_cast<int>(_keys.size()) ? _keys[_currentIndex] : std::string();
}

void PreloadStrategyDynamic::onAdPreloadSuccess(std::string) {
    // This maximum is per pass and starts at -1, so the first load of a pass is stored even if an
    // earlier pass reached higher; `_maxSuccessIndex` carries on across passes and only grows.
    // Both need the index just loaded, so `_step` comes last.
    if (_currentIndex > _lastMaxFilledIndex) {
        _lastMaxFilledIndex = _currentIndex;
        _setUserDefaultInt(kLastMaxFilledKey, _lastMaxFilledIndex);
    }
    base::addToCount(_successCount, 1, "the dynamic pools' stored loads");
    _setUserDefaultInt(kSuccessCountKey, _successCount);
    if (_currentIndex > _maxSuccessIndex) {
        _maxSuccessIndex = _currentIndex;
        _setUserDefaultInt(kMaxSuccessKey, _maxSuccessIndex);
    }
    _step(true);
}

void PreloadStrategyDynamic::onAdPreloadFailed(std::string) {
    base::addToCount(_failCount, 1, "the dynamic pools' stored failures");
    _setUserDefaultInt(kFailCountKey, _failCount);
    _step(false);
}

void PreloadStrategyDynamic::_step(bool success) {
    const int before = _resultsThisPass++;
    const int floorCount = static_cast<int>(_floorIndices.size());
    // `before` is the number of results ahead of this one. With five floors the third result
    // (`before` 2) ends the pass; with two floors the second does, as 1 + 1 reaches the floor
    // count.
    if (!_algorithm || before >= kMaxResults - 1 || before + 1 >= floorCount) {
        hasNext = false;
        return;
    }
    _floorPosition = success ? _algorithm->getNextIndexWithSuccess(_floorPosition, floorCount)
                             : _algorithm->getNextIndexWithFailure(_floorPosition, floorCount);
    // A position past the floors is as good as a stop.
    const int floor = _floorAt(_floorPosition);
    hasNext = floor >= 0;
    _currentIndex = hasNext ? floor : 0;
}

void PreloadStrategyDynamic::makeRequestEndInfo(RequestInfo& info) {
    info.startValue = _startPrice;
    info.floorIndexes = _floorIndices;
    info.requestedIndexes = _requestedIndices;
    // This is -1 when the pass had floors but loaded nothing.
    info.maxFilledIndex = _lastMaxFilledIndex;
    info.features = _algorithm ? _algorithm->getFeaturesVector() : std::vector<float>{};
    info.algorithmValue = _algorithm ? _algorithm->runType() : 0;
}

int PreloadStrategyDynamic::_getNowMaxLoadedPriceIdx(float price) const {
    return _getNowMaxLoadedPriceIdx(price, StrategyConfigUtils::getInstance()->getPriceVector(poolName));
}

int PreloadStrategyDynamic::_getNowMaxLoadedPriceIdx(float price, const std::vector<float>& prices) {
    if (prices.empty() || prices.front() > price) return -1;
    // With prices 1, 3 and 8, a price of 5 stops at 8 and gives 1, a price of 3 also gives 1, and
    // 10 finds nothing above it and gives 2, the last index.
    const auto above = std::ranges::find_if(prices, [price](float p) { return p > price; });
    return static_cast<int>(above - prices.begin()) - 1;
}

}  // namespace ad
