#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Statistics/GameTimeDataMonitor.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AWEListUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateController.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace ad::event {
namespace {

constexpr const char* kMinVersion = "9.2.2";
constexpr const char* kBrokenFile = "【AWE】配置文件解析出错，请检查配置文件";
constexpr const char* kNotNumbered = "【AWE】键值不是数字，已跳过";
/// The Facebook event whose older stores kept values of their own.
constexpr int kValuedFacebookIndex = 8;
constexpr const char* kIaaEventName = "FACEBOOK_IAA_EVENT";
/// The name of a queue entry that is not a custom event.
constexpr const char* kNoName = " ";

/// The send platforms that report through Adjust, and so need its tokens.
constexpr const char* kAdjustPlatforms[] = {"adJust", "dynamicAdjustCustom"};

bool usesAdjust(const Object& platforms) {
    return std::ranges::any_of(kAdjustPlatforms, [&](const char* name) { return platforms.contains(name); });
}

/// The entries of a map of decimal keys; a key that is not a number is reported and left out.
template <typename T, typename Read>
std::map<int, T> numberedEntries(const Object& object, Read read) {
    std::map<int, T> entries;
    for (const auto& [key, value] : object) {
        const auto number = _leadingNumber(key);
        _report(number.has_value(), kNotNumbered);
        if (number) entries[*number] = read(value);
    }
    return entries;
}

std::string storedText(const char* key) {
    return engine::UserDefault::getInstance()->getStringForKey(key);
}

std::string withoutTrailingSeparator(std::string text) {
    if (text.ends_with('*')) text.pop_back();
    return text;
}

}  // namespace

AdWorthEventUtils* AdWorthEventUtils::getInstance() {
    static AdWorthEventUtils* instance = nullptr;
    if (!instance) {
        // Published before it reads: its events' conditions ask for it.
        instance = new AdWorthEventUtils;
        instance->_init();
    }
    return instance;
}

void AdWorthEventUtils::_init() {
    _read();
    _readEventIndexVector();
    _scheduler();
    _addConfigUpdateListener();
}

void AdWorthEventUtils::_read() {
    const auto text = engine::FileUtils::getInstance()->getContents(kConfigFile);
    std::string error;
    const auto document = base::Json::parse(text.value_or(""), &error);
    if (!text || (!error.empty() && document.isNull())) {
        if (text) {
            base::logError("The ad worth event file {} is damaged: {}", kConfigFile, error);
        } else {
            base::logError("The ad worth event file {} is missing", kConfigFile);
        }
        _report(false, kBrokenFile);
        return;
    }
    _report(document.isObject(), kBrokenFile);
    const Object& file = _objectOf(document);
    _checkVersion(file);
    _initExtras(file);
    _initEvents(file);
}

void AdWorthEventUtils::_checkVersion(const Object& file) {
    const auto version = file.find("version");
    if (version == file.end()) {
        _report(false, "【AWE】当前ad_worth_event.json版本没有verison字段");
        return;
    }
    _report(AdUtils::compareWithMinVersion(version->second.asString(), kMinVersion),
            "【AWE】当前ad_worth_event.json版本低于最小版本，请更新配置文件后运行！");
}

void AdWorthEventUtils::_initExtras(const Object& file) {
    const auto extras = file.find("extras");
    if (extras == file.end()) {
        _report(false, "【AWE】没有Extras字段!将配置文件升级至9.2.2版本以上");
        return;
    }
    const Object& members = _objectOf(extras->second);
    const auto config = members.find("condition_config");
    if (config == members.end()) {
        _report(false, "【AWE】extras没有condition_config字段!将配置文件升级至9.2.2版本以上");
        return;
    }
    _initConditionConfig(_objectOf(config->second));
}

void AdWorthEventUtils::_initConditionConfig(const Object& config) {
    if (const auto it = config.find("weightWorth"); it != config.end()) _initWeightWorth(_objectOf(it->second));
    if (const auto it = config.find("worthLevels"); it != config.end()) _initWorthLevel(it->second.asArray());
    if (const auto it = config.find("specificDayMinPlayMinutes"); it != config.end()) {
        _initSpecificDayMinPlayMinutes(_objectOf(it->second));
    }
    if (const auto it = config.find("playTimeRatioOfDay1"); it != config.end()) {
        _initPlayTimeRatioOfDay1(_objectOf(it->second));
    }
}

