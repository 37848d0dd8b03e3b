#pragma once

#include "bubble/elements/collectables/BsElmCollectable_Anim.h"

/// The chest, which opens and lets its treasure fly to the task icon.
class BsElm10001_Anim : public BsElmCollectable_Anim {
public:
    BsElm10001_Anim() : BsElmCollectable_Anim("elm_10001", "解救_展示") {}
};
