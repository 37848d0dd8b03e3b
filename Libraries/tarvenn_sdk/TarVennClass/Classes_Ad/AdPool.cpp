#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPool.h"

#include <new>

namespace ad {

AdPool* AdPool::create(const std::string& name) {
    auto* pool = new (std::nothrow) AdPool();
    if (!pool) return nullptr;
    pool->name = name;
    pool->autorelease();
    return pool;
}

AdPoolItem* AdPoolItem::create(const std::string& adUnitId, const std::string& poolName, int index) {
    auto* item = new (std::nothrow) AdPoolItem();
    if (!item) return nullptr;
    item->adUnitId = adUnitId;
    item->poolName = poolName;
    item->index = index;
    item->autorelease();
    return item;
}

}  // namespace ad
