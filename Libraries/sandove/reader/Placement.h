#pragma once

#include <cstdint>

#include "engine/core/Math.h"

/// Turns the positions and sizes of scene files, which may depend on their container, into points.
namespace sandove {

enum class PositionReferenceCorner : int32_t { BottomLeft, TopLeft, TopRight, BottomRight };
enum class PositionUnit : int32_t { Points, Scaled, Percent };
/// An inset is what is left of the container's dimension after taking the stored amount away.
enum class SizeUnit : int32_t { Points, Scaled, Percent, InsetPoints, InsetScaled };
/// A corner and a unit in one number.
enum class PositionType : int32_t { BottomLeft, TopLeft, TopRight, BottomRight, Percent, MultiplyResolution };

/// `scale` applies to the scaled units only. An unknown unit gives 0.
engine::Vec2 getAbsolutePosition(float scale, engine::Vec2 stored, PositionReferenceCorner corner, PositionUnit xUnit,
                                 PositionUnit yUnit, engine::Size container);
engine::Size getAbsoluteSize(float scale, engine::Size stored, SizeUnit widthUnit, SizeUnit heightUnit,
                             engine::Size container);

/// Percentages are cut to whole points. An unknown type gives the origin.
engine::Vec2 getAbsolutePosition(engine::Vec2 stored, PositionType type, engine::Size container);

}  // namespace sandove
