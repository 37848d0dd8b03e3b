#pragma once

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

/// The moves of one coin of a burst scene. Its first child is the scene that spins.
namespace CoinFlight {

/// Null for a coin without that scene.
QCoreLayer* spinner(const engine::Node* coin);
/// Grows and fades in from nothing.
void popIn(engine::Node* coin);
/// Waits, flies to `target` in the time that the way from `start` takes at `speed` points a second, hides, sounds and
/// calls back. The points are world points.
void fly(engine::Node* coin, float wait, engine::Vec2 start, engine::Vec2 target, float speed,
         std::function<void()> onArrival);

}  // namespace CoinFlight
