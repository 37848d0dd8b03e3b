#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennInterstitialAd.h"

/// The house-ad interstitials by position: the unit id of each house-ad unit of the ad configuration. A position that
/// is not registered is answered for by the default position "0", when that is. Main thread, except `isHasAd`, which
/// the Java side may ask from its own thread.
class TarvennAdController {
public:
    static constexpr const char* kDefaultPosition = "0";

    static TarvennAdController* getInstance();

    /// Registers each pair; the default position should be among them.
    void init(const std::map<std::string, std::string>& placements);
    /// A position that is registered already keeps its object, which still asks for its list when a device id is known.
    void addAdInit(const std::string& position, const std::string& placement);
    /// Stores a device id that is not empty and refreshes every list.
    void firstRequestAdMap(const std::string& deviceId);
    void requestAdMap();

    bool isHasAd(const std::string& position);
    base::Json getValidAdResData(const std::string& position);
    TarvennInterstitialAd* getTarvennInterstitialAd(const std::string& position);
    void showAdForPosition(const std::string& position);
    void clickAdForPosition(const std::string& position);
    void closeAdForPosition(const std::string& position);
    /// The promoted packages that are installed, as JSON texts.
    base::Json::Array getInstalledAdArray() const;

private:
    TarvennAdController() = default;

    std::map<std::string, std::unique_ptr<TarvennInterstitialAd>> _ads;
    /// Second registrations of a position, kept for the answers to their requests.
    std::vector<std::unique_ptr<TarvennInterstitialAd>> _refused;
};
