/*
 * Makes autoreleased pools and pool items, gives up a pool's hold on its preloader when the pool
 * dies, and withdraws a pool's adapters by looking each listed key up in the adapter factory.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPool.h"

#include <new>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPoolPreloader.h"

namespace ad {

AdPool* AdPool::create(const std::string& name) {
    auto* pool = new (std::nothrow) AdPool();
    if (!pool) return nullptr;
    pool->name = name;
    pool->autorelease();
    return pool;
}

AdPool::~AdPool() {
    // Balances the reference the pool holds; a pool without a usable strategy has null here.
    if (poolPreloader) poolPreloader->release();
}

void AdPool::resestAdapterState() {
    /// The flow-log state of an adapter taken out of play.
    constexpr int kFlowUnavailable = 15;
    for (const auto& key : adKeys) {
        AdAdapter* adapter = AdAdapterFactory::getInstance()->getAdapter(key);
        // The lookup may give null; such a key is skipped and gets no flow-log entry.
        if (!adapter) continue;
        adapter->state = kAdapterUnavailable;
        AdFlowLogHandle::share(showType)->addAdStateInfo(adapter->adKey, adapter->adType, kFlowUnavailable);
    }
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
