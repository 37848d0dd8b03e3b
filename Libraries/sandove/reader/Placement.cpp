/*
 * Converts stored coordinates and lengths to points in two steps: the unit is resolved against the
 * container first, then the result is measured from the chosen corner. Sizes need the first step
 * only. The older PositionType overload shares the corner step but resolves units by itself.
 */
#include "sandove/reader/Placement.h"

#include "sandove/reader/VUZReader.h"

namespace sandove {

using engine::Size;
using engine::Vec2;

namespace {

float lengthOf(float stored, SizeUnit unit, float scale, float container) {
    const float points = stored * VUZReader::getResolutionScale();
    switch (unit) {
        case SizeUnit::Points: return points;
        case SizeUnit::Scaled: return points * scale;
        // A percentage is taken of the container, which is in points already, so the resolution
        // scale stays out: 25 of a container 400 wide gives 100. An inset of 20 at a resolution
        // scale of 2 gives 400 - 40 = 360.
        case SizeUnit::Percent: return stored * container / 100;
        case SizeUnit::InsetPoints: return container - points;
        case SizeUnit::InsetScaled: return container - points * scale;
    }
    return 0;
}

/// The units of a position are the first three of a size.
float coordinateOf(float stored, PositionUnit unit, float scale, float container) {
    // The cast relies on both enums numbering Points, Scaled and Percent alike.
    return unit > PositionUnit::Percent ? 0 : lengthOf(stored, static_cast<SizeUnit>(unit), scale, container);
}

Vec2 measuredFrom(PositionReferenceCorner corner, Vec2 point, Size container) {
    using enum PositionReferenceCorner;
    // Only the axes that the corner flips are mirrored. In a container of 400 by 300, the point
    // (10, 20) from TopRight becomes (390, 280), and from TopLeft (10, 280).
    return {corner == TopRight || corner == BottomRight ? container.width - point.x : point.x,
            corner == TopLeft || corner == TopRight ? container.height - point.y : point.y};
}

}  // namespace

Vec2 getAbsolutePosition(float scale, Vec2 stored, PositionReferenceCorner corner, PositionUnit xUnit,
                         PositionUnit yUnit, Size container) {
    const Vec2 point(coordinateOf(stored.x, xUnit, scale, container.width),
                     coordinateOf(stored.y, yUnit, scale, container.height));
    return measuredFrom(corner, point, container);
}

Size getAbsoluteSize(float scale, Size stored, SizeUnit widthUnit, SizeUnit heightUnit, Size container) {
    return {lengthOf(stored.width, widthUnit, scale, container.width),
            lengthOf(stored.height, heightUnit, scale, container.height)};
}

Vec2 getAbsolutePosition(Vec2 stored, PositionType type, Size container) {
    switch (type) {
        case PositionType::BottomLeft:
        case PositionType::TopLeft:
        case PositionType::TopRight:
        case PositionType::BottomRight:
            // The first four types must keep the numbers of the corners for this cast. The stored
            // values are used as points, without the resolution scale.
            return measuredFrom(static_cast<PositionReferenceCorner>(type), stored, container);
        case PositionType::Percent: return glm::trunc(container.toVec2() * stored / 100.0f);
        case PositionType::MultiplyResolution: return stored * VUZReader::getResolutionScale();
    }
    return Vec2(0);
}

}  // namespace sandove