void AdWorthEventUtils::_initWeightWorth(const Object& config) {
    auto* data = AdWorthEventDataUtils::getInstance();
    for (const auto& [name, weighting] : config) {
        _report(weighting.isObject(), "【AWE】weightWorth配置错误！");
        if (weighting.isObject()) data->createWorthRightType(name, weighting.asObject());
    }
}

void AdWorthEventUtils::_initWorthLevel(const base::Json::Array& levels) {
    auto& list = AdWorthEventDataUtils::getInstance()->worthLevels;
    for (const base::Json& level : levels) {
        // A level beyond the float range would read as the largest float, be sent in the level's name and hold the
        // climb there.
        if (std::fabs(level.asDouble()) <= std::numeric_limits<float>::max())
            list.push_back(level.asFloat());
        else
            base::logWarning("the value event file gives a worth level that no float holds, {}; it is left out",
                             level.asDouble());
    }
}

void AdWorthEventUtils::_initSpecificDayMinPlayMinutes(const Object& config) {
    auto* data = AdWorthEventDataUtils::getInstance();
    for (const auto& [name, days] : config) {
        data->addSpecificDayMinPlayMinutesConfigs(
            name, numberedEntries<int>(_objectOf(days), [](const base::Json& minutes) { return minutes.asInt(); }));
    }
}

void AdWorthEventUtils::_initPlayTimeRatioOfDay1(const Object& config) {
    auto* data = AdWorthEventDataUtils::getInstance();
    for (const auto& [name, ratios] : config) {
        data->addPlayTimeRatioOfDay1Configs(
            name, numberedEntries<float>(_objectOf(ratios), [](const base::Json& ratio) { return ratio.asFloat(); }));
    }
}

void AdWorthEventUtils::_initEvents(const Object& file) {
    const auto events = file.find("events");
    _report(events != file.end(), "【AWE】没有events字段!");
    const Object& members = events == file.end() ? Object{} : _objectOf(events->second);
    for (const auto& [key, config] : members) {
        const auto index = _leadingNumber(key);
        _report(index.has_value(), kNotNumbered);
        if (!index) continue;
        if (AdWorthEvent* event = AdWorthEvent::create(_objectOf(config), *index)) _events[*index] = event;
    }
    kConditionTimeKey.insert(kSendPlatformTimeKey.begin(), kSendPlatformTimeKey.end());
    kConditionWorthKey.insert(kSendPlatformWorthKey.begin(), kSendPlatformWorthKey.end());
    auto* data = AdWorthEventDataUtils::getInstance();
    data->initAllTimeKey(kConditionTimeKey);
    data->initAllWorthKey(kConditionWorthKey);
    _dropInitIndexSet();
    _initAdJust(members);
}

void AdWorthEventUtils::_initAdJust(const Object& events) {
    // Any platform that reports through Adjust needs the tokens, an event's own or one that a change brings.
    const bool needed = std::ranges::any_of(events, [](const auto& entry) {
        const base::Json& event = entry.second;
        return usesAdjust(_objectOf(event["sendPlatform"])) || usesAdjust(_objectOf(event["changed"]["sendPlatform"]));
    });
    if (needed) _readAdJustConfigFromFile();
}

void AdWorthEventUtils::_readAdJustConfigFromFile() {
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(kAdjustFile)) return;
    std::string error;
    const auto document = base::Json::parse(files->getStringFromFile(kAdjustFile), &error);
    if (!error.empty() && document.isNull()) return;
    for (const auto& [name, token] : _objectOf(document)) _adjustTokens[name] = token.asString();
}

void AdWorthEventUtils::_dropInitIndexSet() {
    kEventNumSet.clear();
    kConditionTimeKey.clear();
    kConditionWorthKey.clear();
    kSendPlatformTimeKey.clear();
    kSendPlatformWorthKey.clear();
    kFacebookEvents.clear();
    kFirebaseEvents.clear();
}

