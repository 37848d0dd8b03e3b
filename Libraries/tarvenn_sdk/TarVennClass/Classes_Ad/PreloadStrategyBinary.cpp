/*
 * Searches a pool's key positions by halving: `start` clamps the configured bounds to the list and
 * picks the midpoint, and each result moves one bound to that midpoint and picks the next.
 * `_currentIdx` is the position under request, so a result must follow the request it answers. A
 * position about to be requested is recorded with status 0, which a failure leaves as it is.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyBinary.h"

#include <algorithm>
#include <new>

#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"

namespace ad {

PreloadStrategyBinary* PreloadStrategyBinary::create(AdShowType showType, const std::string& poolName,
                                                     const std::vector<std::string>& adKeys, int low, int high) {
    auto* strategy = new (std::nothrow) PreloadStrategyBinary();
    if (!strategy) return nullptr;
    strategy->_init(showType, poolName, adKeys, low, high);
    strategy->autorelease();
    return strategy;
}

void PreloadStrategyBinary::_init(AdShowType type, const std::string& pool, const std::vector<std::string>& adKeys,
                                  int low, int high) {
    _initKeys(type, pool, adKeys);
    _configuredLow = low;
    _configuredHigh = high;
}

void PreloadStrategyBinary::start(float) {
    // An empty list or a single key gives equal bounds and so nothing to request.
    const int last = std::max(_keyCount() - 1, 0);
    _low = std::clamp(_configuredLow, 0, last);
    _high = _configuredHigh == -1 ? last : std::clamp(_configuredHigh, 0, last);
    _clearAccess();
    hasNext = _low < _high;
    if (!hasNext) return;
    _currentIdx = (_low + _high) / 2;
    _recordAccess(_currentIdx, 0);
}

std::string PreloadStrategyBinary::getCurrentAdKey() {
    if (_inList(_currentIdx)) return _keys[_currentIdx].first;
    TRASSERT(false, "PreloadStrategyBinary::getCurrentAdKey _currentIdx out of range");
    // Asked only against `hasNext`; an empty list has no key to stand in.
    return _keys.empty() ? std::string() : _keys[_keys.size() / 2].first;
}

void PreloadStrategyBinary::onAdPreloadSuccess(std::string) {
    _updateLastAccessStatus(1);
    const int middle = _currentIdx;
    _low = middle;
    _currentIdx = (middle + _high) / 2;
    // The search ends once no position lies strictly between the bounds. With bounds 0 and 9 it
    // asks 4; a success gives 4 and 9, then 6; a failure gives 4 and 6, then 5, the last.
    hasNext = middle < _high - 1;
    if (hasNext) _recordAccess(_currentIdx, 0);
}

void PreloadStrategyBinary::onAdPreloadFailed(std::string) {
    const int middle = _currentIdx;
    _high = middle;
    _currentIdx = (_low + middle) / 2;
    hasNext = _low < middle - 1;
    if (hasNext) _recordAccess(_currentIdx, 0);
}

}  // namespace ad
