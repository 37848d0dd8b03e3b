/*
 * Opens a zip archive through libzip, from a file or from bytes in memory, and lists its entries
 * once, in the constructor. Content is read by `stream` alone, which hands chunks to a sink;
 * `read` and `extract` supply sinks that collect or write them. A reader that failed to open has
 * neither archive nor entries, and its reading methods return failure.
 */
#include "engine/core/ZipReader.h"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <utility>

#include "base/Files.h"
#include "engine/core/FileUtils.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr size_t kChunkSize = 8192;

/// A quoted path, with backslash escapes.
std::string quoted(const fs::path& path) {
    return (std::ostringstream() << path).str();
}

}  // namespace

ZipReader ZipReader::fromFile(const std::string& name, const std::string& password) {
    const FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(name);
    // A packaged file may be enciphered, so it is read whole; a plain one is read in place.
    const bool packaged = path.starts_with(FileUtils::kAssetPrefix);
    // Without bytes, the constructor takes the path for a file on disk.
    return {path, packaged ? files->getContents(path) : std::nullopt, password};
}

ZipReader ZipReader::fromBytes(std::string bytes, const std::string& password) {
    return {"", std::move(bytes), password};
}

ZipReader::ZipReader(const std::string& nativePath, std::optional<std::string> bytes, const std::string& password)
    : _bytes(std::move(bytes)) {
    // libzip would take no bytes at all for an empty archive, but they are what a failed transfer leaves.
    std::error_code ignored;
    // For a missing file `file_size` returns the largest value, not 0, so that case passes on to
    // libzip and gets its message there.
    if (_bytes ? _bytes->empty() : fs::file_size(nativePath, ignored) == 0) {
        _fail("Error opening zip archive: no data");
        return;
    }
    zip_error_t error;
    zip_error_init(&error);
    // The 0 after the size leaves the buffer with `_bytes`, uncopied, so it must neither change
    // nor move while the archive is open. The deleted copy constructor, which rules out moves too,
    // keeps it in place.
    zip_source_t* source = _bytes ? zip_source_buffer_create(_bytes->data(), _bytes->size(), 0, &error)
                                  : zip_source_file_create(nativePath.c_str(), 0, -1, &error);
    if (!source) {
        _fail(fmt::format("Error creating zip source: {}", zip_error_strerror(&error)));
    } else if (!(_archive = zip_open_from_source(source, ZIP_RDONLY, &error))) {
        _fail(fmt::format("Error opening zip archive: {}", zip_error_strerror(&error)));
        // libzip takes over the source only when the opening succeeds; after a failure it still
        // has to be freed here.
        zip_source_free(source);
    } else if (!_listEntries()) {
        // A half-read list would pass for a whole archive, so entries and archive are dropped
        // together. The message is already set.
        _entries.clear();
        zip_discard(std::exchange(_archive, nullptr));
    } else if (!password.empty()) {
        // Nothing is checked here: a wrong password shows only once an encrypted entry is opened
        // or read.
        zip_set_default_password(_archive, password.c_str());
    }
    zip_error_fini(&error);
}

ZipReader::~ZipReader() {
    // Closes without writing anything. This runs before the members are destroyed, so the archive
    // never outlives the bytes it reads from.
    if (_archive) zip_discard(_archive);
}

bool ZipReader::_listEntries() {
    for (zip_int64_t index = 0; index < zip_get_num_entries(_archive, 0); ++index) {
        const char* name = zip_get_name(_archive, index, 0);
        if (!name) return _fail(fmt::format("Error getting entry name: {}", zip_strerror(_archive)));
        zip_stat_t status;
        if (zip_stat_index(_archive, index, 0, &status) != 0) {
            return _fail(fmt::format("Error getting stat for entry: {}", zip_strerror(_archive)));
        }
        _entries.push_back({name, status.size, status.index});
    }
    return true;
}

const ZipReader::Entry* ZipReader::find(std::string_view name) const {
    // Names must match exactly, case included, and the first of several equal ones wins. The
    // pointer leads into `_entries` and lasts as long as the reader.
    const auto found = std::ranges::find(_entries, name, &Entry::name);
    return found == _entries.end() ? nullptr : &*found;
}

bool ZipReader::stream(const Entry& entry, const Sink& sink) {
    if (!_archive) return false;
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(_archive, entry.index, 0),
                                                                  zip_fclose);
    if (!file) return _fail(fmt::format("Error opening zip file: {}", zip_strerror(_archive)));
    for (char chunk[kChunkSize];;) {
        // An entry of 20000 bytes may come as 8192, 8192 and 3616, and then a count of 0. libzip
        // compares the checksum only when the data ends, so a sink gets bytes before they are
        // known to be right, and its caller must drop them on failure.
        const zip_int64_t count = zip_fread(file.get(), chunk, sizeof chunk);
        if (count < 0) return _fail(fmt::format("Error reading zip file: {}", zip_file_strerror(file.get())));
        if (count == 0) return true;
        if (!sink({chunk, static_cast<size_t>(count)})) return _fail("Error storing zip entry: " + entry.name);
    }
}

std::optional<std::string> ZipReader::read(const Entry& entry) {
    std::string bytes;
    // The listed size caps the memory used: for an entry listed with 100 bytes, the chunk that
    // takes the total past 100 ends the read. The test follows the append, so the excess is one
    // chunk at most.
    const bool whole = stream(entry, [&](std::string_view chunk) { return bytes.append(chunk).size() <= entry.size; });
    return whole ? std::optional(std::move(bytes)) : std::nullopt;
}

bool ZipReader::extract(const Entry& entry, const fs::path& folder) {
    if (!base::isContainedPath(entry.name)) return _fail("Zip entry leaves its folder: " + entry.name);
    const fs::path target = folder / entry.name;
    std::error_code error;
    // For "a/b.txt" the parent is "a" below the folder; for "a/b/" it is "a/b", so a folder entry
    // is created whole. For a file an error is not tested here, because opening the output then
    // fails.
    fs::create_directories(target.parent_path(), error);
    if (entry.isFolder()) return !error || _fail("Error creating folder: " + quoted(target));

    // The temporary file lies beside the target, so the rename stays within one file system and
    // replaces an older file in a single step.
    const fs::path temporary = target.string() + ".unzipping";
    std::ofstream file(temporary, std::ios::binary);
    if (!file) return _fail("Error opening output file: " + quoted(target));
    bool written = stream(entry, [&](std::string_view chunk) { return file.write(chunk.data(), chunk.size()).good(); });
    // Closing writes out what is still buffered, so a full disk may show only now. The stream is
    // therefore tested again before the rename.
    file.close();
    if (written && (!file || std::rename(temporary.c_str(), target.c_str()) != 0)) {
        written = _fail("Error writing output file: " + quoted(target));
    }
    if (!written) fs::remove(temporary, error);
    return written;
}

bool ZipReader::extractAll(const fs::path& folder) {
    if (!_archive) return false;
    // An archive with one name that leaves the folder is refused before anything is written.
    for (const Entry& entry : _entries) {
        if (!base::isContainedPath(entry.name)) return _fail("Zip entry leaves its folder: " + entry.name);
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return _fail("Error creating folder: " + quoted(folder));
    // Entries extracted before a failure stay on the disk.
    return std::ranges::all_of(_entries, [&](const Entry& entry) { return extract(entry, folder); });
}

bool ZipReader::_fail(std::string error) {
    // A later success does not clear the message, so it has meaning only after a call that failed.
    _error = std::move(error);
    return false;
}

}  // namespace engine
