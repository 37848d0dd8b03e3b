#include "engine/core/EngineConfig.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/FontMerger.h"
#include "sandove/reader/VUZReader.h"

namespace sandove {

using engine::SpriteFrame;
using engine::SpriteFrameCache;

void VUZReader::setBatchAreaId(const std::string& areaId) {
    if (areaId.empty()) return;
    _areaId = areaId;
    _batchMode = true;
    if (_sheets.empty()) _sheets = mergedSheetsOf(areaId);
}

void VUZReader::setPlist(const SheetSet& sheets, const SheetSet& secondSet) {
    _sheets = sheets;
    _player->setReaderPlist(sheets, secondSet);
}

SpriteFrame* VUZReader::getSpriteFrameByName(const std::string& frameName, const std::string& sheet, bool useFallback) {
    auto* cache = SpriteFrameCache::getInstance();
    SpriteFrame* frame = cache->getSpriteFrameByName(frameName, _sheets);
    // Asked even when the frame was found: a merged area's own copy comes first, and an area that has not been merged
    // yet starts its merge now, while this load still draws from the source sheets.
    if (SpriteFrame* merged = findMergedFrame(_areaId, frameName)) frame = merged;
    if (frame) return frame;

    const bool loadsSheets = !engine::EngineConfig::getIgnoreScenePath();
    if (loadsSheets) frame = findFrameInSheets(frameName, _sheets);
    if (!frame) {
        const std::string image = _rootPath + frameName;
        frame = loadsSheets && !sheet.empty() ? cache->getSpriteFrameByName(frameName, {loadSpriteSheet(sheet)})
                                              : frameOfImage(image, image);
    }
    return frame || !useFallback ? frame : placeholderFor(frameName);
}

std::string VUZReader::loadSpriteSheet(const std::string& sheet) {
    std::string path = _rootPath + sheet;
    if (_loadedSheets.insert(path).second) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path);
    return path;
}

std::string VUZReader::getMergedFont(const std::string& fontFile) const {
    auto* merger = engine::FontMerger::installed();
    if (_areaId.empty() || !merger) return fontFile;
    return merger->findMergedFont(_areaId, fontFile, "").value_or(fontFile);
}

}  // namespace sandove
