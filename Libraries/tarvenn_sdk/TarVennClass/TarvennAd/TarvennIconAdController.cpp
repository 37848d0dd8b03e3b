/*
 * Walks through one placement's list and remembers in `_index` which ad is on offer.
 * `getNextIconPath` moves the index on, and `getAdResData`, `showAd` and `clickAd` then act on
 * that same entry. Until the first move the index is -1, which the ad object refuses, so these
 * calls have no effect.
 */
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennIconAdController.h"

#include <algorithm>

#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

TarvennIconAdController* TarvennIconAdController::getInstance() {
    static auto* instance = new TarvennIconAdController;
    return instance;
}

void TarvennIconAdController::init(const std::string& placement) {
    std::scoped_lock lock(TarvennAd::mutex());
    // The next call of `getNextIconPath` raises this to 0, the first entry of the new list.
    _index = -1;
    if (_ad) _earlier.push_back(std::move(_ad));
    _ad = std::make_unique<TarvennAd>(placement);
    const std::string deviceId = TarvennFile::getInstance()->getDeviceId();
    if (!deviceId.empty()) _ad->requestAdArray(deviceId);
}

void TarvennIconAdController::firstRequestAd(const std::string& deviceId) {
    std::scoped_lock lock(TarvennAd::mutex());
    if (!_ad || deviceId.empty()) return;
    TarvennFile::getInstance()->setDeviceId(deviceId);
    _ad->requestAdArray(deviceId);
}

IconScenePathData TarvennIconAdController::getNextIconPath() {
    std::scoped_lock lock(TarvennAd::mutex());
    if (!_ad) return {};
    const int count = _ad->getAdMaxNum();
    IconScenePathData data;
    for (int attempt = 0; attempt < std::max(count, 1); ++attempt) {
        // With 4 entries, index 3 wraps to 0. A round without a usable icon starting at 1 tries 2,
        // 3, 0 and 1. An empty list gets one attempt, which sets the index to 0 and finds nothing.
        if (++_index >= count) _index = 0;
        data = _ad->getIconScenePath(_index);
        if (data.adIndex != -1) break;
    }
    return data;
}

base::Json TarvennIconAdController::getAdResData() {
    return _ad ? _ad->getAdResData(_index) : base::Json();
}

void TarvennIconAdController::showAd() {
    if (_ad) _ad->showAd(_index);
}

void TarvennIconAdController::clickAd() {
    if (_ad) _ad->clickAd(_index);
}
