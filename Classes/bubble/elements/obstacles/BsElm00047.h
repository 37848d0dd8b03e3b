#pragma once

#include "bubble/board/BsElmBase.h"

/// The glass dome takes one explosion or match in its bubble's place. A shot that touches it cracks it too.
class BsElm00047 : public BsElmBase {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;
};
