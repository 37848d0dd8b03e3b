/*
 * Reads sprite sheets into frames and finds those frames by name, alias or atlas tag. The first
 * frame of a name goes into `_frames`; one from a sheet whose name is already taken goes into the
 * table of its tag in `_framesByAtlas`. Entries remember their sheet, so removing a frame also
 * makes its sheet count as not loaded, and the next request reads it again. Plain lookups see only
 * `_frames`, while the lookup with a set of tags can reach both.
 */
#include "engine/render/SpriteFrameCache.h"

#include "base/Files.h"
#include "base/Log.h"
#include "engine/core/EngineConfig.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MissingAssets.h"
#include "engine/core/Plist.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

/// The keys of a frame entry. Sheets of format 3 use the first set, those of formats 1 and 2 the second.
struct FrameKeys {
    const char *rect, *rotated, *offset, *sourceSize;
};
constexpr FrameKeys kCurrentKeys{"textureRect", "textureRotated", "spriteOffset", "spriteSourceSize"};
constexpr FrameKeys kOlderKeys{"frame", "rotated", "offset", "sourceSize"};

SpriteFrame* readFrame(const Value& entry, const Value& metadata, Texture* texture) {
    // The format is judged for each entry by the presence of "textureRect", not by a version in
    // the metadata.
    const FrameKeys& keys = entry[kCurrentKeys.rect].isNull() ? kOlderKeys : kCurrentKeys;
    const Rect rect = plist::parseRect(entry[keys.rect].asString());
    const Value& sourceSize = entry[keys.sourceSize];
    // An entry's own ratio wins over the one of the whole sheet.
    const Value& ratio = entry["scaleRatio"].isNull() ? metadata["scaleRatio"] : entry["scaleRatio"];
    return SpriteFrame::createWithTexture(
        texture, rect, entry[keys.rotated].asBool(), plist::parsePoint(entry[keys.offset].asString()),
        sourceSize.isNull() ? rect.size : plist::parseSize(sourceSize.asString()), ratio.asFloat());
}

/// The picture that a sheet names, which lies beside it; or else the sheet's own name with ".png".
std::string texturePathOf(const std::string& file, const Value& metadata) {
    const std::string named = metadata["textureFileName"].asString();
    if (named.empty()) return std::string(base::withoutExtension(file)) + ".png";
    // "ui/a.plist" with "b.png" gives "ui/b.png". With no slash, rfind gives npos, and adding 1
    // wraps to 0, so the name stands alone.
    return file.substr(0, file.rfind('/') + 1) + named;
}

// The full path lets different spellings of one file share a key; a file that cannot be found is
// keyed by the name as given.
std::string sheetKeyOf(const std::string& file) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(file);
    return fullPath.empty() ? file : fullPath;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Never deleted, so it can still be used while static objects are being destroyed.
    static auto* cache = new SpriteFrameCache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& file) {
    if (isSpriteFramesWithFileLoaded(file)) return true;
    const Value sheet = plist::load(file);
    if (sheet.isNull()) return false;

    Texture* texture = TextureCache::getInstance()->addImage(texturePathOf(file, sheet["metadata"]));
    if (!texture) {
        base::logError("The sheet {} has no picture", file);
        return false;
    }
    addSpriteFramesWithDictionary(sheet.asMap(), texture, file);
    return true;
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture* texture,
                                                     const std::string& file) {
    const Value& metadata = lookup(dictionary, "metadata");
    const std::string tag = metadata["plist"].asString();
    const std::string sheet = file.empty() ? file : sheetKeyOf(file);
    // Entries share a pointer to the name in `_sheetNames`, so its strings must keep their address
    // while entries refer to them. Frames added without a file get null.
    const std::string* sheetName = sheet.empty() ? nullptr : &*_sheetNames.insert(sheet).first;
    for (const auto& [name, entry] : lookup(dictionary, "frames").asMap()) {
        // If sheets tagged "A" and "B" both hold "ok.png" and "A" is added first, its frame stays
        // in `_frames` and that of "B" goes to `_framesByAtlas["B"]`.
        SpriteFrame* frame = readFrame(entry, metadata, texture);
        frame->setName(name);
        frame->setPlist(tag);
        for (const Value& alias : entry["aliases"].asVector()) _aliases[alias.asString()] = name;
        (_frames.contains(name) ? _framesByAtlas[tag] : _frames).assign(name, {frame, sheetName});
    }
    if (sheetName) _loadedSheets.insert(*sheetName);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    if (frame->getName().empty()) frame->setName(name);
    // With no sheet in the entry, erasing this frame later marks no sheet as unloaded. A frame
    // that has a name of its own keeps it, even when it is filed under another.
    _frames.assign(name, {frame});
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& file) const {
    // The plain name is tried too, because a sheet whose path could not be resolved when it was
    // added is stored under it.
    return _loadedSheets.contains(sheetKeyOf(file)) || _loadedSheets.contains(file);
}

