#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyReduce.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Numbers.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"

namespace ad {

PreloadStrategyReduce* PreloadStrategyReduce::create(AdShowType showType, const std::string& poolName,
                                                     const std::vector<std::string>& adKeys, int step, int startIndex) {
    auto* strategy = new (std::nothrow) PreloadStrategyReduce();
    if (!strategy) return nullptr;
    strategy->_init(showType, poolName, adKeys, step, startIndex);
    strategy->autorelease();
    return strategy;
}

void PreloadStrategyReduce::_init(AdShowType type, const std::string& pool, const std::vector<std::string>& adKeys,
                                  int stepSize, int start) {
    _initKeys(type, pool, adKeys);
    // A step of 0 (a rule without one) would ask the same position for ever.
    step = std::max(stepSize, 1);
    startIndex = start < 1 ? _keyCount() - 1 : start;
}

void PreloadStrategyReduce::start(float) {
    _stopAfterSuccess = false;
    _hasFailed = false;
    lastSuccessIndex = -1;
    _lastFailedIndex = -1;
    _currentIdx = std::clamp(startIndex, 0, std::max(_keyCount() - 1, 0));
    hasNext = !_keys.empty();
    _clearAccess();
}

std::string PreloadStrategyReduce::getCurrentAdKey() {
    if (_inList(_currentIdx)) return _keys[_currentIdx].first;
    TRASSERT(false, "PreloadStrategyReduce::getCurrentAdKey _currentIdx out of range");
    return {};
}

void PreloadStrategyReduce::onAdPreloadFailed(std::string) {
    if (_currentIdx >= 0) _recordAccess(_currentIdx, 0);
    _lastFailedIndex = _currentIdx;
    _hasFailed = true;
    if (_stopAfterSuccess) {
        hasNext = false;
        return;
    }
    // Told again after the pass has gone below the bottom, the position stays below it rather than wrap.
    _currentIdx = base::addSaturated(_currentIdx, -step);
    hasNext = true;
    if (_currentIdx < 0) {
        // The bottom is tried once.
        const bool bottomAsked = std::ranges::find(_accessedLayers, 1) != _accessedLayers.end();
        if (bottomAsked) {
            hasNext = false;
        } else {
            _currentIdx = 0;
        }
    }
}

void PreloadStrategyReduce::onAdPreloadSuccess(std::string) {
    lastSuccessIndex = _currentIdx;
    _recordAccess(_currentIdx, 1);
    handleHasNext();
}

void PreloadStrategyReduce::handleHasNext() {
    hasNext = false;
    if (poolName != "admob" || showType != BANNER) return;
    if (_accessedLayers.size() <= 1) _stopAfterSuccess = true;
    if (_hasFailed) return;
    // A climb past the last key would ask for an empty ad id. The rules' step may be as large as an int holds.
    if (base::addSaturated(_currentIdx, step) >= _keyCount()) return;
    _currentIdx += step;
    hasNext = true;
}

int PreloadStrategyReduce::_findClosestLayer(float price) const {
    if (_keys.empty()) return -1;
    int closest = 0;
    for (int i = 1; i < _keyCount(); ++i) {
        if (std::fabs(_keys[i].second - price) < std::fabs(_keys[closest].second - price)) closest = i;
    }
    return closest;
}

}  // namespace ad
