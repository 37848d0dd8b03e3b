#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

/// XML property lists. Safe on any thread.
namespace engine::plist {

/// Nothing when the text is no property list.
std::optional<Value> parse(std::string_view xml);

/// Reads through the search paths. A missing file gives a null value; a damaged one also logs its name.
Value load(const std::string& name);

/// Null members are left out.
std::string write(const Value& root);

/// The "{x,y}" and "{{x,y},{width,height}}" texts of sprite sheets. Any other text reads as zero.
Vec2 parsePoint(std::string_view text);
Size parseSize(std::string_view text);
Rect parseRect(std::string_view text);

}  // namespace engine::plist