// --- The Facebook-side queue ----------------------------------------------------------------------------------------

namespace {
constexpr const char* kIndexListKey = "eventIndexVectorSaveKey_list";
constexpr const char* kValueListKey = "eventSendWorthFloatSaveKey_list";
constexpr const char* kNameListKey = "eventCustomEventName_list";
}  // namespace

void AdWorthEventUtils::_readEventIndexVector() {
    _eventIndices.clear();
    _eventValues.clear();
    _eventNames.clear();
    string2Vector(_eventIndices, withoutTrailingSeparator(storedText(kIndexListKey)), '*');
    string2Vector(_eventValues, withoutTrailingSeparator(storedText(kValueListKey)), '*');
    // Names are read whole: a custom name may hold blanks.
    const std::string names = storedText(kNameListKey);
    if (!names.empty()) _eventNames = split1(names, "*");
    _checkFacebookEventVector();
}

void AdWorthEventUtils::_checkFacebookEventVector() {
    const size_t count = _eventIndices.size();
    if (_eventValues.size() == count && _eventNames.size() == count) return;
    if (_eventValues.size() != count) {
        // Older stores kept values for index 8 alone.
        std::vector<float> values;
        size_t next = 0;
        for (const int index : _eventIndices) {
            const bool valued = index == kValuedFacebookIndex && next < _eventValues.size();
            values.push_back(valued ? _eventValues[next++] : 0);
        }
        _eventValues = std::move(values);
    }
    // A longer name list would give later entries the wrong names.
    if (_eventNames.size() > count) _eventNames.resize(count);
    while (_eventNames.size() < count) _eventNames.emplace_back(kNoName);
    _saveEventIndexVector();
}

void AdWorthEventUtils::_saveEventIndexVector() const {
    auto* settings = engine::UserDefault::getInstance();
    settings->setStringForKey(kIndexListKey, vector2StringNoParen(_eventIndices, "*"));
    settings->setStringForKey(kValueListKey, vector2StringNoParen(_eventValues, "*"));
    settings->setStringForKey(kNameListKey, vector2StringNoParen(_eventNames, "*"));
    settings->flush();
}

void AdWorthEventUtils::setFacebookEventIdxAndValue(int index, float value) {
    _eventIndices.push_back(index);
    _eventValues.push_back(value);
    _eventNames.emplace_back(kNoName);
    // Saved now: a reload, a new day or an exit before the next tick would lose an entry whose value is spent.
    _saveEventIndexVector();
}

void AdWorthEventUtils::setFacebookCustomEventIdxAndValue(const std::string& name, float value) {
    _eventIndices.push_back(kCustomEventIndex);
    _eventValues.push_back(value);
    _eventNames.push_back(name);
    _saveEventIndexVector();
}

std::vector<AdWorthEventUtils::QueueEntry> AdWorthEventUtils::queue() const {
    std::vector<QueueEntry> entries;
    for (size_t i = 0; i < _eventIndices.size(); ++i)
        entries.push_back({_eventIndices[i], _eventValues[i], _eventNames[i]});
    return entries;
}

void AdWorthEventUtils::_sendFackBookEvent() {
    if (_eventIndices.empty()) return;
    const int index = _eventIndices.front();
    const float value = _eventValues.front();
    const std::string& name = _eventNames.front();
    if (index == kCustomEventIndex && name == kIaaEventName) {
        TarvennPlatform::sendFacebookIAAEvent(value);
    } else if (index == kCustomEventIndex) {
        TarvennPlatform::UserLogCustomerEvent(name, value, {});
    } else {
        TarvennPlatform::UserAdWorthEventAllIn1(index, value);
    }
    _eventIndices.erase(_eventIndices.begin());
    _eventValues.erase(_eventValues.begin());
    _eventNames.erase(_eventNames.begin());
    _saveEventIndexVector();
}

void AdWorthEventUtils::sendTiktokEvent(const std::string& name, float value) {
    TarvennPlatform::sendTiktokEvent(name, value);
}

