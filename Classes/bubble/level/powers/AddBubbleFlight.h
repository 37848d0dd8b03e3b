#pragma once

#include <functional>

#include "engine/core/Math.h"

/// Shows "+count" in the middle of the running scene, and flies that many balls from there to `launcher`. `onArrival`
/// runs when the last one is in, and so never for a count below 1.
void playAddBubbleFlight(int count, const engine::Vec2& launcher, const std::function<void()>& onArrival);
