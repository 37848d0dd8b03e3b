#pragma once

#include "bubble/elements/bombs/BsElmBomb.h"

/// The cluster bomb lets three butterflies loose.
class BsElm00037 : public BsElmBomb {
private:
    void goOff(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) override;
};
