/*
 * Names the storage folders below one root and turns a folder into zip bytes in memory and back.
 * Packing keeps a strict order: an in-memory source, an archive opened over it, the entries, the
 * close that writes them into the source, and only then the read of the source. Failures before
 * the close throw, while the close and the read log and give an empty string. Unpacking goes
 * through the engine's zip reader.
 */
#include "engine_ext/storage/StorageFolders.h"

#include <zip.h>

#include <memory>
#include <new>
#include <stdexcept>

#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/ZipReader.h"

namespace fs = std::filesystem;

namespace Utils {
namespace {

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;
using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// Ties init and fini to the scope, so the text that zip_error_strerror keeps inside the error is
// freed on a throw too.
struct ZipError : zip_error_t {
    ZipError() { zip_error_init(this); }
    ~ZipError() { zip_error_fini(this); }
    std::string text() { return zip_error_strerror(this); }
};

// The filter looks at base names only: {"a.json"} takes both a.json and sub/a.json. libzip reads
// the files at zip_close, so they must stay in place until then.
void addContent(zip_t* archive, const fs::path& folder, const std::set<std::string>& onlyNames) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder);
        if (entry.is_directory()) {
            if (zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8) < 0) {
                throw std::runtime_error(std::string("Failed to add directory to zip: ") + zip_strerror(archive));
            }
        } else if (entry.is_regular_file() && (onlyNames.empty() || onlyNames.contains(entry.path().filename()))) {
            zip_source_t* file = zip_source_file(archive, entry.path().c_str(), 0, -1);
            if (!file || zip_file_add(archive, name.c_str(), file, ZIP_FL_ENC_UTF_8) < 0) {
                // The archive owns the source only once zip_file_add has succeeded;
                // zip_source_free ignores null.
                zip_source_free(file);
                throw std::runtime_error(std::string("Failed to add file to zip: ") + zip_strerror(archive));
            }
        }
    }
}

std::string failed(const char* why) {
    base::logError("{}", why);
    return {};
}

std::string bytesOf(zip_source_t* source) {
    // libzip deletes the source when an archive without entries is closed, so an empty folder
    // gives no bytes and no log line.
    if (zip_source_is_deleted(source)) return {};
    zip_stat_t status;
    if (zip_source_stat(source, &status) < 0) return failed("Error getting zip source size");
    if (zip_source_open(source) < 0) return failed("Error opening zip source");
    std::string bytes;
    try {
        bytes.resize(status.size);
    } catch (const std::bad_alloc&) {
        return failed("Malloc failed");
    }
    const zip_int64_t count = zip_source_read(source, bytes.data(), bytes.size());
    zip_source_close(source);
    // Catches a short read as well as the -1 of a failed one.
    return count == static_cast<zip_int64_t>(bytes.size()) ? bytes : failed("Error reading zip data");
}

}  // namespace

fs::path getRootDir() {
    return fs::path(engine::FileUtils::getInstance()->getOriginWritablePath()) / "_game_data";
}

fs::path getSyncDir() {
    return getRootDir() / "sync";
}

fs::path getLocalDir() {
    return getRootDir() / "local";
}

fs::path getSyncTempDir() {
    return getRootDir() / "tempSync";
}

fs::path getDropedDir() {
    return getRootDir() / "droped";
}

std::string compress_folder_to_string(const fs::path& folder, const std::set<std::string>& onlyNames) {
    ZipError error;
    const Source source(zip_source_buffer_create(nullptr, 0, 0, &error), zip_source_free);
    if (!source) throw std::runtime_error("Failed to create memory zip source: " + error.text());
    Archive archive(zip_open_from_source(source.get(), ZIP_TRUNCATE, &error), zip_discard);
    if (!archive) {
        base::logError("Error creating zip archive: {}", error.text());
        throw std::runtime_error("Failed to open zip from memory source: " + error.text());
    }
    // The archive has taken over our reference, and the bytes are needed after it is closed.
    zip_source_keep(source.get());

    addContent(archive.get(), folder, onlyNames);
    if (zip_close(archive.get()) < 0) return failed("Error closing zip archive");
    // A successful zip_close has freed the archive, so the deleter must not discard it again;
    // after a failed close it still has to.
    static_cast<void>(archive.release());
    return bytesOf(source.get());
}

bool extract_zip_from_string(const std::string& zipBytes, const fs::path& destination) {
    auto reader = engine::ZipReader::fromBytes(zipBytes);
    if (reader.extractAll(destination)) return true;
    base::logError("{}", reader.error());
    return false;
}

}  // namespace Utils
