#pragma once

#include <cstdint>
#include <string>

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
    /// Whether a dotted version is at least the minimum, part by part as decimal numbers over the parts of
    /// `version`: a part that is no number, or that the minimum lacks, counts as 0. So "9.2" passes "9.2.2".
    static bool compareWithMinVersion(const std::string& version, const std::string& minVersion);
};

}  // namespace ad
