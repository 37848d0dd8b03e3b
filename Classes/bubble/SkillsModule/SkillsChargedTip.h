#pragma once

#include "engine/core/Math.h"

class QCoreLayer;
namespace engine {
class Node;
}

/// The explanation of a charged booster that a tap on a button that is not yet full shows: 50 above the button's
/// flight target, closed by any touch, which goes on to the game, or after 2 s.
namespace SkillsChargedTip {
void show(const char* scene, engine::Node* parent, engine::Vec2 anchorWorldPos);
}
