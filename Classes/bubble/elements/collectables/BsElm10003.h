#pragma once

#include "bubble/elements/collectables/BsElmCollectable.h"

/// The rescued chick. Its bubble's group left with only things that hang, an explosion or a fall frees it.
class BsElm10003 : public BsElmCollectable {
public:
    BsElm10003()
        : BsElmCollectable({BsEventType::Explode, BsEventType::Drop, BsEventType::Dead, BsEventType::HangGroup}, 2.5f,
                           2.5f) {}
};
