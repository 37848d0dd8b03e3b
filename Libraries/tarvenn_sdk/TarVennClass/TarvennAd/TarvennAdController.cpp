/*
 * Holds one interstitial object per position and passes each request on to the right one. `init`
 * or `addAdInit` registers the positions, and a list is asked for as soon as a device id is known:
 * at registration when one is stored, otherwise through `firstRequestAdMap`. Show, click, close
 * and resource calls all look the object up through `getTarvennInterstitialAd`, with its fallback
 * to the default position. They hold the house-ad mutex over both the lookup and the call.
 */
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennAdController.h"

#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

using base::Json;

TarvennAdController* TarvennAdController::getInstance() {
    static auto* instance = new TarvennAdController;
    return instance;
}

void TarvennAdController::init(const std::map<std::string, std::string>& placements) {
    std::scoped_lock lock(TarvennAd::mutex());
    // The message says that the default field for position 0 is missing. Without that position the
    // fallback has nothing to find, and an unregistered position gets a null object.
    TRASSERT(placements.contains(kDefaultPosition), "缺少0位置默认字段", AssertLevel::Blocking);
    for (const auto& [position, placement] : placements) addAdInit(position, placement);
}

void TarvennAdController::addAdInit(const std::string& position, const std::string& placement) {
    std::scoped_lock lock(TarvennAd::mutex());
    const std::string deviceId = TarvennFile::getInstance()->getDeviceId();
    auto ad = std::make_unique<TarvennInterstitialAd>(placement);
    // Taken before the move below, since `ad` is empty once the map has accepted it.
    TarvennInterstitialAd* created = ad.get();
    // When the position is taken, `try_emplace` leaves `ad` unmoved, so this function still owns
    // the new object and `created` stays valid either way.
    const auto [where, inserted] = _ads.try_emplace(position, std::move(ad));
    if (!deviceId.empty()) created->requestAdArray(deviceId);
    // Its answer still stores the placement's list and starts the downloads, so a refused object that asked must
    // outlive its request.
    if (!inserted && !deviceId.empty()) _refused.push_back(std::move(ad));
}

void TarvennAdController::firstRequestAdMap(const std::string& deviceId) {
    // An empty id returns before the store, so it cannot overwrite an id that is already known.
    if (deviceId.empty()) return;
    TarvennFile::getInstance()->setDeviceId(deviceId);
    requestAdMap();
}

void TarvennAdController::requestAdMap() {
    std::scoped_lock lock(TarvennAd::mutex());
    const std::string deviceId = TarvennFile::getInstance()->getDeviceId();
    if (deviceId.empty()) return;
    // Covers the registered objects only; those in `_refused` made their one request at
    // registration.
    for (const auto& [position, ad] : _ads) ad->requestAdArray(deviceId);
}

// With "0" and "3" registered, "3" gets its own object and "5" gets that of "0". The pointer stays
// valid after the lock is released, because nothing here removes an entry from the map.
TarvennInterstitialAd* TarvennAdController::getTarvennInterstitialAd(const std::string& position) {
    std::scoped_lock lock(TarvennAd::mutex());
    auto found = _ads.find(position);
    if (found == _ads.end()) found = _ads.find(kDefaultPosition);
    return found == _ads.end() ? nullptr : found->second.get();
}

Json TarvennAdController::getValidAdResData(const std::string& position) {
    std::scoped_lock lock(TarvennAd::mutex());
    auto* ad = getTarvennInterstitialAd(position);
    return ad ? ad->getValidAdResData() : Json();
}

bool TarvennAdController::isHasAd(const std::string& position) {
    // Builds the full resource data just to test it for null, so it costs as much as
    // `getValidAdResData` and agrees with it.
    return !getValidAdResData(position).isNull();
}

void TarvennAdController::showAdForPosition(const std::string& position) {
    std::scoped_lock lock(TarvennAd::mutex());
    // For an unregistered position the display counts for the default position's placement; clicks
    // and closes follow the same rule.
    if (auto* ad = getTarvennInterstitialAd(position)) ad->showAd();
}

void TarvennAdController::clickAdForPosition(const std::string& position) {
    std::scoped_lock lock(TarvennAd::mutex());
    if (auto* ad = getTarvennInterstitialAd(position)) ad->clickAd();
}

void TarvennAdController::closeAdForPosition(const std::string& position) {
    std::scoped_lock lock(TarvennAd::mutex());
    if (auto* ad = getTarvennInterstitialAd(position)) ad->closeAd();
}

Json::Array TarvennAdController::getInstalledAdArray() const {
    const Json packages = Json::parse(TarvennFile::getAdPackageSet());
    Json::Array installed;
    for (const Json& package : packages.asArray()) {
        // Asked again on each call, so an app that has been uninstalled since drops out of the
        // next list query.
        if (TarvennPlatform::isInstalledApp(package.asString())) installed.push_back(package.asString());
    }
    return installed;
}
