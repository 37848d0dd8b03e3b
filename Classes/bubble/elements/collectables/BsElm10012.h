#pragma once

#include "bubble/elements/collectables/BsElmCollectable.h"

/// The gem: collected when an explosion reaches it, or when it dies or falls.
class BsElm10012 : public BsElmCollectable {
public:
    BsElm10012() : BsElmCollectable({BsEventType::Explode, BsEventType::Drop, BsEventType::Dead}, 2.0f, 2.0f) {}
};
