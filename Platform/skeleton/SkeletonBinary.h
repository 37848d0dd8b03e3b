#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "skeleton/SkeletonData.h"

namespace skeleton {

/// Reads our ".skel" files (as the content compiler writes them). A file that is short, carries another magic or
/// version, or names a bone, slot, event or key out of order or out of range gives no data and one log line.
///
/// Layout, little-endian; a string is a u16 byte count and its bytes, a count is a u32:
///   "BSKL", u32 version 1, string name
///   bones:   count, {string name, i32 parent (-1 for the root), f32 x y rotation scaleX scaleY length}
///   slots:   count, {string name, u32 bone, u8 r g b a, string setup attachment}
///   skins:   count, {string name, count, {u32 slot, string name, string path, f32 x y rotation scaleX scaleY
///            width height, u8 r g b a}}
///   events:  count, {string name, i32 int, f32 float, string string, string audio path}
///   animations: count, {string name, f32 duration,
///            bone timelines: count, {u32 bone, u8 property, count, {f32 time a b, u8 curve}}
///            attachment timelines: count, {u32 slot, count, {f32 time, string attachment}}
///            colour timelines: count, {u32 slot, count, {f32 time, u8 r g b a, u8 curve}}
///            draw order: count, {f32 time, count (0 or the slot count), u32 slot...}
///            events: count, {f32 time, u32 event, i32 int, f32 float, string string}}
class SkeletonBinary {
public:
    static constexpr std::string_view kMagic = "BSKL";
    static constexpr uint32_t kVersion = 1;

    /// `origin` names the bytes in the log line. `scale` multiplies every length: positions, sizes and moves.
    static std::unique_ptr<SkeletonData> read(std::string_view bytes, const std::string& origin, float scale = 1);
    /// Through the engine's search paths.
    static std::unique_ptr<SkeletonData> readFile(const std::string& path, float scale = 1);

    /// What the last read on this thread found wrong; empty after a success.
    static const std::string& lastError();
};

}  // namespace skeleton
