#pragma once

#include "bubble/elements/tough/BsElmTough.h"

/// The boulder over three or seven cells. It breaks at the second shot that lands against it, or at an explosion.
class BsElm10030 : public BsElmTough {
public:
    static constexpr int kHitPoints = 2;

    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    int _hitPoints = kHitPoints;
};
