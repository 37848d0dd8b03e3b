#include "tarvenn_sdk/TarVennClass/Conversion/IDFATool.h"

#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

namespace {

/// Where the platform side stores the advertising id.
constexpr const char* kIdKey = "adsource_idfa_real";
constexpr float kPollSeconds = 1.0f;
constexpr int kMaxEmptyIdTicks = 30;
constexpr int kMaxEmptyLevelTicks = 10;
constexpr int kUnknownLevel = -1;

engine::Scheduler& scheduler() {
    return *engine::Scheduler::getInstance();
}

}  // namespace

IDFATool* IDFATool::getInstance() {
    static auto* instance = new IDFATool;
    return instance;
}

std::string IDFATool::getIDFAForUnity() const {
    return engine::UserDefault::getInstance()->getStringForKey(kIdKey);
}

int IDFATool::getReferrerMaxLevelSync() const {
    return TarvennPlatform::getReferrerMaxLevel();
}

void IDFATool::getIdfa(IdCallback callback) {
    if (const std::string id = getIDFAForUnity(); !id.empty()) {
        callback(id);
        return;
    }
    _idCallbacks.push_back(std::move(callback));
    if (!scheduler().isScheduled(this, &IDFATool::check)) scheduler().schedule(this, &IDFATool::check, kPollSeconds);
}

void IDFATool::check(float /*dt*/) {
    const std::string id = getIDFAForUnity();
    if (id.empty()) {
        // The count is never reset: once given up, a later poll gives up after its first empty tick.
        if (++_emptyIdTicks >= kMaxEmptyIdTicks) scheduler().unschedule(this, &IDFATool::check);
        return;
    }
    // Each poll stops only itself, and callbacks that have run leave the queue.
    scheduler().unschedule(this, &IDFATool::check);
    for (const IdCallback& callback : std::exchange(_idCallbacks, {})) callback(id);
}

void IDFATool::getReferrerMaxLevel(LevelCallback callback) {
    if (const int level = getReferrerMaxLevelSync(); level >= 0) {
        callback(level);
        return;
    }
    _levelCallbacks.push_back(std::move(callback));
    if (!scheduler().isScheduled(this, &IDFATool::checkReferrer)) {
        scheduler().schedule(this, &IDFATool::checkReferrer, kPollSeconds);
    }
}

void IDFATool::checkReferrer(float /*dt*/) {
    int level = getReferrerMaxLevelSync();
    if (level < 0) {
        if (++_emptyLevelTicks < kMaxEmptyLevelTicks) return;
        level = kUnknownLevel;
    }
    scheduler().unschedule(this, &IDFATool::checkReferrer);
    for (const LevelCallback& callback : std::exchange(_levelCallbacks, {})) callback(level);
}
