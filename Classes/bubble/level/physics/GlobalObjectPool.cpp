/*
 * Owns the node pools for the whole run of the program, and settles at the first use whether they
 * keep what they lend, from a stored switch and the memory of the device.
 */
#include "bubble/level/physics/GlobalObjectPool.h"

#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

namespace {

constexpr const char* kEnabledKey = "global_pool_enable";
constexpr int kLeastMemoryMB = 1025;

/// A device that does not say is taken to have enough.
bool hasEnoughMemory() {
    const int totalMemoryMB = TarvennPlatform::getTotalMemory();
    // 1024 MB is too little and 1025 enough; 0 or less means unknown.
    return totalMemoryMB < 1 || totalMemoryMB >= kLeastMemoryMB;
}

}  // namespace

GlobalObjectPool* GlobalObjectPool::getInstance() {
    static auto* instance = new GlobalObjectPool;
    return instance;
}

GlobalObjectPool::GlobalObjectPool()
    : _enabled(engine::UserDefault::getInstance()->getBoolForKey(kEnabledKey, true) && hasEnoughMemory()) {
    BsObjectPool scenes([](const std::string& name) { return QCoreLayer::Layer(name); });
    scenes.setEnable(_enabled);
    _pools.emplace(kScenePool, std::move(scenes));
}

BsObjectPool* GlobalObjectPool::getPool(int typeId) {
    const auto pool = _pools.find(typeId);
    return pool == _pools.end() ? nullptr : &pool->second;
}

void GlobalObjectPool::setEnable(bool enabled) {
    // Writes only on a change. Switching on doesn't override the memory test, which the
    // constructor makes again at the next launch.
    if (std::exchange(_enabled, enabled) == enabled) return;
    engine::UserDefault::getInstance()->setBoolForKey(kEnabledKey, enabled);
}
