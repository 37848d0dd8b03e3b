#pragma once

#include "engine/core/Math.h"

/// A view that turns while the player aims at a cell beside it, as those of kinds 10 and 33 do. Deriving from this is
/// all that it takes to be told.
class BsAimFollower {
public:
    virtual void handleAim(const engine::Vec2& landingGrid) = 0;
    virtual void resetDirection() = 0;

protected:
    ~BsAimFollower() = default;
};
