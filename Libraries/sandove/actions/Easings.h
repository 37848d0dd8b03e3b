#pragma once

#include "engine/actions/ActionEase.h"
#include "engine/actions/EaseBezierByTime.h"
#include "engine/actions/Easing.h"

namespace sandove {

inline float jumpToEnd(float t) {
    return t < 0 ? 0 : 1;
}

/// Holds its inner action at the end from the first step on.
using VUZEaseInstant = engine::CurveEase<jumpToEnd>;
using EaseBezierByTimeAction = engine::EaseBezierByTime;
/// The curve parameter for a time, and the eased progress, of the editors' cubic timing curves.
using engine::easing::bezierByTime;
using engine::easing::cardano;

}  // namespace sandove
