#include "base/Files.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>

#include "base/Log.h"
#include "base/Strings.h"

namespace base {

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;

    // The size is only a hint: the file may be replaced meanwhile, and those under /proc report none.
    std::string bytes(size, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(file.gcount());
    for (char more[4096]; file;) bytes.append(more, file.read(more, sizeof more).gcount());
    if (file.bad()) return std::nullopt;
    return bytes;
}

bool saveFile(const std::filesystem::path& path, std::string_view bytes, Survive survive) {
    static std::atomic<unsigned> serial = 0;
    const auto temporary = path.parent_path() / fmt::format(".saving-{}-{}", getpid(), serial++);

    if (FILE* file = std::fopen(temporary.c_str(), "wbe")) {
        const bool written = (bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file) == 1) &&
                             std::fflush(file) == 0 && (survive == Survive::Crash || fdatasync(fileno(file)) == 0);
        if (std::fclose(file) == 0 && written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    }

    const std::error_code error(errno, std::generic_category());
    logError("cannot save {}: {}", path.string(), error.message());
    std::remove(temporary.c_str());
    return false;
}

bool isContainedPath(std::string_view name) {
    if (name.empty() || name.find('\0') != name.npos) return false;
    const auto components = split(replaceAll(name, "\\", "/"), "/");
    return !components.front().empty() && std::ranges::find(components, "..") == components.end();
}

}  // namespace base
