#pragma once

#include <span>

#include "engine/core/Math.h"

namespace engine {

/// Widens a line into a triangle strip: point i gives `strip[2i]` on its left and `strip[2i + 1]` on its right,
/// `stroke` apart. Only points from `first` on are written, so a growing line can be extended. Needs two points or
/// more.
void lineToStrip(std::span<const Vec2> points, float stroke, std::span<Vec2> strip, size_t first = 0);

}  // namespace engine
