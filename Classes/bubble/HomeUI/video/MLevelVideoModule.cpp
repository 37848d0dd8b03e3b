/*
 * Serves one instance, created on first use and never deleted, and filters failure counts by
 * level.
 */
#include "bubble/HomeUI/video/MLevelVideoModule.h"

MLevelVideoModule* MLevelVideoModule::getInstance() {
    static auto* instance = new MLevelVideoModule;
    return instance;
}

bool MLevelVideoModule::isCanShow(int) const {
    return false;
}

void MLevelVideoModule::setFailedTimes(int times, int level) {
    if (level >= kFirstCountedLevel) _failedTimes = times;
}
