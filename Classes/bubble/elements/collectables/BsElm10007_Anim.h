#pragma once

#include "bubble/elements/collectables/BsElmCollectable_Anim.h"

/// The star, which spins loose and flies to the task icon.
class BsElm10007_Anim : public BsElmCollectable_Anim {
public:
    BsElm10007_Anim() : BsElmCollectable_Anim("elm_10007", "收集_飞") {}
};
