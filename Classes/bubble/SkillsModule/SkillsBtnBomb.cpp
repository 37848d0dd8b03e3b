/*
 * Charges the bomb button one step at a time from notices of dropped bubbles, and grants the
 * charged item when the gauge fills; the base class handles taps and payment.
 */
#include "bubble/SkillsModule/SkillsBtnBomb.h"

#include "bubble/SkillsModule/SkillsBtnIcon.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble/data/ItemModule.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/shooter/MShooterUI.h"

namespace {

constexpr int kMaximum = 20;
/// When the energy comes from bubbles of two chosen colours.
constexpr int kColourMaximum = 15;

}  // namespace

bool SkillsBtnBomb::init(SkillsBarUI* bar) {
    // The goal is fixed when the button is created: 15 steps if energy comes from specific
    // colours, otherwise 20.
    const bool byColour = AbTestMgr::getInstance()->isEnergyFromSpecifcColor();
    return initWithTraits(bar,
                          {SkillType_Bomb, ItemProp_Bomb, "道具_底部按钮", true, byColour ? kColourMaximum : kMaximum,
                           ItemProp_BombEnergyFull, 2, "Sound_Item_Bomb_Select", 0, "skill_tbn_bomb_guide"});
}

engine::Vec2 SkillsBtnBomb::getColorTagWorldPos() {
    return _icon->getColorTagWorldPos();
}

void SkillsBtnBomb::setColorTag(int colour) {
    _icon->setColorTag(colour);
}

bool SkillsBtnBomb::isValidCollectDropBubble() {
    return _freeUses <= 0 && _energy < _traits.energyMaximum;
}

void SkillsBtnBomb::alterEnergy(int count) {
    if (count <= 0 || _freeUses > 0) return;
    // No energy is gained while a booster is armed on the shooter or once the gauge is full. The
    // second test also keeps the grant below to one per charge: step 20 of 20 grants the item, and
    // later notices stop here until _chargedUse resets the energy.
    if (_layer->getShooterUI()->isPropActive() || _energy >= _traits.energyMaximum) return;
    if (_isLocked()) return;
    ++_energy;  // one step, however many fell
    _refreshUI();
    if (_energy >= _traits.energyMaximum) {
        SkillsModule::getInstance()->setSkillsFulled(_traits.kind, true);
        ItemModule::getInstance()->exchangeItems(IAPPlacement_InLevel, ItemProp_BombEnergyFull, +1);
    }
}
