#pragma once

#include "bubble/elements/transformers/BsElmTransformer.h"

/// The surprise box. A group bursting beside it turns it into one of seven things, drawn at random.
class BsElm10037 : public BsElmTransformer {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _surprise(BsEventReturn& answer) const;
};
