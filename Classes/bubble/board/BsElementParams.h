#pragma once

#include <map>
#include <string>
#include <vector>

#include "bubble/board/BsEvent.h"
#include "bubble/board/BsFlatMap.h"
#include "engine/core/Math.h"

/// The names of the attributes that more than one kind knows.
namespace BsAttr {
inline constexpr char kColor[] = "颜色";       ///< BsBubColor bits
inline constexpr char kMain[] = "主元素";      ///< the element is the bubble's body, not a cover
inline constexpr char kCanHang[] = "可悬空";   ///< at least 1: the bubble needs no hold
inline constexpr char kDirection[] = "方向";   ///< "l", "lt", "lb", "r", "rt" or "rb"
inline constexpr char kSuspended[] = "挂起";   ///< above 0: waits for "suspend_end"
inline constexpr char kShot[] = "作为发射球";  ///< the bubble came from the launcher
inline constexpr char kHitPoints[] = "血量";
inline constexpr char kDye[] = "染色";  ///< the colour that the bubble spreads, as an index from 1
inline constexpr char kGhost[] = "幽灵";
inline constexpr char kCrossable[] = "瞄准线可穿透";  ///< 1: the aim line passes through
}  // namespace BsAttr

/// A named property of an element. Only an enabled one counts for the element's bubble.
struct BsAttribute {
    bool enabled = false;
    BsValue value{};

    BsValue serialize() const;
    void deserialize(const BsValue& source);
};

/// By name. Read on every drop pass and attribute lookup, and changed seldom.
using BsAttributeMap = BsFlatMap<std::string, BsAttribute>;

/// The template that an element is made from.
struct BsElementInitParams {
    int defaultEventPriority = 0;
    int defaultAttributePriority = 0;
    int animLevel = 0;
    /// Axial offsets of the cells it covers. Its own cell counts only through (0, 0).
    std::vector<engine::Vec2> occupiedGrid{};
    BsAttributeMap attributes{};
    BsValueMap initialParams{};
    std::map<BsEventType, int> eventPriorities{};

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};

/// One element to be put on the board.
struct BsElementCreateParams {
    int tid = 0;  ///< the kind
    int instanceId = 0;
    int grid = 0;
    BsElementInitParams initParams{};

    BsValue serialize() const;
    void deserialize(const BsValue& value);
};
