#pragma once

#include "bubble/board/BsElmBase.h"

/// Tar. It creeps like slime in rounds where nothing fell, and takes a blast or a match in its bubble's place.
class BsElm20002 : public BsElmBase {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _spread(int cell, BsEventReturn& answer) const;
};
