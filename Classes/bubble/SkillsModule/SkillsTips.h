#pragma once

#include <deque>

#include "bubble/SkillsModule/SkillsModule.h"
#include "engine/core/Ref.h"

class QCoreLayer;

/// The short floating texts of the charged bottom boosters: a full text with a sound when the bomb or the rocket has
/// filled, and a combo counter while the rocket fills. The tips sit on the running scene and remove themselves.
class SkillsTips {
public:
    static constexpr char kBombSeenKey[] = "UserData_SkillTips_Bomb";
    static constexpr char kRocketSeenKey[] = "UserData_SkillTips_Rocket";

    static SkillsTips* getInstance();
    bool init();

    bool isCanShow() const { return true; }
    void addFullSound();
    void addBombTips();
    void addRocketTips();
    void addRocketComboTips(int count);
    void addUseSkillTips(const SkillType&) {}
    void removeUseSkillTips(const SkillType&) {}
    void resetTips(const SkillType& kind);
    void onSkillClick(const SkillType& kind, const SkillsTag&) { resetTips(kind); }
    void reset();

    /// Shown combo tips, oldest first. Tips that left with their scene are passed over.
    size_t comboTipCount() const;

private:
    SkillsTips();
    void _addFullTips(bool heldBack, const char* scene);

    bool _bombHeldBack = false;
    bool _rocketHeldBack = false;
    bool _bombSeen = false;
    bool _rocketSeen = false;
    void _dropGone();

    /// Weak, as a tip may leave with its level before its own timer removes it.
    std::deque<engine::WeakRef<QCoreLayer>> _comboTips;
};
