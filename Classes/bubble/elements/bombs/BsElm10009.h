#pragma once

#include "bubble/elements/bombs/BsElmRingBomb.h"

/// A ring bomb that explodes the six neighbours.
class BsElm10009 : public BsElmRingBomb {
public:
    static constexpr int kRing = 1;

    BsElm10009() : BsElmRingBomb(kRing) {}
};
