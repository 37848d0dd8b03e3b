/*
 * Turns a tree path and an agent type into a parsed tree that all callers share. `load` looks in
 * the map first; on a miss it builds the file name, reads the whole file and parses it against the
 * type and the base type. Only a tree that parsed goes into the map, so every failure leaves the
 * map as it was.
 */
#include "btree/Workspace.h"

#include <memory>

#include "base/Log.h"
#include "btree/AgentMeta.h"
#include "btree/FileManager.h"
#include "btree/Tree.h"

namespace btree {

namespace {

// Finds the registry's own shared pointer for a raw one by comparing addresses, so that the parser
// gets shared ownership; null when no record matches.
std::shared_ptr<const AgentMeta> shared(const AgentMeta* meta) {
    for (const auto& [id, record] : AgentMeta::GetAgentMetas()) {
        if (record.get() == meta) return record;
    }
    return nullptr;
}

/// The whole file, read in one call of its size; null when the file manager has none.
std::unique_ptr<std::string> readWhole(const std::string& fileName) {
    FileManager* files = FileManager::getInstance();
    File* file = files ? files->FileOpen(fileName.c_str(), FileManager::kRead) : nullptr;
    if (!file) return nullptr;
    auto bytes = std::make_unique<std::string>(file->GetSize(), '\0');
    file->Read(bytes->data(), static_cast<uint32_t>(bytes->size()));
    files->FileClose(file);
    return bytes;
}

}  // namespace

Workspace* Workspace::getInstance() {
    // Never deleted, so it stays usable while other statics are destroyed at exit.
    static auto* workspace = new Workspace;
    return workspace;
}

std::string Workspace::fileNameOf(std::string_view treePath) const {
    // With the folder "data", the path "ai/boss" gives "data/ai/boss.xml"; with an empty folder,
    // "/ai/boss.xml".
    std::string name = _filePath.empty() ? "/" : _filePath;
    if (name.back() != '/') name += '/';
    return name.append(treePath).append(kExtension);
}

std::shared_ptr<const Tree> Workspace::load(std::string_view treePath, const AgentMeta* type) {
    // The folder is not part of the key: after `SetFilePath`, trees already loaded are still
    // returned until `clearTrees`.
    const auto key = std::make_pair(std::string(treePath), type);
    if (const auto found = _trees.find(key); found != _trees.end()) return found->second;

    const std::string fileName = fileNameOf(treePath);
    if (_fileFormat != kXml) {
        base::logError("The tree file '{}' cannot be read in format {}", fileName, _fileFormat);
        return nullptr;
    }
    const std::unique_ptr<std::string> bytes = readWhole(fileName);
    if (!bytes) {
        base::logError("The tree file '{}' is missing", fileName);
        return nullptr;
    }
    Tree::Parsed parsed =
        Tree::parse(*bytes, fileName, shared(type), shared(AgentMeta::find(AgentMeta::kBaseTypeName)));
    if (!parsed.tree) {
        base::logError("The tree file {}", parsed.error);
        return nullptr;
    }
    _trees.emplace(key, parsed.tree);
    return parsed.tree;
}

}  // namespace btree
