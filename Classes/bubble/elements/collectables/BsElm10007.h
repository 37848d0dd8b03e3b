#pragma once

#include "bubble/elements/collectables/BsElmCollectable.h"

/// The lost star: collected like the chick, with a shorter flight.
class BsElm10007 : public BsElmCollectable {
public:
    BsElm10007()
        : BsElmCollectable({BsEventType::Explode, BsEventType::Drop, BsEventType::Dead, BsEventType::HangGroup}, 2.0f,
                           2.0f) {}
};
