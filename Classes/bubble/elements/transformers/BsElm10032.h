#pragma once

#include "bubble/elements/transformers/BsElmTransformer.h"

/// The wrapped fruit. A group bursting beside it unwraps a fruit of that colour; an explosion unwraps one of a random
/// colour in a new bubble, which bursts at once.
class BsElm10032 : public BsElmTransformer {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _explode(float time, BsEventReturn& answer) const;
};
