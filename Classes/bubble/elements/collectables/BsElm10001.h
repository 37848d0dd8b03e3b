#pragma once

#include "bubble/elements/collectables/BsElmCollectable.h"

/// The treasure chest. A shot that lands beside it bursts and collects it.
class BsElm10001 : public BsElmCollectable {
public:
    BsElm10001() : BsElmCollectable({BsEventType::Explode, BsEventType::Collision, BsEventType::Drop}, 2.0f, 2.0f) {}

protected:
    void processOther(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) override;
};
