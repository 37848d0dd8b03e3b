#pragma once

#include "bubble/elements/collectables/BsElmCollectable.h"

/// The big treasure over three or seven cells. A shot, an explosion or a fall collects it.
class BsElm10025 : public BsElmCollectable {
public:
    BsElm10025() : BsElmCollectable({BsEventType::Explode, BsEventType::Collision, BsEventType::Drop}, 2.0f, 2.0f) {}

    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;

protected:
    void processOther(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) override;
    bool movesWithItsBubble() const override { return false; }
};
