#pragma once

#include "bubble/SkillsModule/SkillsBtnBase.h"

/// The bottom button of the rainbow item: it arms the rainbow projectile, paid by a free use or an owned item. It has
/// nothing to do with the charged rainbow beside the bar.
class SkillsBtnOldRainbow : public SkillsBtnBase {
public:
    static constexpr SkillsBtnTraits kTraits{SkillType_Rainbow,
                                             ItemProp_Rainbow,
                                             "道具_底部按钮",
                                             false,
                                             20,
                                             ItemProp_None,
                                             3,
                                             "Sound_Item_Fan_Select",
                                             1,
                                             "skill_tbn_orainbow_guide"};

    static SkillsBtnOldRainbow* create(SkillsBarUI* bar) { return engine::create<SkillsBtnOldRainbow>(bar); }
    using Node::init;
    bool init(SkillsBarUI* bar) { return initWithTraits(bar, kTraits); }
};
