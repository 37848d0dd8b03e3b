#pragma once

namespace engine {
class Node;
}

namespace elements {

/// Gives a flying node a glowing ribbon that fades after that many seconds.
void addTrail(engine::Node* flyer, float seconds);

}  // namespace elements
