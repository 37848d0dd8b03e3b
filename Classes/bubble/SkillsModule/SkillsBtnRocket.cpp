/*
 * Charges the rocket button step by step and books the full charge as an item. `onComboEvent`
 * feeds it per round unless the A/B setting charges by colour, and `alterEnergy` feeds it on
 * direct calls. Both end in `_step`, which checks nothing itself: its callers must first rule out
 * a free use, a locked button and a full charge. `onSkillsEnd` empties the charge for the next
 * cycle.
 */
#include "bubble/SkillsModule/SkillsBtnRocket.h"

#include "bubble/SkillsModule/SkillsBtnIcon.h"
#include "bubble/SkillsModule/SkillsTips.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble/data/ItemModule.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/shooter/MShooterUI.h"

namespace {

constexpr int kMaximum = 6;
constexpr int kColourMaximum = 15;

}  // namespace

bool SkillsBtnRocket::init(SkillsBarUI* bar) {
    const bool byColour = AbTestMgr::getInstance()->isEnergyFromSpecifcColor();
    return initWithTraits(
        bar, {SkillType_Rocket, ItemProp_Rocket, "道具_底部按钮_火箭", true, byColour ? kColourMaximum : kMaximum,
              ItemProp_RocketEnergyFull, 4, "Sound_Item_Rocket_Select", 2, "skill_tbn_rocket_guide"});
}

engine::Vec2 SkillsBtnRocket::getColorTagWorldPos() {
    return _icon->getColorTagWorldPos();
}

void SkillsBtnRocket::setColorTag(int colour) {
    _icon->setColorTag(colour);
}

void SkillsBtnRocket::onComboEvent(float comboValue, const std::unordered_map<int, float>&) {
    if (AbTestMgr::getInstance()->isEnergyFromSpecifcColor() || _freeUses > 0) return;
    if (_isLocked()) return;
    // An active prop makes the round count as one without a combo, so a charge of 3 drops to 0.
    const float value = _layer->getShooterUI()->isPropActive() ? 0 : comboValue;
    if (value <= 0) {
        // A full rocket keeps its charge.
        if (_energy < _traits.energyMaximum && _energy > 0) {
            _energy = 0;
            _refreshUI();
        }
        return;
    }
    if (_energy < _traits.energyMaximum) _step();
}

void SkillsBtnRocket::alterEnergy(int) {
    if (_freeUses > 0 || _isLocked()) return;
    if (_layer->getShooterUI()->isPropActive() || _energy >= _traits.energyMaximum) return;
    _step();
}

void SkillsBtnRocket::_step() {
    const float before = _icon->getProgress();
    ++_energy;
    _refreshUI();
    SkillsTips::getInstance()->addRocketComboTips(_energy);
    // Holds only on the step that fills the icon, so the item is added once per charge. `before`
    // has to be read ahead of `_refreshUI`, or the change could not be seen.
    if (before < 1 && _icon->getProgress() >= 1) {
        SkillsTips::getInstance()->addRocketTips();
        ItemModule::getInstance()->exchangeItems(IAPPlacement_InLevel, ItemProp_RocketEnergyFull, +1);
    }
}

void SkillsBtnRocket::onSkillsEnd() {
    _energy = 0;
    --_freeUses;
    _icon->setProgress(0);
    _showState = kUnlocked;
    _refreshUI();
}
