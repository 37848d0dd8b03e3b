#pragma once

#include "bubble/elements/bombs/BsElmRingBomb.h"

/// A ring bomb that explodes the twelve cells two steps away, and spares its neighbours.
class BsElm10008 : public BsElmRingBomb {
public:
    static constexpr int kRing = 2;

    BsElm10008() : BsElmRingBomb(kRing) {}
};
