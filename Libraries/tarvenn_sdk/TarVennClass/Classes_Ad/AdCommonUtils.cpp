#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommonUtils.h"

#include "base/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"

namespace ad {

int64_t AdCommonUtils::millisecondNow() { return base::WallClock::nowMs(); }

bool AdCommonUtils::isTouchInNode(const engine::Touch* touch, const engine::Node* node) {
    if (!touch || !node) return false;
    const engine::Vec2 local = node->convertToNodeSpace(touch->getLocation());
    const engine::Size size = node->getBoundingBox().size;
    return engine::Rect(0, 0, size.width, size.height).contains(local);
}

bool AdCommonUtils::compareWithMinVersion(const std::string& version, const std::string& minVersion) {
    const std::vector<std::string> parts = split1(version, ".");
    const std::vector<std::string> minimum = split1(minVersion, ".");
    for (size_t i = 0; i < parts.size(); ++i) {
        const int part = string_to_type(parts[i], 0);
        const int least = i < minimum.size() ? string_to_type(minimum[i], 0) : 0;
        if (part != least) return part > least;
    }
    return true;
}

}  // namespace ad
