#pragma once

#include "bubble/elements/transformers/BsElmTransformer_Anim.h"

/// The wrapped fruit, which tears open.
class BsElm10032_Anim : public BsElmTransformer_Anim {
public:
    BsElm10032_Anim() : BsElmTransformer_Anim({"elm_10032", "常态", true, "ef_elm_10032", false, true}) {}
};
