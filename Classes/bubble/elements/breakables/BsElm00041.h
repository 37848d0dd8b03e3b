#pragma once

#include "bubble/board/BsElmBase.h"

/// The armoured block. Each blast, shot or group that bursts next to it takes a hit point.
class BsElm00041 : public BsElmBase {
public:
    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _takeHit(BsEventReturn& answer);

    int _hitPoints = 1;
    std::set<int> _matchesFelt;
};
