#pragma once

#include "engine/actions/ActionEase.h"
#include "engine/actions/EaseBezierByTime.h"

namespace sandove {

inline float jumpToEnd(float t) {
    return t < 0 ? 0 : 1;
}

/// Holds its inner action at the end from the first step on.
using VUZEaseInstant = engine::CurveEase<jumpToEnd>;
using EaseBezierByTimeAction = engine::EaseBezierByTime;

}  // namespace sandove
