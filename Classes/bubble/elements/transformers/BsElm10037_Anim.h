#pragma once

#include "bubble/elements/transformers/BsElmTransformer_Anim.h"

/// The surprise box, which pops open.
class BsElm10037_Anim : public BsElmTransformer_Anim {
public:
    BsElm10037_Anim() : BsElmTransformer_Anim({"elm_10037", "常态", false, "ef_elm_10037", false, true}) {}
};
