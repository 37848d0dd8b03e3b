#pragma once

#include <string>
#include <vector>

#include "btree/FileManager.h"

namespace sandove {

/// A tree file read whole into memory.
class EngineTesmorFile : public btree::File {
public:
    /// With null bytes the file is empty.
    EngineTesmorFile(const char* path, uint32_t size, const uint8_t* bytes);

    /// Copies what is left, up to `length`, and returns 1 (0 for no destination or an empty file): the runtime reads a
    /// file in one call of its size and needs no count.
    uint32_t Read(void* destination, uint32_t length) override;
    uint32_t Write(const void*, uint32_t) override { return 0; }
    /// The position never moves.
    int64_t Seek(int64_t, int) override { return 0; }
    uint32_t GetSize() override { return _size; }

    const std::string& getFileName() const { return _fileName; }

private:
    std::string _fileName;
    std::vector<uint8_t> _bytes;
    uint32_t _size = 0;
    uint32_t _position = 0;
};

/// Finds tree files through the engine's search paths and packed assets. The runtime asks for "/" + path; the leading
/// character is dropped before the lookup.
class TesmorFileManager : public btree::FileManager {
public:
    btree::File* FileOpen(const char* path, int mode) override;
    void FileClose(btree::File* file) override;
    bool FileExists(const char* path) override;
    uint32_t FileGetSize(const char* path) override;
};

}  // namespace sandove
