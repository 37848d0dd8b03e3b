#pragma once

#include "bubble/SkillsModule/SkillsBtnBase.h"

/// The bomb's bottom button. It charges by one step for every notice of dropped bubbles; a full charge pays a use.
class SkillsBtnBomb : public SkillsBtnBase {
public:
    static SkillsBtnBomb* create(SkillsBarUI* bar) { return engine::create<SkillsBtnBomb>(bar); }
    using Node::init;
    bool init(SkillsBarUI* bar);

    engine::Vec2 getColorTagWorldPos() override;
    void onBubbleDrop(int count) override { alterEnergy(count); }
    bool isValidCollectDropBubble() override;
    void setColorTag(int colour);
    void alterEnergy(int count);
};
