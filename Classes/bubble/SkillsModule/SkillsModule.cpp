/*
 * Answers questions about booster rules from one fixed table and keeps the filled and fired marks.
 * The lookups go through `find`, so an unknown kind gets a neutral answer and adds no entry. The
 * marks live in memory only, while the guide counters that `setSkillsFired` resets are stored in
 * the user settings.
 */
#include "bubble/SkillsModule/SkillsModule.h"

#include "bubble/data/MPlayerData.h"
#include "engine/core/UserDefault.h"

namespace {

/// Out of reach of every player: the boosters stay locked.
constexpr int kLockedForGood = 100000000;
/// No level index equals it.
constexpr int kNoUnlimitedLevel = -1;

}  // namespace

SkillsModule* SkillsModule::getInstance() {
    static SkillsModule instance;
    return &instance;
}

SkillsModule::SkillsModule()
    : _rules{
          {SkillType_Flash, {ItemProp_Flash, 20, kLockedForGood, kNoUnlimitedLevel}},
          {SkillType_Bomb, {ItemProp_Bomb, 18, kLockedForGood, kNoUnlimitedLevel}},
          {SkillType_Rainbow, {ItemProp_Rainbow, 19, kLockedForGood, kNoUnlimitedLevel}},
          {SkillType_Rocket, {ItemProp_Rocket, 21, kLockedForGood, kNoUnlimitedLevel}},
          {SkillType_PlusThreeBalls, {ItemProp_PlusThreeBalls, 25, kLockedForGood, kNoUnlimitedLevel}},
          {SkillType_Dye, {ItemProp_Dye, 26, kLockedForGood, kNoUnlimitedLevel}},
      } {}

SkillType SkillsModule::itemProp2SkillType(ItemProp item) {
    // Filled on first use from `_rules`, which does not change after construction, so the reverse
    // table cannot go stale. Were two kinds to share an item, `emplace` would keep the lower kind.
    if (_kindOfItem.empty()) {
        for (const auto& [kind, info] : _rules) _kindOfItem.emplace(info.itemProp, kind);
    }
    const auto found = _kindOfItem.find(item);
    return found == _kindOfItem.end() ? SkillType_None : found->second;
}

ItemProp SkillsModule::skillsType2itemProp(SkillType kind) const {
    return static_cast<ItemProp>(getSkillsInfo(kind).itemProp);
}

const SkillsInfo& SkillsModule::getSkillsInfo(SkillType kind) const {
    // Static because a reference is returned; it has to outlive the call.
    static const SkillsInfo none{};
    const auto found = _rules.find(kind);
    return found == _rules.end() ? none : found->second;
}

bool SkillsModule::isSkillsUnlock(SkillType kind) const {
    const int last = MPlayerData::getInstance()->getLastLevel();
    const auto found = _rules.find(kind);
    // The level after the last one counts as reached: an unlock level of 20 would be met from a
    // last level of 19.
    return found != _rules.end() && last + 1 >= found->second.unlockLevel;
}

int SkillsModule::getUnlockLevel(SkillType kind) const {
    const auto found = _rules.find(kind);
    return found == _rules.end() ? -1 : found->second.unlockLevel;
}

SkillType SkillsModule::whichSkillsInGuide(int level, const std::vector<SkillType>& kinds) const {
    for (const SkillType kind : kinds) {
        const auto found = _rules.find(kind);
        // Equality, not "at least": a kind matches in its unlock level alone. When several match,
        // the order of the caller's list decides, so `anyInGameSkillsGuide` prefers the bomb.
        if (found != _rules.end() && found->second.unlockLevel == level) return kind;
    }
    return SkillType_None;
}

SkillType SkillsModule::anyInGameSkillsGuide(int level) const {
    return whichSkillsInGuide(level, {SkillType_Bomb, SkillType_Flash, SkillType_Rainbow, SkillType_Rocket});
}

void SkillsModule::setSkillsFired(SkillType kind, bool fired) {
    fired ? (void)_fired.insert(kind) : (void)_fired.erase(kind);
    // The counters are reset on either value of `fired`, so clearing the mark of a bomb or rocket
    // resets them too.
    if (kind == SkillType_Bomb || kind == SkillType_Rocket) {
        auto* settings = engine::UserDefault::getInstance();
        settings->setIntegerForKey(kFilledButFailedKey, 0);
        settings->setIntegerForKey(kLastGuideModeKey, 0);
    }
}

void SkillsModule::setSkillsFulled(SkillType kind, bool filled) {
    filled ? (void)_filled.insert(kind) : (void)_filled.erase(kind);
}

void SkillsModule::celanSkillsFulledAndFired() {
    // The kind chosen at the level start is not touched here.
    _fired.clear();
    _filled.clear();
}
