#pragma once

#include <cstdint>

namespace btree {

/// A tree file opened by the file manager.
class File {
public:
    virtual ~File() = default;

    /// Copies up to `length` bytes to `destination`; what it returns is the implementation's.
    virtual uint32_t Read(void* destination, uint32_t length) = 0;
    virtual uint32_t Write(const void* source, uint32_t length) = 0;
    /// `mode` 0 is from the start, 1 from the current position, 2 from the end.
    virtual int64_t Seek(int64_t offset, int mode) = 0;
    virtual uint32_t GetSize() = 0;
    virtual void Flush() {}
    virtual int64_t GetCurrentPosition() { return Seek(0, 0); }
};

/// How the runtime reaches tree files. Constructing one installs it, destroying it removes it; without one no tree
/// file can be read. Main thread only.
class FileManager {
public:
    /// 0 reads, 1 writes.
    enum OpenMode { kRead = 0, kWrite = 1 };

    static FileManager* getInstance() { return _instance; }

    FileManager();
    FileManager(const FileManager&) = delete;
    virtual ~FileManager();

    /// Null when the file cannot be read. The caller hands the file back to FileClose.
    virtual File* FileOpen(const char* path, int mode) = 0;
    virtual void FileClose(File* file) = 0;
    virtual bool FileExists(const char* path) = 0;
    virtual uint32_t FileGetSize(const char* path) = 0;

private:
    static inline FileManager* _instance = nullptr;
};

}  // namespace btree
