#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "skeleton/SkeletonData.h"

namespace skeleton {

/// Reads skeletons written as JSON: the content of a ".skel" file (SkeletonBinary.h) with names in place of indices.
/// A text that is no JSON object, misses a list, names a bone, slot or event that is not there, or fails the checks of
/// the binary reader gives no data and one log line.
///
///   {"name": S, "bones": [{"name", "parent" (absent for the root), "x", "y", "rotation", "scaleX", "scaleY",
///    "length"}], "slots": [{"name", "bone", "color" [r, g, b, a] (0 to 255), "attachment"}],
///    "skins": [{"name", "attachments": [{"slot", "name", "path", "x", "y", "rotation", "scaleX", "scaleY",
///    "width", "height", "color"}]}], "events": [{"name", "int", "float", "string", "audio"}],
///    "animations": [{"name", "duration", "bones": [{"bone", "property" ("rotate", "translate" or "scale"),
///    "keys": [{"time", "a", "b", "stepped"}]}], "attachments": [{"slot", "keys": [{"time", "attachment"}]}],
///    "colors": [{"slot", "keys": [{"time", "color", "stepped"}]}], "drawOrder": [{"time", "order": [slot...]}],
///    "events": [{"time", "event", "int", "float", "string"}]}]}
///
/// Numbers left out are 0, scales 1, colours white, strings empty; the four top-level lists and "animations" must be
/// there.
class SkeletonJson {
public:
    static std::unique_ptr<SkeletonData> read(std::string_view text, const std::string& origin, float scale = 1);
    /// Through the engine's search paths.
    static std::unique_ptr<SkeletonData> readFile(const std::string& path, float scale = 1);
};

}  // namespace skeleton
