#pragma once

#include "bubble/board/BsElmBase.h"

/// Iron chains: each layer takes one explosion or match in the bubble's place. A booster's blast breaks them all and
/// goes on.
class BsElm00054 : public BsElmBase {
public:
    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _hit(const BsValueMap& options, BsEventReturn& answer);

    int _layers = 1;
};
