#pragma once

#include "bubble/elements/transformers/BsElmTransformer_Anim.h"

/// The clear bubble, swirling while it waits for a colour.
class BsElm10006_Anim : public BsElmTransformer_Anim {
public:
    BsElm10006_Anim() : BsElmTransformer_Anim({"elm_10006", "常态循环", false, "ef_elm_9", false, true}) {}
};
