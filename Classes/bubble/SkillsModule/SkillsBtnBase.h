#pragma once

#include <functional>

#include "bubble/SkillsModule/SkillsBarUI.h"
#include "bubble/SkillsModule/SkillsBtnInterface.h"
#include "bubble/data/ItemProp.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Node.h"

class BsGameLayer;
class SkillsBtnIcon;
class SkillsCommon_Guide;

/// What tells the four bottom buttons apart.
struct SkillsBtnTraits {
    SkillType kind;
    ItemProp item;
    const char* iconScene;
    bool colourTag;        ///< shown when the energy comes from specific colours
    int energyMaximum;     ///< the bar's gauge reads energy ÷ this
    ItemProp chargedItem;  ///< granted when full, charged for a charged use; none where there is no charge
    int projectile;        ///< armed on the shooter
    const char* selectSound;
    int arrowKind;  ///< of the unlock tip
    const char* guideKey;
};

/// A bottom booster button: a tap starts its booster, paid by a free use, a full charge or an owned item, and opens
/// the buy-booster popup when there is none. The bar settles the payment when the shot has played out.
class SkillsBtnBase : public engine::Node, public SkillsBtnInterface {
public:
    enum ShowState { kUnlimited = 0, kUnlocked = 1, kFull = 2, kLocked = 3, kFreeWaiting = 4 };

    void onEnter() override;
    void onExit() override;

    engine::Vec2 getAnchorCenterWorldPos() override;
    void onSkillsEnd() override;
    void useSkillsForce(SkillsTag tag) override;
    /// The first-use tutorial, which grants one free use, in the level where the booster unlocks.
    void showGuide(std::function<void()> done);

    SkillsBtnIcon* getIcon() const { return _icon; }
    int getShowState() const { return _showState; }
    int getEnergy() const { return _energy; }
    int getFreeUses() const { return _freeUses; }
    SkillsCommon_Guide* getGuide() const { return _guide; }
    const SkillsBtnTraits& traits() const { return _traits; }
    /// The icon's click action.
    void _onClickIcon();

protected:
    bool initWithTraits(SkillsBarUI* bar, const SkillsBtnTraits& traits);

    void _refreshUI();
    /// False while another booster is active: a second one waits until the first has ended or was cancelled.
    bool _setShootBubble(const SkillsStartData& data);
    void _chargedUse();
    bool _isLocked() const;
    /// Whether a charge is offered before the other ways of paying, and before the lock tip.
    virtual bool _chargedFirst() const { return false; }

    SkillsBtnIcon* _icon = nullptr;
    BsGameLayer* _layer = nullptr;
    SkillsBtnTraits _traits{};
    int _showState = kUnlocked;
    SkillsBarUI* _bar = nullptr;
    engine::ListenerId _itemListener{};
    SkillsCommon_Guide* _guide = nullptr;
    int _energy = 0;
    int _freeUses = 0;
    int _difficulty = 0;
};
