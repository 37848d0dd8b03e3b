#pragma once

#include "bubble/elements/transformers/BsElmTransformer.h"

/// The sour bubble. A group bursting beside it leaves a plain bubble of that colour which carries a piece worth three
/// moves less.
class BsElm10018 : public BsElmTransformer {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;
};
