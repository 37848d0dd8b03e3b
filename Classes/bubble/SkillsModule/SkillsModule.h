#pragma once

#include <map>
#include <set>
#include <vector>

#include "bubble/data/ItemProp.h"

/// A booster kind. -1 stands for none.
enum SkillType : int {
    SkillType_None = -1,
    SkillType_Flash = 0,
    SkillType_Bomb = 1,
    SkillType_Rainbow = 2,
    SkillType_Rocket = 3,
    SkillType_PlusThreeBalls = 8,
    SkillType_Dye = 9,
};

/// How one use of a booster is paid.
enum SkillsTag : int {
    SkillsTag_Charged = 1,  ///< the button's energy was full
    SkillsTag_Owned = 2,    ///< one item is spent
    SkillsTag_Free = 4,     ///< a granted use that costs nothing
};

/// The rule of one booster kind.
struct SkillsInfo {
    int itemProp = 0;        ///< its inventory item
    int shopId = 0;          ///< the shop entry offered when none is owned
    int unlockLevel = 0;     ///< the level index from which it may be used
    int unlimitedLevel = 0;  ///< the level index in which its button looks unlimited
};

/// The rules that every booster shares: its item, shop entry and unlock level, and which kinds were filled and fired
/// in the level being played. It has no view.
class SkillsModule {
public:
    static constexpr char kNeedGuideKey[] = "UserData_PropNeedGuide";
    static constexpr char kFilledButFailedKey[] = "UserData_FulledPropButFaildLevelContinueTimes";
    static constexpr char kLastGuideModeKey[] = "UserData_LastLevelGuidePropMode";

    static SkillsModule* getInstance();

    /// -1 when no kind uses the item.
    SkillType itemProp2SkillType(ItemProp item);
    /// 0 for a value that is no kind.
    ItemProp skillsType2itemProp(SkillType kind) const;
    /// A record of zeros for a value that is no kind; the table stays as it is.
    const SkillsInfo& getSkillsInfo(SkillType kind) const;
    /// Against the player's highest unlocked level.
    bool isSkillsUnlock(SkillType kind) const;
    /// -1 for a value that is no kind.
    int getUnlockLevel(SkillType kind) const;
    /// The first kind of the list that unlocks at exactly this level, or -1.
    SkillType whichSkillsInGuide(int level, const std::vector<SkillType>& kinds) const;
    /// Of the boosters that the level's bottom bar holds.
    SkillType anyInGameSkillsGuide(int level) const;

    void setSkillTypeFromLevelStart(SkillType kind) { _levelStartKind = kind; }
    SkillType getSkillTypeFromLevelStart() const { return _levelStartKind; }

    /// The bomb and the rocket also clear the counters of the booster guide.
    void setSkillsFired(SkillType kind, bool fired);
    bool isSkillsFired(SkillType kind) const { return _fired.contains(kind); }
    void setSkillsFulled(SkillType kind, bool filled);
    bool isSkillsFulled(SkillType kind) const { return _filled.contains(kind); }
    /// At the start of a level.
    void celanSkillsFulledAndFired();

private:
    SkillsModule();

    std::map<SkillType, SkillsInfo> _rules;
    std::map<int, SkillType> _kindOfItem;  ///< built at the first reverse lookup
    SkillType _levelStartKind = SkillType_None;
    std::set<SkillType> _fired;
    std::set<SkillType> _filled;
};
