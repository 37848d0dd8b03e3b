#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"
#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

namespace engine {
class Downloader;
struct DownloadTask;
}  // namespace engine

namespace ad {

/// What the release-candidate algorithm knows of one pool in the user's country.
struct AlgoRCParas {
    float ecpmUnset = 0;
    float ecpmAvg = 0;
    int countryIndex = 0;
};

/// Owns what the dynamic strategy's floor algorithms read from the "dynamic_ad" folder: each pool's ascending price
/// ladder, the parameters of both algorithms and their tree models. A copy in the writable folder wins over the
/// packaged one. It also downloads and installs the model package, keeps the model version, counts app sessions and
/// remembers the highest floor asked per show type.
///
/// Loads, downloads and sessions run on the main thread. The lookups run on the preload worker, so the tables change
/// only at ad start-up, before any pass.
class StrategyConfigUtils : public engine::Ref {
public:
    static constexpr const char* kFolder = "dynamic_ad";
    static constexpr const char* kPackageName = "rc_config.zip";
    /// An entry name must fit this buffer, its terminating zero included.
    static constexpr size_t kEntryNameBuffer = 256;

    static StrategyConfigUtils* getInstance();

    /// Read from the preload worker, hence atomic.
    static std::atomic<int> _sessionNum;
    static int64_t _lastPauseTimeStamp;
    static std::atomic<bool> _isNewSession;
    static int _curModelVersion;
    static std::map<AdShowType, int> _maxShowTypeOutputFloor;
    /// `_sessionNum`, once the counter has been read: a first call (main thread) makes the instance.
    static int currentSession() { return getInstance()->_sessionNum; }

    void initConfigFile();
    void dropConfigCache();

    /// 0 for an unknown pool or an index outside its ladder.
    float getPrice(const std::string& pool, int index) const;
    /// An unknown pool gives that of "admob"; empty when neither is there.
    const std::vector<float>& getPriceVector(const std::string& pool) const;
    /// Empty when the show type or both the pool and "admob" are missing.
    base::Json::Object getAlgoDCParas(const std::string& pool, AdShowType showType) const;
    /// Nothing when neither the pool nor "admob", neither the country nor "All", or no "ecpm_unset" is there.
    std::optional<AlgoRCParas> getAlgoRCParas(const std::string& pool, AdShowType showType) const;
    std::string getConfigPath(const std::string& name) const;
    bool isAlgoRCAvailable() const;

    bool isDownLoadConfigExisting(const std::string& md5);
    void startDownloadRCConfigFile(const std::string& url, const std::string& md5, std::function<void(bool)> callback);

    int getModelConfigVersion() const;
    int getModelCurVersion() const { return _curModelVersion; }
    void updateModelCurVersion() { _curModelVersion = getModelConfigVersion(); }
    void setModelConfigVersion(int version);

    void updateMaxFloor(AdShowType showType, int floor);
    int getMaxFloor(AdShowType showType) const;

    static bool isUserAllowATT();

    void onPause();
    void onResume();

    /// The writable "dynamic_ad" folder, with its final "/".
    static std::string writableFolder();
    /// Unpacks the package flat into its own folder. Refuses, before writing anything, a package with an absolute
    /// entry name, a ".." part or a name too long; an entry replaces the earlier file only once written whole.
    static bool _unzipFile(const std::string& zipPath);
    static bool _verifyFile(const std::string& path, const std::string& md5);

private:
    StrategyConfigUtils();
    ~StrategyConfigUtils() override;

    void _init();
    bool _isFileExist(const std::string& name) const;
    static std::string _getMaxFloorKey(AdShowType showType);
    void _initPriceFloors();
    void _initDCParaConfig();
    void _initRCParaConfig();
    void _downloadFiles(const std::string& url, const std::string& md5);
    std::string _nextDownloadPath();
    void _downloadSucceed(const engine::DownloadTask& task);
    void _downloadFailed(const engine::DownloadTask& task);
    void _finishDownload(bool success);

    std::map<std::string, std::vector<float>, std::less<>> _priceFloors;
    base::Json::Object _dcParas;
    base::Json::Object _rcParas;
    std::unique_ptr<engine::Downloader> _downloader;
    std::function<void(bool)> _downloadCallback;
    /// How many downloads began in each second, so that no two write one file.
    std::map<int64_t, unsigned> _downloadsBySecond;
    /// A resume starts a session only after a pause.
    bool _pausedSinceResume = false;
};

}  // namespace ad
