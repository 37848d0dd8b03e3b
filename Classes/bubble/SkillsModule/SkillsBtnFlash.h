#pragma once

#include "bubble/SkillsModule/SkillsBtnBase.h"

/// The flash booster's bottom button. It has no charge: it is paid by a free use or an owned item.
class SkillsBtnFlash : public SkillsBtnBase {
public:
    static constexpr SkillsBtnTraits kTraits{SkillType_Flash,
                                             ItemProp_Flash,
                                             "道具_底部按钮",
                                             false,
                                             20,
                                             ItemProp_None,
                                             1,
                                             "Sound_Item_Rocket_Select",
                                             1,
                                             "skill_tbn_flash_guide"};

    static SkillsBtnFlash* create(SkillsBarUI* bar) { return engine::create<SkillsBtnFlash>(bar); }
    using Node::init;
    bool init(SkillsBarUI* bar) { return initWithTraits(bar, kTraits); }
};
