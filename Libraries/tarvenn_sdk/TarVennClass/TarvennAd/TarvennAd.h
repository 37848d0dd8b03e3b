#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"

/// Where the icon scene of one house ad lies. `adIndex` is -1, with empty paths, when the ad has no usable icon.
struct IconScenePathData {
    std::string plistPath;
    std::string iconScenePath;
    int adIndex = -1;
};

/// The house-ad list of one placement: the maker's own apps that it promotes, each an entry [package, ad id, location
/// of the creative]. The list is kept across launches, refreshed from the ads-push gateway, and reports displays and
/// clicks. Each entry's creative is a zip archive that is downloaded and unpacked into a folder of its own, under the
/// house-ad folder. House-ad objects live for the rest of the process.
///
/// Main thread, except that the Java side may ask whether an ad can be shown from its own thread: every operation holds
/// `mutex()` while it reads or changes a list.
class TarvennAd {
public:
    /// The creatives' scene files end in this.
    static constexpr std::string_view kSceneExtension = ".scene";
    /// The interstitial scene that a creative must have, without its extension.
    static constexpr std::string_view kInterstitialScene = "VuzInterstitialAd";
    /// Devices with less total memory, in megabytes, never ask for a list.
    static constexpr int kMinTotalMemory = 2701;

    /// Held by every house-ad operation.
    static std::recursive_mutex& mutex();
    /// The folder, ending in "/", that holds every archive and creative folder, and nothing else.
    static std::string getHouseAdFolder();

    /// Loads the stored list of the placement.
    explicit TarvennAd(const std::string& placement);
    TarvennAd();
    virtual ~TarvennAd();
    TarvennAd(const TarvennAd&) = delete;
    TarvennAd& operator=(const TarvennAd&) = delete;

    /// Asks the gateway for the placement's list; its answer replaces the list and starts the downloads.
    void requestAdArray(const std::string& deviceId);
    std::string getRequestAdUrl(const std::string& placement, const std::string& orientation,
                                const std::string& deviceId) const;

    /// Reports a display of the entry.
    void showAd(int index);
    std::string getShowAdUrl(const std::string& placement, const std::string& deviceId, const std::string& adId) const;
    /// Reports the click, sends the tracking query and opens the promoted app's store page.
    void clickAd(int index);
    std::string getClickAdUrl(const std::string& placement, const std::string& deviceId, const std::string& adId) const;
    std::string getClickAdUrl_s2s(const std::string& package, const std::string& placement, const std::string& deviceId,
                                  const std::string& adId) const;
    virtual void closeAd() {}

    int getAdMaxNum() const;
    const std::string& getAdPlacementId() const { return _placement; }
    /// The entry's ad id; "0" for an index outside the list.
    std::string getAdPlacementIdByMapIndex(int index) const;
    /// A comma and the ad id of each entry, or "0" without entries.
    std::string getAdPlacementIdSavedAll() const;
    /// A copy of the entries.
    base::Json::Array getAdArray() const;

    // The creatives.

    /// Downloads the archive of every entry whose folder is missing.
    void startDownloadTask();
    /// [folder path, sprite sheets, jpgs, sounds, pngs] of a complete creative, else null. An incomplete creative
    /// folder is deleted.
    base::Json getAdResData(int index);
    IconScenePathData getIconScenePath(int index);
    /// Each ad's icon scene once, with the index of its first entry.
    void updateIconScenePathArray();
    std::vector<IconScenePathData> getIconScenePathArray() const;

private:
    enum Element { kPackage = 0, kAdId = 1, kLocation = 2 };

    std::string _element(int index, Element element) const;
    /// The report that kinds 1 and 2 send: the common values, the command and the ad id.
    std::string _reportOf(const std::string& placement, const std::string& deviceId, const std::string& adId,
                          const char* command) const;
    void _onListReply(const std::string& text);
    void _onDownloaded(int index, const std::string& result);
    /// The folder name of an entry whose creative is unpacked, after rewriting a location that is still the address.
    std::optional<std::string> _settle(int index);
    void _setLocation(int index, const std::string& folder);
    void _store() const;

    std::string _placement;
    std::string _deviceId;
    base::Json::Array _entries;
    std::vector<IconScenePathData> _iconScenes;
    /// Answers that arrive after this object is gone are dropped.
    std::shared_ptr<TarvennAd*> _self;
};
