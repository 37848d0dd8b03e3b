#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennTableViewAdController.h"

#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

TarvennTableViewAdController* TarvennTableViewAdController::getInstance() {
    static auto* instance = new TarvennTableViewAdController;
    return instance;
}

void TarvennTableViewAdController::init(const std::string& placement) {
    std::scoped_lock lock(TarvennAd::mutex());
    if (_ad) _earlier.push_back(std::move(_ad));
    _ad = std::make_unique<TarvennAd>(placement);
    const std::string deviceId = TarvennFile::getInstance()->getDeviceId();
    if (!deviceId.empty()) _ad->requestAdArray(deviceId);
}

void TarvennTableViewAdController::firstRequestAd(const std::string& deviceId) {
    std::scoped_lock lock(TarvennAd::mutex());
    if (!_ad || deviceId.empty()) return;
    TarvennFile::getInstance()->setDeviceId(deviceId);
    _ad->requestAdArray(deviceId);
}