SpriteFrame* SpriteFrameCache::findIn(const Table& table, const std::string& name) const {
    const Entry* found = table.find(name);
    if (!found) {
        // A real name wins over an alias, and an alias is followed for one step only.
        if (const auto alias = _aliases.find(name); alias != _aliases.end()) found = table.find(alias->second);
    }
    return found ? found->frame.get() : nullptr;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    return findIn(_frames, name);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame && !name.empty()) MissingAssets::report("frame", name);
    return frame;
}

// Prefers a frame whose tag is in `atlases`, and unlike the lookup by name alone it reports
// nothing when it fails.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name, const NameSet& atlases) const {
    SpriteFrame* ordinary = findSpriteFrame(name);
    if (ordinary && atlases.contains(ordinary->getPlist())) return ordinary;

    bool anyIndexed = false;
    for (const std::string& tag : atlases) {
        const auto atlas = _framesByAtlas.find(tag);
        if (atlas == _framesByAtlas.end()) continue;
        anyIndexed = true;
        SpriteFrame* frame = findIn(atlas->second, name);
        if (frame && frame->getPlist() == tag) return frame;
    }
    // A tag has a table only if one of its names was already taken. If no given tag has one, the
    // ordinary frame is returned although its tag is not among them; if some tag has one, the
    // result is null.
    return anyIndexed ? nullptr : ordinary;
}

SpriteFrame* SpriteFrameCache::getOrLoadSpriteFrame(const std::string& name) {
    // Uses findSpriteFrame, which does not report, since a miss is expected before loading. If
    // loading fails, addSpriteFrame ignores the null frame and the final lookup reports the name
    // once.
    if (EngineConfig::getAutoAddSingleImage2Cache() && !name.empty() && !findSpriteFrame(name)) {
        addSpriteFrame(SpriteFrame::createWithTexture(TextureCache::getInstance()->addImage(name)), name);
    }
    return getSpriteFrameByName(name);
}

void SpriteFrameCache::forgetSheetOf(const Entry& entry) {
    // The string in `_sheetNames` stays, because other entries of the sheet may still point to it.
    if (entry.sheet) _loadedSheets.erase(*entry.sheet);
}

void SpriteFrameCache::erase(const std::string& name) {
    if (const Entry* entry = _frames.find(name)) {
        // Must come first, since `entry` points into the table and is gone after the erase.
        forgetSheetOf(*entry);
        _frames.erase(name);
    }
}

void SpriteFrameCache::removeAtlas(const std::string& tag) {
    // Taking the table out of the map keeps its entries alive until their sheets have been
    // forgotten. Frames of this tag in `_frames` are left to the caller.
    const auto atlas = _framesByAtlas.extract(tag);
    if (!atlas) return;
    atlas.mapped().forEach([&](std::string_view, const Entry& entry) { forgetSheetOf(entry); });
}

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _framesByAtlas.clear();
    _aliases.clear();
    _loadedSheets.clear();
    // Goes after the tables, whose entries point to these names.
    _sheetNames.clear();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    if (_frames.contains(name)) return erase(name);
    // Removes the alias together with the frame that it stands for.
    if (const auto alias = _aliases.extract(name)) erase(alias.mapped());
}

void SpriteFrameCache::removeSpriteFramesFromDictionary(const ValueMap& dictionary, const std::string& tag) {
    removeAtlas(tag);
    for (const auto& listed : lookup(dictionary, "frames").asMap()) {
        const Entry* entry = _frames.find(listed.first);
        // With a tag, a frame of the same name from another atlas stays; an empty tag matches any
        // frame.
        if (entry && (tag.empty() || entry->frame->getPlist() == tag)) erase(listed.first);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFileContent(const std::string& content, const std::string& tag) {
    // Content that cannot be parsed removes nothing.
    if (const auto sheet = plist::parse(content)) removeSpriteFramesFromDictionary(sheet->asMap(), tag);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& file, bool useTag) {
    const Value sheet = plist::load(file);
    if (!sheet.isNull()) removeSpriteFramesFromDictionary(sheet.asMap(), useTag ? file : std::string());
}

void SpriteFrameCache::removeSpriteFramesFromVec(const std::vector<std::string>& names, const std::string& tag) {
    removeAtlas(tag);
    // Here the listed names go whatever their tag, unlike in removeSpriteFramesFromDictionary.
    for (const std::string& name : names) erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromSet(const NameSet& names, const std::string& tag) {
    removeSpriteFramesFromVec({names.begin(), names.end()}, tag);
}

}  // namespace engine
