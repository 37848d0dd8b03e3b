#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace engine {

/// Reads a zip archive entry by entry. What is no zip archive has no entries. One reader serves one thread.
class ZipReader {
public:
    struct Entry {
        std::string name;
        uint64_t size = 0;
        uint64_t index = 0;

        bool isFolder() const { return name.ends_with('/'); }
    };
    /// Takes the next bytes of an entry; false stops the read.
    using Sink = std::function<bool(std::string_view)>;

    /// `name` goes through the search paths.
    static ZipReader fromFile(const std::string& name, const std::string& password = {});
    static ZipReader fromBytes(std::string bytes, const std::string& password = {});

    ZipReader(const ZipReader&) = delete;
    ~ZipReader();

    bool isOpen() const { return _archive != nullptr; }
    /// In the archive's order.
    const std::vector<Entry>& entries() const { return _entries; }
    const Entry* find(std::string_view name) const;

    /// These fail on a wrong password or checksum.
    bool stream(const Entry& entry, const Sink& sink);
    std::optional<std::string> read(const Entry& entry);

    /// Writes the entry below the folder, with its parents. A name that would leave the folder is refused, and a failed
    /// write leaves no partial file.
    bool extract(const Entry& entry, const std::filesystem::path& folder);
    /// Stops at the first failure. False also for what is no archive.
    bool extractAll(const std::filesystem::path& folder);

    /// Why the last operation failed, as a line for a log.
    const std::string& error() const { return _error; }

private:
    ZipReader(const std::string& nativePath, std::optional<std::string> bytes, const std::string& password);

    bool _listEntries();
    bool _fail(std::string error);

    std::optional<std::string> _bytes;
    zip* _archive = nullptr;
    std::vector<Entry> _entries;
    std::string _error;
};

}  // namespace engine
