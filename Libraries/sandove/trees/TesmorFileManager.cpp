/*
 * Serves the tree runtime's file requests from the engine's file system. Opening loads the whole
 * content into a memory object, reading advances through that copy, and the object belongs to the
 * caller until FileClose deletes it.
 */
#include "sandove/trees/TesmorFileManager.h"

#include <algorithm>
#include <cstring>

#include "engine/core/FileUtils.h"

namespace sandove {

EngineTesmorFile::EngineTesmorFile(const char* path, uint32_t size, const uint8_t* bytes) : _fileName(path) {
    // The size stays 0 whatever was passed, so Read returns 0.
    if (!bytes) return;
    _bytes.assign(bytes, bytes + size);
    _size = size;
}

uint32_t EngineTesmorFile::Read(void* destination, uint32_t length) {
    if (!destination || _size == 0) return 0;
    // The position never exceeds the size, so the unsigned subtraction cannot wrap. With 8 of 10
    // bytes read, a request for 5 copies 2.
    const uint32_t count = std::min(length, _size - _position);
    if (count > 0) std::memcpy(destination, _bytes.data() + _position, count);
    _position += count;
    return 1;
}

btree::File* TesmorFileManager::FileOpen(const char* path, int) {
    if (!path) return nullptr;
    // The runtime puts "/" in front of every tree path.
    const std::string name = *path ? std::string(path + 1) : std::string();
    // The engine resolves the name through its search paths, and reads packed assets as well as files.
    const std::optional<std::string> bytes = engine::FileUtils::getInstance()->getContents(name);
    if (!bytes) return nullptr;
    return new EngineTesmorFile(path, static_cast<uint32_t>(bytes->size()),
                                reinterpret_cast<const uint8_t*>(bytes->data()));
}

void TesmorFileManager::FileClose(btree::File* file) {
    delete file;
}

bool TesmorFileManager::FileExists(const char* path) {
    return path && engine::FileUtils::getInstance()->isFileExist(path);
}

uint32_t TesmorFileManager::FileGetSize(const char* path) {
    if (!path) return 0;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    return static_cast<uint32_t>(files->getFileSize(files->fullPathForFilename(path)));
}

}  // namespace sandove
