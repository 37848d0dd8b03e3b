#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tarvenn_sdk/TarVennClass/ad_rule/AdBiddingPool.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdBiddingPoolAction.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdBoundPriceAction.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdCombinationStrategyAction.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdPauseShowAction.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdRuleGroup.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdSetPieceAction.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdStopPreloadAction.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdUserGroupAction.h"

namespace ad {

/// The settings key of the active groups last reported.
inline constexpr const char* kAdRuleSaveKey = "ad_rule_group";

/// The rule engine over "ad_rule.json". Each namespace's active group is the one of highest priority whose condition
/// holds; the rules of its rule sets answer whether a show type, ad type or ad id may load or show, what floor an ad
/// has, and which ad ids the grouping and combination preload strategies work through. Without a rule file every
/// answer is neutral. Main thread only; a hot update that brings a new file reloads it there.
class AdRule {
public:
    static constexpr const char* kConfigFile = "ad_rule.json";

    static AdRule* getInstance();

    /// Reads the rule file again from scratch.
    void init();
    /// Chooses the active groups anew and installs their rules.
    void updateGroup();

    /// The largest of 0 and every active floor for the unit.
    float getBoundPrice(AdShowType showType, AdType adType, const std::string& adId) const;
    bool stopPreload(AdShowType showType, AdType adType, const std::string& adId);
    /// Whether shows of the type are paused or stopped as a whole.
    bool adShowTypeStopShow(AdShowType showType);
    bool isShowPausePage(AdShowType showType, const std::string& page);
    /// The pool id for that price; empty when the file has no pool for the type.
    std::string getBiddingPoolAdId(AdType adType, float price) const;

    AdSetPieceResult getSetPieceResult(AdShowType showType) const;
    std::vector<std::string> getSetPieceAdIdList(AdShowType showType) const;
    /// Valid until the next `updateGroup()` or reload.
    const UserGroupConfig* getUserGroupResult(AdShowType showType) const;
    std::vector<std::string> getUserGroupAdIdList(AdShowType showType) const;
    /// That of the namespace when it has one for the show type, else the first in namespace order, else the legacy
    /// pick. Valid until the next `updateGroup()` or reload.
    const CombinationStrategyConfig* getCombinationStrategyConfig(AdShowType showType,
                                                                  const std::string& nameSpace) const;

    std::string getGroupName() const;
    std::map<std::string, std::string> getActiveGroupsByNamespace() const;
    /// The legacy group's rule-set names, each followed by ",".
    std::string getRuleSetNameStr() const;
    const std::string& getVersion() const { return _version; }

private:
    template <typename Action>
    using RuleMap = std::map<std::string, std::shared_ptr<Action>>;
    template <typename Action>
    using ActiveMap = std::map<std::string, Action*>;

    AdRule();

    void _reset();
    void _clearActive();
    void _parseRuleSet(const base::Json& root);
    void _setupActionsForGroup(const std::string& nameSpace, AdRuleGroup* group);
    void _setupLegacyCompatibilityActions();
    void _logActiveGroupChanges();
    void _addConfigUpdateListener();

    std::map<std::string, AdRuleGroup*> _activeGroups;
    ActiveMap<AdStopPreloadAction> _activeStopPreloadActions;
    ActiveMap<AdBoundPriceAction> _activeBoundPriceActions;
    ActiveMap<AdBiddingPoolAction> _activeBiddingPoolActions;
    ActiveMap<AdPauseShowAction> _activePauseShowActions;
    ActiveMap<AdSetPieceAction> _activeSetPieceActions;
    ActiveMap<AdUserGroupAction> _activeUserGroupActions;
    ActiveMap<AdCombinationStrategyAction> _activeCombinationStrategyActions;
    AdRuleGroup* _legacyGroup = nullptr;
    AdSetPieceAction* _legacySetPieceAction = nullptr;
    AdUserGroupAction* _legacyUserGroupAction = nullptr;
    AdCombinationStrategyAction* _legacyCombinationStrategyAction = nullptr;

    std::unique_ptr<AdBiddingPool> _biddingPool = std::make_unique<AdBiddingPool>();
    RuleMap<AdBiddingPoolAction> _biddingPoolActions;
    RuleMap<AdStopPreloadAction> _stopPreloadActions;
    RuleMap<AdBoundPriceAction> _boundPriceActions;
    RuleMap<AdPauseShowAction> _pauseShowActions;
    RuleMap<AdSetPieceAction> _setPieceActions;
    RuleMap<AdUserGroupAction> _userGroupActions;
    RuleMap<AdCombinationStrategyAction> _combinationStrategyActions;
    std::vector<std::shared_ptr<AdRuleGroup>> _groups;
    std::set<std::string> _ruleSetNames;
    std::string _version;
};

}  // namespace ad
