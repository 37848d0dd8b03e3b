#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace SandoveInfo {
class VuzFile;
}

/// The scene files that the loading screen has read ahead, parsed, under the names that it gave them.
class QCoreLayerCache {
public:
    static QCoreLayerCache* getInstance();

    /// Replaces what the name had; damaged bytes leave it with nothing. No bytes change nothing.
    void cache(const std::string& name, std::string_view bytes);
    /// Null when there is none. It lives until the name is cached again.
    const SandoveInfo::VuzFile* getSandoveInfo(const std::string& name) const;

private:
    std::unordered_map<std::string, std::shared_ptr<const SandoveInfo::VuzFile>> _files;
};
