#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Json.h"
#include "engine/core/Ref.h"

namespace ad {

class AdPoolItem;

/// Keeps the eCPMs of the Smaato and Pangle units current: at a level start, at most once per 180 seconds and only
/// 5 or more levels after the last request, it asks the tracking service for the floor prices of the user's country
/// and writes them into the eCPM table. Main thread only.
class AdWorthRequestController {
public:
    static constexpr const char* kSaveKey = "AdWorthRequestController_SaveKey_AdEcpmMap";
    static constexpr const char* kPath = "/palvek/getsmaatoecpm.php";

    static AdWorthRequestController* getInstance();
    /// A reply that arrives afterwards is ignored.
    static void destroyInstance();

    void onLevelStart(int level);
    bool isCanRequest(int level);
    void sendRequestForEcpm(const std::string& platform);

    /// The prices received, by record key: the platform plus "_banner", "_inter" or "_video", or a plain ad id.
    const std::map<std::string, float>& getPriceRecord() const { return _prices; }

    /// Standard Base64 of the text up to its first zero byte.
    static std::string base64EncodeOnly(const std::string& text);
    /// Empty for an empty input or one that decodes to nothing.
    static std::string base64DecodeOnly(const std::string& text);
    /// Inflates a whole gzip stream into dst in one call; zlib's result code (stream end on success).
    static int gzDecompressAdWorth(const char* src, int srcLen, char* dst, int dstLen);

private:
    using Items = std::vector<engine::RefPtr<AdPoolItem>>;

    AdWorthRequestController();

    void _onReply(const std::string& platform, const std::string& body);
    void _readAdEcpmMap();
    void _saveAdEcpmMap() const;
    void _setDataFromServer(const std::string& platform, float banner, float inter, float video);
    static void _setEcpmDataByID(const Items& items, const std::string& platform, float value);
    static void _setEcpmDataByID(const std::string& adId, float value);
    void _setAdEcpmMapValue(const std::string& key, float value) { _prices[key] = value; }
    void _parseAdFloor(const base::Json& floorPrices);
    void _checkPlatformAdIsExist();

    /// Seconds of the device clock.
    int64_t _lastRequestTime;
    int _lastRequestLevel = 0;
    std::map<std::string, float> _prices;
    /// Lives as long as the controller, so that a reply can tell whether it still does.
    std::shared_ptr<char> _alive = std::make_shared<char>();
};

}  // namespace ad