void AdWorthEventUtils::sendAdJustEvent(const std::string& token, float value) {
    TarvennPlatform::sendAdjustPriceEvent(token, value);
}

std::string AdWorthEventUtils::getAdjustEventTokenWithName(const std::string& name) const {
    const auto found = _adjustTokens.find(name);
    return found == _adjustTokens.end() ? std::string() : found->second;
}

// --- Sending ------------------------------------------------------------------------------------------------------

const AdWorthEvent* AdWorthEventUtils::getEvent(int index) const {
    const auto found = _events.find(index);
    return found == _events.end() ? nullptr : found->second.get();
}

bool AdWorthEventUtils::getEventResult(int index) const {
    const AdWorthEvent* event = getEvent(index);
    return event && event->checkEventSend(true);
}

bool AdWorthEventUtils::getEventHasBeSent(int index) const {
    const AdWorthEvent* event = getEvent(index);
    return event && event->isEventHasBeenSent();
}

void AdWorthEventUtils::_sendEvent(AWESendingTime time) {
    // A copy: a send may reload the table.
    const auto events = _events;
    for (const auto& [index, event] : events) {
        if (event->isSendAtThisTime(time) && event->checkEventSend(false)) event->sendMsgToPlatform();
    }
}

void AdWorthEventUtils::sendEventsInTimePoint(AWESendingTime time) {
    if (TarvennPlatform::isNetworkAvailable()) _sendEvent(time);
}

void AdWorthEventUtils::sendTotalWorthForEventByGame() {
    if (!TarvennPlatform::isNetworkAvailable()) return;
    _sendEvent(gameStart);
    if (TarvennTool::getIntervalDayForFirstLaunchUTC() != GameTimeDataMonitor::getInstance()->getLastLoginDay(true)) {
        _sendEvent(dayFirstLogin);
    }
}

void AdWorthEventUtils::_scheduler() {
    if (TarvennFile::getInstance()->getFirstVersionCode() <
        TarvennAppConfig::getInstance()->getAdSourceStartUseEventAppVersion()) {
        return;
    }
    auto* scheduler = engine::Scheduler::getInstance();
    scheduler->unschedule(this, kTickKey);
    scheduler->schedule(
        this, kTickKey, [this](float elapsed) { _tick(elapsed); }, kTickSeconds);
}

void AdWorthEventUtils::_tick(float /*elapsed*/) {
    if (!TarvennPlatform::isNetworkAvailable()) return;
    AdWorthEventDataUtils::getInstance()->updateCommonValue();
    const int day = TarvennTool::getIntervalDayForFirstLaunchUTC();
    if (!_tickDay) _tickDay = day;
    if (day != *_tickDay) {
        _tickDay = day;
        _reinitializeEvent();
        _sendEvent(dayFirstLogin);
    }
    _sendEvent(update);
    _sendFackBookEvent();
}

bool AdWorthEventUtils::_isReloadNeeded(bool completed, const std::vector<std::string>& changedPaths) {
    return completed && std::ranges::find(changedPaths, kConfigFile) != changedPaths.end();
}

void AdWorthEventUtils::_addConfigUpdateListener() {
    // Runs on a hot-update worker: it reads the summary it is given and touches nothing else.
    TRHotUpdate::HotUpdateController::getInstance()->onHotUpdateEnd.append(
        [](const TRHotUpdate::DownloadSummary& summary) {
            if (!_isReloadNeeded(summary.success, summary.changedPaths)) return;
            engine::Scheduler::getInstance()->post([] { AdWorthEventUtils::getInstance()->_reinitializeEvent(); });
        });
}

void AdWorthEventUtils::_reinitializeEvent() {
    _releaseAll();
    _read();
    _readEventIndexVector();
}

void AdWorthEventUtils::_releaseAll() {
    _events.clear();
    _eventIndices.clear();
    _eventValues.clear();
    _eventNames.clear();
    AdWorthEventDataUtils::getInstance()->clearAllKeysWhenRestart();
    _dropInitIndexSet();
    weightedWorthTimeType.clear();
}

}  // namespace ad::event
