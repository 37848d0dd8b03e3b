#include "tarvenn_sdk/TarVennClass/ad_rule/AdRule.h"

#include <algorithm>

#include "base/Log.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TaskPool.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/RuleCheck.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateController.h"

namespace ad {

namespace {

constexpr const char* kDefaultNamespace = "default";

template <typename Map, typename Answer>
bool anyOf(const Map& actions, Answer answer) {
    return std::ranges::any_of(actions, [&](const auto& entry) { return answer(*entry.second); });
}

}  // namespace

AdRule* AdRule::getInstance() {
    static AdRule* const instance = [] {
        // Destroyed at exit, once the preload strategies, which ask it from the task pool's worker, have ended.
        static AdRule rules;
        engine::TaskPool::finishBeforeTeardown();
        return &rules;
    }();
    return instance;
}

AdRule::AdRule() {
    // Without a file at start the engine stays empty and does not follow hot updates.
    if (!engine::FileUtils::getInstance()->isFileExist(kConfigFile)) return;
    init();
    _addConfigUpdateListener();
}

// --- Loading -----------------------------------------------------------------------------------------------------

void AdRule::_clearActive() {
    _activeGroups.clear();
    _activeStopPreloadActions.clear();
    _activeBoundPriceActions.clear();
    _activeBiddingPoolActions.clear();
    _activePauseShowActions.clear();
    _activeSetPieceActions.clear();
    _activeUserGroupActions.clear();
    _activeCombinationStrategyActions.clear();
    _legacyGroup = nullptr;
    _legacySetPieceAction = nullptr;
    _legacyUserGroupAction = nullptr;
    _legacyCombinationStrategyAction = nullptr;
}

void AdRule::_reset() {
    _clearActive();
    _biddingPoolActions.clear();
    _stopPreloadActions.clear();
    _boundPriceActions.clear();
    _pauseShowActions.clear();
    _setPieceActions.clear();
    _userGroupActions.clear();
    _combinationStrategyActions.clear();
    _groups.clear();
    _ruleSetNames.clear();
    _version.clear();
    _biddingPool = std::make_unique<AdBiddingPool>();
}

void AdRule::init() {
    _reset();
    std::string error;
    const base::Json root = base::Json::parse(engine::FileUtils::getInstance()->getStringFromFile(kConfigFile), &error);
    // The check below speaks of the file in general; this names it, as one that a hot update brought may be cut.
    if (!error.empty()) base::logError("The ad rule file {} is damaged: {}", kConfigFile, error);
    if (!ruleCheck(error.empty() || !root.isNull(), "【ADRule】配置文件解析出错，请检查配置文件")) return;

    ruleCheck(root["version"].isString(), "【ADRule】配置文件缺少version字段");
    _version = root["version"].asString();

    ruleCheck(root["groups"].isArray(), "【ADRule】配置文件缺少groups字段");
    for (const base::Json& group : root["groups"].asArray()) _groups.push_back(std::make_shared<AdRuleGroup>(group));

    const base::Json& global = root["global_config"];
    ruleCheck(global.isObject(), "【ADRule】配置文件缺少global_config字段");
    if (global.has("bidding_pool")) {
        ruleCheck(global["bidding_pool"].isArray(), "【ADRule】配置文件bidding_pool字段错误");
        _biddingPool = std::make_unique<AdBiddingPool>(global["bidding_pool"].asArray());
    }
    _parseRuleSet(root);
}

void AdRule::_parseRuleSet(const base::Json& root) {
    if (!root.has("ruleSet")) return;
    ruleCheck(root["ruleSet"].isObject(), "【ADRule】配置文件缺少ruleSet字段");
    for (const auto& [name, rules] : root["ruleSet"].asObject()) {
        ruleCheck(!_stopPreloadActions.contains(name), "【ADRule】配置文件中存在重复的rule");
        if (rules.has("StopPreload"))
            _stopPreloadActions[name] = std::make_shared<AdStopPreloadAction>(rules["StopPreload"]);
        if (rules.has("BoundPrice"))
            _boundPriceActions[name] = std::make_shared<AdBoundPriceAction>(rules["BoundPrice"]);
        if (rules.has("BiddingPool")) {
            _biddingPoolActions[name] = std::make_shared<AdBiddingPoolAction>(rules["BiddingPool"], _biddingPool.get());
        }
        if (rules.has("PauseShow")) _pauseShowActions[name] = std::make_shared<AdPauseShowAction>(rules["PauseShow"]);
        if (rules.has("SetPiece")) _setPieceActions[name] = std::make_shared<AdSetPieceAction>(rules["SetPiece"]);
        if (std::ranges::any_of(AdUserGroupAction::keys(), [&](const std::string& key) { return rules.has(key); })) {
            _userGroupActions[name] = std::make_shared<AdUserGroupAction>(rules);
        }
        if (rules.has("CombinationStrategy")) {
            _combinationStrategyActions[name] =
                std::make_shared<AdCombinationStrategyAction>(rules["CombinationStrategy"]);
        }
        _ruleSetNames.insert(name);
    }
    for (const auto& group : _groups) {
        for (const std::string& ruleSet : group->getRuleSets()) {
            ruleCheck(_ruleSetNames.contains(ruleSet), "【ADRule】配置文件中存在不存在的ruleSet");
        }
    }
    updateGroup();
}

void AdRule::_addConfigUpdateListener() {
    // Runs on a hot-update worker: only the summary is read there.
    TRHotUpdate::HotUpdateController::getInstance()->onHotUpdateEnd.append(
        [](const TRHotUpdate::DownloadSummary& summary) {
            if (!summary.success) return;
            if (std::ranges::find(summary.changedPaths, kConfigFile) == summary.changedPaths.end()) return;
            engine::Scheduler::getInstance()->post([] { AdRule::getInstance()->init(); });
        });
}

// --- Choosing the active groups ----------------------------------------------------------------------------------

void AdRule::updateGroup() {
    _clearActive();
    std::map<std::string, std::vector<AdRuleGroup*>> buckets;
    for (const auto& group : _groups) {
        const std::string& nameSpace = group->getNamespace();
        buckets[nameSpace.empty() ? kDefaultNamespace : nameSpace].push_back(group.get());
    }
    for (auto& [nameSpace, bucket] : buckets) {
        std::ranges::stable_sort(bucket, std::ranges::greater{}, &AdRuleGroup::getPriority);
        const auto active = std::ranges::find_if(bucket, [](const AdRuleGroup* group) { return group->evaluate(); });
        if (active != bucket.end()) _activeGroups[nameSpace] = *active;
    }
    for (const auto& [nameSpace, group] : _activeGroups) _setupActionsForGroup(nameSpace, group);
    _setupLegacyCompatibilityActions();
    _logActiveGroupChanges();
}

void AdRule::_setupActionsForGroup(const std::string& nameSpace, AdRuleGroup* group) {
    const auto install = [&](const auto& rules, auto& active, const std::string& ruleSet) {
        const auto found = rules.find(ruleSet);
        if (found == rules.end()) return false;
        active[nameSpace] = found->second.get();
        return true;
    };
    for (const std::string& ruleSet : group->getRuleSets()) {
        install(_stopPreloadActions, _activeStopPreloadActions, ruleSet);
        install(_boundPriceActions, _activeBoundPriceActions, ruleSet);
        if (install(_biddingPoolActions, _activeBiddingPoolActions, ruleSet)) {
            _activeBiddingPoolActions[nameSpace]->update();
        }
        install(_pauseShowActions, _activePauseShowActions, ruleSet);
        install(_setPieceActions, _activeSetPieceActions, ruleSet);
        install(_userGroupActions, _activeUserGroupActions, ruleSet);
        install(_combinationStrategyActions, _activeCombinationStrategyActions, ruleSet);
    }
}

void AdRule::_setupLegacyCompatibilityActions() {
    if (!_activeGroups.empty()) _legacyGroup = _activeGroups.begin()->second;
    if (!_activeSetPieceActions.empty()) _legacySetPieceAction = _activeSetPieceActions.begin()->second;
    if (!_activeUserGroupActions.empty()) _legacyUserGroupAction = _activeUserGroupActions.begin()->second;
    if (!_activeCombinationStrategyActions.empty()) {
        _legacyCombinationStrategyAction = _activeCombinationStrategyActions.begin()->second;
    }
}

void AdRule::_logActiveGroupChanges() {
    if (_activeGroups.empty()) return;
    std::string text;
    for (const auto& [nameSpace, group] : _activeGroups) {
        if (!text.empty()) text += ";";
        text += nameSpace + ":" + group->getName();
    }
    auto* settings = engine::UserDefault::getInstance();
    if (settings->getStringForKey(kAdRuleSaveKey) == text) return;
    settings->setStringForKey(kAdRuleSaveKey, text);
    const vuzAnalytics::VuzGoogleAnalytics::StringProperties properties = {{"active_groups", text}};
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->_onVuzANACustomEvent("UpdateAdRuleGroups", properties);
}

// --- Questions ---------------------------------------------------------------------------------------------------

float AdRule::getBoundPrice(AdShowType showType, AdType adType, const std::string& adId) const {
    float bound = 0;
    for (const auto& [nameSpace, action] : _activeBiddingPoolActions) {
        bound = std::max(bound, action->getBoundPrice(adType, adId));
    }
    for (const auto& [nameSpace, action] : _activeBoundPriceActions) {
        bound = std::max(bound, action->getBoundPrice(showType, adType, adId));
    }
    return bound;
}

bool AdRule::stopPreload(AdShowType showType, AdType adType, const std::string& adId) {
    return anyOf(_activeBiddingPoolActions, [&](const auto& action) { return action.isBanAdId(adType, adId); }) ||
           anyOf(_activeStopPreloadActions,
                 [&](const auto& action) { return action.isStopPreload(showType, adType, adId); });
}

bool AdRule::adShowTypeStopShow(AdShowType showType) {
    return isShowPausePage(showType, "") || anyOf(_activeStopPreloadActions, [&](const auto& action) {
               return action.isStopPreload(showType, AdType_Unknown, "");
           });
}

bool AdRule::isShowPausePage(AdShowType showType, const std::string& page) {
    return anyOf(_activePauseShowActions, [&](const auto& action) { return action.isShowPaused(showType, page); });
}

std::string AdRule::getBiddingPoolAdId(AdType adType, float price) const {
    return _biddingPool->getAdId(adType, price);
}

AdSetPieceResult AdRule::getSetPieceResult(AdShowType showType) const {
    return _legacySetPieceAction ? _legacySetPieceAction->getSetPieceResult(showType) : AdSetPieceResult{};
}

std::vector<std::string> AdRule::getSetPieceAdIdList(AdShowType showType) const {
    return _legacySetPieceAction ? _legacySetPieceAction->getAdIdList(showType) : std::vector<std::string>{};
}

const UserGroupConfig* AdRule::getUserGroupResult(AdShowType showType) const {
    return _legacyUserGroupAction ? _legacyUserGroupAction->getUserGroupResult(showType) : nullptr;
}

std::vector<std::string> AdRule::getUserGroupAdIdList(AdShowType showType) const {
    return _legacyUserGroupAction ? _legacyUserGroupAction->getAdIdList(showType) : std::vector<std::string>{};
}

const CombinationStrategyConfig* AdRule::getCombinationStrategyConfig(AdShowType showType,
                                                                      const std::string& nameSpace) const {
    if (!nameSpace.empty()) {
        if (const auto own = _activeCombinationStrategyActions.find(nameSpace);
            own != _activeCombinationStrategyActions.end()) {
            if (const auto* config = own->second->getCombinationStrategyConfig(showType)) return config;
        }
    }
    for (const auto& [name, action] : _activeCombinationStrategyActions) {
        if (const auto* config = action->getCombinationStrategyConfig(showType)) return config;
    }
    return _legacyCombinationStrategyAction ? _legacyCombinationStrategyAction->getCombinationStrategyConfig(showType)
                                            : nullptr;
}

std::string AdRule::getGroupName() const {
    return _legacyGroup ? _legacyGroup->getName() : "";
}

std::map<std::string, std::string> AdRule::getActiveGroupsByNamespace() const {
    std::map<std::string, std::string> names;
    for (const auto& [nameSpace, group] : _activeGroups) names[nameSpace] = group->getName();
    return names;
}

std::string AdRule::getRuleSetNameStr() const {
    std::string text;
    if (_legacyGroup) {
        for (const std::string& ruleSet : _legacyGroup->getRuleSets()) text += ruleSet + ",";
    }
    return text;
}

}  // namespace ad
