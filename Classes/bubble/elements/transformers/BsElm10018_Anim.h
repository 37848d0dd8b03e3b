#pragma once

#include "bubble/elements/transformers/BsElmTransformer_Anim.h"

/// The sour bubble, which bursts into a bubble and a piece worth three moves less.
class BsElm10018_Anim : public BsElmTransformer_Anim {
public:
    BsElm10018_Anim() : BsElmTransformer_Anim({"elm_10018", "常态", false, "ef_elm_10018", true, false}) {}
};
