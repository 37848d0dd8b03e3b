#pragma once

#include "bubble/elements/tough/BsElmTough.h"

/// The firecracker bubble. Left in a group of only hanging things it blows up its own bubble; a shot or an explosion
/// just removes it.
class BsElm10027 : public BsElmTough {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;
};
