/*
 * Holds the pricing configuration of the ad strategies, counts sessions and installs downloaded
 * model packages. getInstance restores the stored counters once; initConfigFile then has to load
 * the JSON files before prices or parameters are asked for. Lookups go by show type, pool and
 * country and fall back to broader entries where one is missing. A download runs through checksum,
 * rename and unpacking before its callback hears of success, and the parsed configuration in
 * memory stays as it was until initConfigFile runs again.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/StrategyConfigUtils.h"

#include <algorithm>
#include <filesystem>
#include <new>

#include "base/Clock.h"
#include "base/Md5.h"
#include "base/Numbers.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "engine/core/ZipReader.h"
#include "engine/net/Downloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

namespace ad {

namespace {

constexpr const char* kSessionKey = "ad_strategy_v5_session_num";
constexpr const char* kModelVersionKey = "tarvenn_model_version";
constexpr const char* kMaxFloorSuffix = "MaxOutputFloor";
constexpr const char* kPricesFile = "config_channel_idx.json";
constexpr const char* kDataCollectionFile = "config_dc.json";
constexpr const char* kReleaseCandidateFile = "config_rc.json";
constexpr const char* kFallbackPool = "admob";
constexpr const char* kFallbackCountry = "All";
/// What a new session needs: this long in the background.
constexpr int kSessionGapSeconds = 1800;
// This and the average below stand in when the configuration has no entry for the show type or no
// number for the field.
constexpr int kDefaultCountryIndex = 30;
constexpr float kDefaultEcpmAvg = 1526.0057373046875f;
constexpr int kDownloadTimeoutSeconds = 60;
constexpr unsigned kDownloadTasks = 6;

/// The files that the release-candidate algorithm cannot do without.
constexpr const char* kReleaseCandidateSet[] = {kReleaseCandidateFile, "xgb_banner_admob.txt", "xgb_inter_admob.txt",
                                                "xgb_inter_unity.txt", "xgb_inter_ironsource.txt"};

// A relative name, resolved through the search paths, so it may lead to an unpacked or a packaged
// copy. writableFolder() in contrast names the writable copy directly.
std::string inFolder(const std::string& name) {
    return std::string(StrategyConfigUtils::kFolder) + "/" + name;
}

base::Json::Object readDocument(const std::string& text) {
    std::string error;
    const base::Json document = base::Json::parse(text, &error);
    TRASSERT(error.empty() && document.isObject(), "something is wrong, please check config");
    return document.asObject();
}

// The result points into the given object, which must outlive it. Null means that the key is
// missing; nothing is inserted.
const base::Json* member(const base::Json::Object& object, const std::string& key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &found->second;
}

/// An entry that would land outside the package's folder, or that the name buffer cannot hold.
bool isUnsafeEntryName(const std::string& name) {
    // A name exactly as long as the buffer is refused too, which leaves room for a terminating
    // zero.
    if (name.empty() || name.size() >= StrategyConfigUtils::kEntryNameBuffer) return true;
    if (name.front() == '/') return true;
    // Compares whole path components, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : std::filesystem::path(name)) {
        if (part == "..") return true;
    }
    return false;
}

}  // namespace

std::atomic<int> StrategyConfigUtils::_sessionNum = 0;
int64_t StrategyConfigUtils::_lastPauseTimeStamp = 0;
std::atomic<bool> StrategyConfigUtils::_isNewSession = false;
int StrategyConfigUtils::_curModelVersion = 0;
// The show types that have a floor at all. For others getMaxFloor answers 0 and updateMaxFloor
// stores nothing.
std::map<AdShowType, int> StrategyConfigUtils::_maxShowTypeOutputFloor{{BANNER, 0}, {INTERSTITIAL, 0}, {VIDEO, 0}};

// The object is created on first use and never deleted, so the pointer stays valid until the
// process ends. _init runs inside the static's initialization and therefore must not call
// getInstance itself.
StrategyConfigUtils* StrategyConfigUtils::getInstance() {
    static StrategyConfigUtils* instance = [] {
        auto* created = new StrategyConfigUtils();
        created->_init();
        return created;
    }();
    return instance;
}

StrategyConfigUtils::StrategyConfigUtils() = default;
StrategyConfigUtils::~StrategyConfigUtils() = default;

void StrategyConfigUtils::_init() {
    const int stored =
        base::storedCount(engine::UserDefault::getInstance()->getIntegerForKey(kSessionKey, 0), "sessions");
    // Each process start counts as a session. The raised number is written back only on the next
    // pause or new session.
    _sessionNum = base::addedToCount(stored, 1, "sessions");
    auto* files = engine::FileUtils::getInstance();
    files->addSearchPath(files->getWritablePath(), true);
    _curModelVersion = getModelConfigVersion();
    for (auto& [showType, floor] : _maxShowTypeOutputFloor) {
        floor = TarvennPlatform::getIntForKey(_getMaxFloorKey(showType), 0);
    }
}

std::string StrategyConfigUtils::writableFolder() {
    return engine::FileUtils::getInstance()->getWritablePath() + kFolder + "/";
}

bool StrategyConfigUtils::_isFileExist(const std::string& name) const {
    return engine::FileUtils::getInstance()->isFileExist(inFolder(name));
}

std::string StrategyConfigUtils::getConfigPath(const std::string& name) const {
    return engine::FileUtils::getInstance()->fullPathForFilename(inFolder(name));
}

std::string StrategyConfigUtils::_getMaxFloorKey(AdShowType showType) {
    return getAdshowTypeString(showType) + kMaxFloorSuffix;
}

// The price ladders are needed whatever the algorithm is. Value 2 loads both parameter files, 1
// only the data-collection file, and other values load neither.
void StrategyConfigUtils::initConfigFile() {
    _initPriceFloors();
    if (AdConfig::_dyPricingAlgorithm == 2) {
        _initDCParaConfig();
        _initRCParaConfig();
    } else if (AdConfig::_dyPricingAlgorithm == 1) {
        _initDCParaConfig();
    }
}

// Leaves the price ladders in place; only the algorithm parameters are emptied, and lookups find
// none until initConfigFile loads them again.
void StrategyConfigUtils::dropConfigCache() {
    _dcParas.clear();
    _rcParas.clear();
}

void StrategyConfigUtils::_initPriceFloors() {
    const auto document = readDocument(engine::FileUtils::getInstance()->getStringFromFile(inFolder(kPricesFile)));
    for (const auto& [pool, prices] : document) {
        // A pool that already has a ladder keeps it, so a repeated initConfigFile renews the
        // parameters but not the prices.
        if (_priceFloors.contains(pool)) continue;
        std::vector<float> ladder;
        for (const auto& [key, price] : prices.asObject()) {
            if (price.isNumber()) ladder.push_back(price.asFloat());
        }
        // The index of a price is its rank from the cheapest up, whatever its key in the file:
        // prices 3, 1 and 2 become 1, 2, 3, and index 0 means 1.
        std::ranges::stable_sort(ladder);
        _priceFloors.emplace(pool, std::move(ladder));
    }
}

void StrategyConfigUtils::_initDCParaConfig() {
    _dcParas = readDocument(engine::FileUtils::getInstance()->getStringFromFile(inFolder(kDataCollectionFile)));
}

void StrategyConfigUtils::_initRCParaConfig() {
    TRASSERT(_isFileExist(kReleaseCandidateFile), "没有配置文件!!");
    _rcParas = readDocument(engine::FileUtils::getInstance()->getStringFromFile(getConfigPath(kReleaseCandidateFile)));
}

// An unknown pool or an index outside the ladder yields 0. Unlike getPriceVector, this does not
// fall back to another pool's prices.
float StrategyConfigUtils::getPrice(const std::string& pool, int index) const {
    const auto found = _priceFloors.find(pool);
    TRASSERT(found != _priceFloors.end(), "不存在平台，请检查配置文件");
    if (found == _priceFloors.end()) return 0;
    const bool inside = index >= 0 && index < static_cast<int>(found->second.size());
    TRASSERT(inside, "Idx超出范围！");
    return inside ? found->second[index] : 0;
}

// An unknown pool gets the "admob" ladder, and an empty one if that is missing as well. The empty
// vector is static because the method returns a reference.
const std::vector<float>& StrategyConfigUtils::getPriceVector(const std::string& pool) const {
    static const std::vector<float> none;
    auto found = _priceFloors.find(pool);
    TRASSERT(found != _priceFloors.end(), "不存在平台，请检查配置文件");
    if (found == _priceFloors.end()) found = _priceFloors.find(kFallbackPool);
    return found == _priceFloors.end() ? none : found->second;
}

// Looks up the show type first and the pool inside it, with "admob" in place of an unknown pool.
// The caller gets a copy, empty when nothing fits.
base::Json::Object StrategyConfigUtils::getAlgoDCParas(const std::string& pool, AdShowType showType) const {
    const base::Json* pools = member(_dcParas, getAdshowTypeString(showType));
    TRASSERT(pools != nullptr, "missing ad show type, please check config");
    if (!pools) return {};
    const base::Json* paras = member(pools->asObject(), pool);
    TRASSERT(paras != nullptr, "missing platform, please check config");
    if (!paras) paras = member(pools->asObject(), kFallbackPool);
    return paras ? paras->asObject() : base::Json::Object{};
}

// A missing show type still gives usable defaults, whereas std::nullopt means that the type exists
// but has no fitting pool, country or "ecpm_unset" number. Callers have to handle both.
std::optional<AlgoRCParas> StrategyConfigUtils::getAlgoRCParas(const std::string& pool, AdShowType showType) const {
    const base::Json* pools = member(_rcParas, getAdshowTypeString(showType));
    TRASSERT(pools != nullptr, "没有广告类型！");
    if (!pools) return AlgoRCParas{0, kDefaultEcpmAvg, kDefaultCountryIndex};
    const base::Json* countries = member(pools->asObject(), pool);
    TRASSERT(countries != nullptr, "没有此平台");
    if (!countries) countries = member(pools->asObject(), kFallbackPool);
    if (!countries) return std::nullopt;
    const base::Json* entry = member(countries->asObject(), AdWorthUtils::getInstance()->getCountry());
    // A country without its own entry uses the pool's "All" entry.
    if (!entry) entry = member(countries->asObject(), kFallbackCountry);
    if (!entry || !(*entry)["ecpm_unset"].isNumber()) return std::nullopt;
    const base::Json& index = (*entry)["country_index"];
    const base::Json& average = (*entry)["ecpm_avg"];
    return AlgoRCParas{(*entry)["ecpm_unset"].asFloat(), average.isNumber() ? average.asFloat() : kDefaultEcpmAvg,
                       index.isNumber() ? index.asInt() : kDefaultCountryIndex};
}

// Checks only that the files can be found, not what they contain. One missing model file is enough
// to make the algorithm unavailable.
bool StrategyConfigUtils::isAlgoRCAvailable() const {
    return std::ranges::all_of(kReleaseCandidateSet, [this](const char* name) { return _isFileExist(name); });
}

int StrategyConfigUtils::getModelConfigVersion() const {
    const int downloaded = TarvennPlatform::getIntForKey(kModelVersionKey, 0);
    // A stored 0 means that no version was recorded, and the app configuration's number counts
    // instead.
    if (downloaded != 0) return downloaded;
    return static_cast<int>(TarvennAppConfig::getInstance()->getConfigLongValue("DyPricing", "model_ver", 0));
}

// Changes the stored value only; _curModelVersion, read in _init, is not touched here.
void StrategyConfigUtils::setModelConfigVersion(int version) {
    TarvennPlatform::setIntForKey(kModelVersionKey, version);
}

void StrategyConfigUtils::updateMaxFloor(AdShowType showType, int floor) {
    const auto found = _maxShowTypeOutputFloor.find(showType);
    TRASSERT(found != _maxShowTypeOutputFloor.end(), "不存在的广告类型!");
    // The floor can only rise, and storage is written only when it does: with 3 on record, 2 and 3
    // change nothing, while 5 replaces it.
    if (found == _maxShowTypeOutputFloor.end() || found->second >= floor) return;
    found->second = floor;
    TarvennPlatform::setIntForKey(_getMaxFloorKey(showType), floor);
}

int StrategyConfigUtils::getMaxFloor(AdShowType showType) const {
    const auto found = _maxShowTypeOutputFloor.find(showType);
    return found == _maxShowTypeOutputFloor.end() ? 0 : found->second;
}

bool StrategyConfigUtils::isUserAllowATT() {
    return TarvennPlatform::isIOSUserAllowATT();
}

// The session number is saved here as well, since the app may be ended in the background without a
// resume.
void StrategyConfigUtils::onPause() {
    _lastPauseTimeStamp = base::WallClock::nowSeconds();
    _pausedSinceResume = true;
    engine::UserDefault::getInstance()->setIntegerForKey(kSessionKey, _sessionNum);
}

void StrategyConfigUtils::onResume() {
    // Acts once per pause, so a resume without a pause before it cannot start a session from an
    // old time stamp.
    if (!_pausedSinceResume) return;
    _pausedSinceResume = false;
    const int64_t now = base::WallClock::nowSeconds();
    // A gap of 1799 seconds continues the session; 1800 begins a new one.
    if (now - _lastPauseTimeStamp < kSessionGapSeconds) return;
    _isNewSession = true;
    _sessionNum = base::addedToCount(_sessionNum.load(), 1, "sessions");
    engine::UserDefault::getInstance()->setIntegerForKey(kSessionKey, _sessionNum);
}

// Download and installation of the model package.

void StrategyConfigUtils::startDownloadRCConfigFile(const std::string& url, const std::string& md5,
                                                    std::function<void(bool)> callback) {
    // Without an address or a checksum nothing is started, and the callback hears false before
    // this method returns.
    if (url.empty() || md5.empty()) {
        if (callback) callback(false);
        return;
    }
    // There is one callback slot: a callback still waiting from an earlier start is replaced and
    // will not be called.
    _downloadCallback = std::move(callback);
    _downloader = std::make_unique<engine::Downloader>(
        engine::Downloader::Options{kDownloadTasks, kDownloadTimeoutSeconds, ".tmp"});
    _downloadFiles(url, md5);
}

void StrategyConfigUtils::_downloadFiles(const std::string& url, const std::string& md5) {
    // The folder has to exist before the transfer writes into it, and unpacking later relies on it
    // too.
    engine::FileUtils::getInstance()->createDirectory(writableFolder());
    _downloader->onProgress = [](const engine::DownloadTask&, int64_t, int64_t) {};
    _downloader->onSuccess = [this](const engine::DownloadTask& task) { _downloadSucceed(task); };
    _downloader->onError = [this](const engine::DownloadTask& task, int, const std::string&) { _downloadFailed(task); };
    // The expected checksum travels as the task's identifier, from where _downloadSucceed takes it
    // for the check.
    _downloader->download(engine::DownloadTask{url, _nextDownloadPath(), md5});
}

std::string StrategyConfigUtils::_nextDownloadPath() {
    // A download that a newer one replaced goes on writing its file until its transfer notices, so two downloads
    // begun within one second must not share the name: a later one of that second adds its count.
    const int64_t seconds = base::WallClock::nowSeconds();
    // Yields the count before this download: in second 100 the first gets "rc_config_100.zip" and
    // the second "rc_config_100_1.zip".
    const unsigned earlier = _downloadsBySecond[seconds]++;
    return writableFolder() + "rc_config_" + std::to_string(seconds) + (earlier ? "_" + std::to_string(earlier) : "") +
           ".zip";
}

// The file takes the fixed package name only after its checksum matches, so a damaged download
// leaves the earlier package in place. If unpacking fails, the package remains and
// isDownLoadConfigExisting can try it again.
void StrategyConfigUtils::_downloadSucceed(const engine::DownloadTask& task) {
    auto* files = engine::FileUtils::getInstance();
    if (!_verifyFile(task.storagePath, task.identifier)) {
        if (files->isFileExist(task.storagePath)) files->removeFile(task.storagePath);
        _finishDownload(false);
        return;
    }
    const std::string package = writableFolder() + kPackageName;
    // A package that could not take its place must not count as installed: the old one would be unpacked.
    if (!files->renameFile(task.storagePath, package)) {
        files->removeFile(task.storagePath);
        _finishDownload(false);
        return;
    }
    _finishDownload(_unzipFile(package));
}

void StrategyConfigUtils::_downloadFailed(const engine::DownloadTask& task) {
    auto* files = engine::FileUtils::getInstance();
    if (files->isFileExist(task.storagePath)) files->removeFile(task.storagePath);
    _finishDownload(false);
}

void StrategyConfigUtils::_finishDownload(bool success) {
    // Taken out first: the callback may start the next download.
    auto callback = std::move(_downloadCallback);
    // A moved-from std::function has an unspecified state, so the slot is emptied explicitly,
    // before the callback can fill it again.
    _downloadCallback = nullptr;
    if (callback) callback(success);
}

// The comparison is exact, letter case included. Without a digest the check fails.
bool StrategyConfigUtils::_verifyFile(const std::string& path, const std::string& md5) {
    const auto digest = base::md5HexOfFile(engine::FileUtils::getInstance()->nativePath(path));
    return digest && *digest == md5;
}

// More than a query: when the stored package matches, it is unpacked again, overwriting the files
// in the folder, and the result tells whether that worked.
bool StrategyConfigUtils::isDownLoadConfigExisting(const std::string& md5) {
    const std::string package = writableFolder() + kPackageName;
    return _verifyFile(package, md5) && _unzipFile(package);
}

bool StrategyConfigUtils::_unzipFile(const std::string& zipPath) {
    auto* files = engine::FileUtils::getInstance();
    auto archive = engine::ZipReader::fromFile(zipPath);
    if (!archive.isOpen()) return false;
    const auto& entries = archive.entries();
    // All names are checked before the first write, so one refused name means that nothing of the
    // package is unpacked.
    if (std::ranges::any_of(entries, [](const auto& entry) { return isUnsafeEntryName(entry.name); })) return false;
    const std::string folder = zipPath.substr(0, zipPath.rfind('/'));
    // Names found before now may have resolved to the packaged copies.
    struct Purge {
        // As a destructor this runs on every return below, also when a later entry fails after
        // earlier ones were written.
        ~Purge() { engine::FileUtils::getInstance()->purgeCachedEntries(); }
    } purge;
    for (const auto& entry : entries) {
        const auto bytes = archive.read(entry);
        // An entry that cannot be read, or whose data differs in length from the size the archive
        // states, ends the unpacking.
        if (!bytes || bytes->size() != entry.size) return false;
        const std::string output = folder + "/" + entry.name;
        // Entries are unpacked flat: a folder part must already exist.
        if (entry.isFolder() || !files->isDirectoryExist(std::filesystem::path(output).parent_path().string())) {
            return false;
        }
        if (!files->writeStringToFile(*bytes, output)) return false;
    }
    return true;
}

}  // namespace ad
