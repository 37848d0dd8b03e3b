#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "sandove/timeline/VUZSequenceProperty.h"

namespace SandoveInfo {
class SequenceProperty;
class VuzFile;
}  // namespace SandoveInfo

namespace sandove {

/// Null, after a log line that gives `name`, for bytes that are empty or no scene file.
std::shared_ptr<const SandoveInfo::VuzFile> parseSceneFile(std::string_view bytes, std::string_view name);

/// Keeps every scene file that was read, parsed, under its full path. What it hands out lives until it is removed.
class SandoveProtobufCache {
public:
    static SandoveProtobufCache* getInstance();

    /// Reads the file on first use. One that is missing or damaged gives null, and is tried again next time.
    const SandoveInfo::VuzFile* addSandoveInfo(const std::string& name);
    /// `name` is a file name or a full path. Never reads.
    const SandoveInfo::VuzFile* getSandoveInfoForKey(const std::string& name) const;
    void removeSandoveInfoForKey(const std::string& name);
    void removeAllSandoveInfo() {
        _files.clear();
        _tracks.clear();
    }

    /// The tracks read once from a kept file's records, shared by every copy of its scene, which must not change them.
    using SharedTracks = std::unordered_map<const SandoveInfo::SequenceProperty*, engine::RefPtr<VUZSequenceProperty>>;
    /// Null for a file that it doesn't keep. Lives as long as the file.
    SharedTracks* sharedTracksOf(const SandoveInfo::VuzFile* file);

private:
    using Files = std::unordered_map<std::string, std::shared_ptr<const SandoveInfo::VuzFile>>;

    Files::const_iterator find(const std::string& name) const;

    Files _files;
    std::unordered_map<const SandoveInfo::VuzFile*, SharedTracks> _tracks;
};

}  // namespace sandove
