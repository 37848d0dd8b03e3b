#pragma once

#include "engine/core/Math.h"

class QCoreLayer;
namespace engine {
class Node;
}

/// What the charged boosters share: their explanation tip, and where the marks of their scenes are.
namespace SkillsChargedTip {
/// The tip that a tap on a button that is not yet full shows: 50 above the button's flight target, closed by any
/// touch, which goes on to the game, or after 2 s.
void show(const char* scene, engine::Node* parent, engine::Vec2 anchorWorldPos);
/// The world position of an outlet of the scene, or the origin when it has none.
engine::Vec2 outletWorldPos(const QCoreLayer* scene, const char* outlet);
}  // namespace SkillsChargedTip
