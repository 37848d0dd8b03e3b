#pragma once

#include "bubble/SkillsModule/SkillsBtnBase.h"

/// The rocket's bottom button. It charges by one step for every round in a row with a combo; a round without one
/// empties a charge that is not yet full. A full charge is offered first.
class SkillsBtnRocket : public SkillsBtnBase {
public:
    static SkillsBtnRocket* create(SkillsBarUI* bar) { return engine::create<SkillsBtnRocket>(bar); }
    using Node::init;
    bool init(SkillsBarUI* bar);

    engine::Vec2 getColorTagWorldPos() override;
    void onComboEvent(float comboValue, const std::unordered_map<int, float>& values) override;
    void onSkillsEnd() override;
    bool isValidCollectDropBubble() override { return _energy < _traits.energyMaximum; }
    void setColorTag(int colour);
    void alterEnergy(int count);

private:
    bool _chargedFirst() const override { return true; }
    void _step();
};
