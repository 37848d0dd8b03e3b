#pragma once

#include <cstdint>

namespace engine {
class Node;
class Touch;
}  // namespace engine

namespace ad {

/// Small helpers the ad layer shares.
class AdCommonUtils {
public:
    /// Wall-clock milliseconds since the epoch.
    static int64_t millisecondNow();
    /// Whether the touch falls inside the node's own rectangle (its bounding box's size, from its local origin).
    static bool isTouchInNode(const engine::Touch* touch, const engine::Node* node);
};

}  // namespace ad
