/*
 * Parses scene files and keeps the results by full path, along with a table of shared timeline
 * tracks for each kept file. Files and track tables are added and removed together, the tables
 * being keyed by the address of the parsed message. A failed read is reported and not stored.
 */
#include "sandove/reader/SandoveProtobufCache.h"

#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MissingAssets.h"
#include "sandove/format/SandoveInfo.pb.h"

namespace sandove {

std::shared_ptr<const SandoveInfo::VuzFile> parseSceneFile(std::string_view bytes, std::string_view name) {
    auto file = std::make_shared<SandoveInfo::VuzFile>();
    // A file cut off between two fields still parses, so the root, which follows the strings and timelines, must exist.
    if (file->ParseFromArray(bytes.data(), static_cast<int>(bytes.size())) && file->has_root()) return file;
    base::logError("The scene file '{}' is damaged", name);
    return nullptr;
}

SandoveProtobufCache* SandoveProtobufCache::getInstance() {
    static auto* instance = new SandoveProtobufCache;
    return instance;
}

const SandoveInfo::VuzFile* SandoveProtobufCache::addSandoveInfo(const std::string& name) {
    const auto* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(name);
    // An empty path finds nothing here, since only files with a path are stored.
    if (const auto found = _files.find(path); found != _files.end()) return found->second.get();

    if (path.empty()) {
        base::logWarning("There is no scene file '{}'", name);
    } else if (auto file = parseSceneFile(files->getStringFromFile(path), name)) {
        // This creates an empty table, by which sharedTracksOf knows the file as kept. The key
        // stays valid when the pointer is moved on the next line, because the message itself does
        // not move.
        _tracks[file.get()];
        return (_files[path] = std::move(file)).get();
    }
    engine::MissingAssets::report("scene", name);
    return nullptr;
}

const SandoveInfo::VuzFile* SandoveProtobufCache::getSandoveInfoForKey(const std::string& name) const {
    const auto found = find(name);
    return found == _files.end() ? nullptr : found->second.get();
}

void SandoveProtobufCache::removeSandoveInfoForKey(const std::string& name) {
    if (const auto found = find(name); found != _files.end()) {
        // The tracks go first, as their key is read from the entry that the next line destroys.
        _tracks.erase(found->second.get());
        _files.erase(found);
    }
}

SandoveProtobufCache::SharedTracks* SandoveProtobufCache::sharedTracksOf(const SandoveInfo::VuzFile* file) {
    // A file parsed outside this cache, such as one owned by its reader, has no table and gives
    // null.
    const auto found = _tracks.find(file);
    return found == _tracks.end() ? nullptr : &found->second;
}

SandoveProtobufCache::Files::const_iterator SandoveProtobufCache::find(const std::string& name) const {
    const auto found = _files.find(name);
    // The name is tried as a key first, so a full path is found without asking the file system.
    // Otherwise it is resolved to one.
    return found != _files.end() ? found : _files.find(engine::FileUtils::getInstance()->fullPathForFilename(name));
}

}  // namespace sandove
