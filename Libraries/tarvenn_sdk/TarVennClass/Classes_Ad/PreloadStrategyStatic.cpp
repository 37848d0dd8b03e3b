/*
 * Lays out the whole walk as linked items when the strategy is created, so that a pass only
 * follows links. _init gives each key its neighbours, start places the pass on the middle key, and
 * both result handlers go through _moveTo, which sets hasNext.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyStatic.h"

#include <new>

namespace ad {

PreloadStrategyStatic* PreloadStrategyStatic::create(AdShowType showType, const std::string& poolName,
                                                     const std::vector<std::string>& adKeys) {
    auto* strategy = new (std::nothrow) PreloadStrategyStatic();
    if (!strategy) return nullptr;
    strategy->_init(showType, poolName, adKeys);
    strategy->autorelease();
    return strategy;
}

void PreloadStrategyStatic::_init(AdShowType type, const std::string& pool, const std::vector<std::string>& keys) {
    showType = type;
    poolName = pool;
    if (keys.empty()) return;
    const size_t last = keys.size() - 1;
    // Rounds down: five keys start at position 2, four keys at position 1. Only the middle item
    // gets both links; those above it lead up and those below it lead down, which keeps the walk
    // one-way.
    const size_t mid = last / 2;
    _startKey = keys[mid];
    for (size_t i = 0; i <= last; ++i) {
        Preload_Strategy_Item item{.adKey = keys[i]};
        if (i >= mid) {
            item.canGoUp = i < last;
            if (i < last) item.upKey = keys[i + 1];
        }
        if (i <= mid) {
            item.canGoDown = i > 0;
            if (i > 0) item.downKey = keys[i - 1];
        }
        // A key listed twice keeps the item of its later position.
        _items[keys[i]] = item;
    }
}

void PreloadStrategyStatic::start(float) {
    _asked.clear();
    const auto found = _items.find(_startKey);
    hasNext = found != _items.end();
    if (!hasNext) return;
    _current = found->second;
    _asked.insert(_current.adKey);
}

// The key comes by value because callers pass a field of _current, which is overwritten before the
// key is recorded. When no move is possible, _current stays where it was.
void PreloadStrategyStatic::_moveTo(bool can, std::string key) {
    // A key listed twice can lead the walk back to where it was: the pass ends rather than ask it again.
    hasNext = can && !_asked.contains(key) && _items.contains(key);
    if (!hasNext) return;
    _current = _items[key];
    _asked.insert(key);
}

void PreloadStrategyStatic::onAdPreloadSuccess(std::string) {
    _moveTo(_current.canGoUp, _current.upKey);
}

void PreloadStrategyStatic::onAdPreloadFailed(std::string) {
    _moveTo(_current.canGoDown, _current.downKey);
}

}  // namespace ad
