/*
 * Packs entries into an archive by writing it to a scratch file, reading that back and removing
 * it.
 */
#include "support/Zip.h"

#include <zip.h>

#include "base/Files.h"
#include "support/Sandbox.h"

namespace support {

std::string zipOf(const std::vector<std::pair<std::string, std::string>>& entries, const std::string& password) {
    const auto file = scratchFolder() / "zipOf.zip";
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    for (const auto& [name, content] : entries) {
        // The source only points at the entry's bytes, since the 0 leaves them with the caller.
        // They are read in `zip_close`, so `entries` must stay alive until then.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        const auto index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
        if (!password.empty()) zip_file_set_encryption(archive, index, ZIP_EM_AES_256, password.c_str());
    }
    zip_close(archive);
    std::string bytes = base::readFile(file).value();
    std::filesystem::remove(file);
    return bytes;
}

}  // namespace support
