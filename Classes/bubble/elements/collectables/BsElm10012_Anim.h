#pragma once

#include "bubble/elements/collectables/BsElmCollectable_Anim.h"

/// The gem, which flashes and flies to the task icon.
class BsElm10012_Anim : public BsElmCollectable_Anim {
public:
    BsElm10012_Anim() : BsElmCollectable_Anim("elm_10012", "收集_飞") {}
};
