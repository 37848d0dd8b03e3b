#pragma once

#include <string>
#include <unordered_set>

namespace engine {
class SpriteFrame;
}

/// The steps that the reader and the timeline player share when they look for a sprite frame.
namespace sandove {

using SheetSet = std::unordered_set<std::string>;

/// Loads the sheets first. Null for no sheets.
engine::SpriteFrame* findFrameInSheets(const std::string& frameName, const SheetSet& sheets);

/// The merged sheets of an area whose merge is current; empty otherwise.
SheetSet mergedSheetsOf(const std::string& areaId);

/// The frame from the area's merged sheets once its merge is current. Before any merge is known, the area's pending
/// merge request is started, and null is answered so that the caller uses the source sheets meanwhile.
engine::SpriteFrame* findMergedFrame(const std::string& areaId, const std::string& frameName);

/// A new frame that covers the whole picture; null when that cannot be loaded.
engine::SpriteFrame* frameOfImage(const std::string& image, const std::string& frameName);

/// Reports the frame as missing and gives the placeholder picture, if there is one.
engine::SpriteFrame* placeholderFor(const std::string& frameName);

}  // namespace sandove
