#pragma once

// For fuzzers whose reader takes its bytes from files: a data folder and an overlay of assets of the process's own, in
// front of the compiled content pack. Header only, as fuzzers link no test support.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "engine/core/FileUtils.h"

namespace fuzz {

/// Made at first use, and removed when the process ends. Never destroyed, as the removal runs after static objects'
/// destructors.
inline const std::filesystem::path& folder() {
    static const auto* root = new std::filesystem::path([] {
        std::string pattern = std::filesystem::temp_directory_path() / "bubble-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        std::atexit([] { std::filesystem::remove_all(folder()); });
        std::filesystem::create_directories(std::filesystem::path(pattern) / "overlay");
        auto* files = engine::FileUtils::getInstance();
        files->setDataFolder(std::filesystem::path(pattern) / "data");
        files->setContentFolder(BUBBLE_CONTENT_DIR);
        files->addSearchPath("bin");
        files->addSearchPath(std::filesystem::path(pattern) / "overlay", true);
        base::setLogSink([](base::LogLevel, std::string_view) {});
        return std::filesystem::path(pattern);
    }());
    return *root;
}

inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

/// Shadows the pack's asset of that name.
inline void writeAsset(const std::string& name, std::string_view bytes) {
    writeFile(folder() / "overlay" / name, bytes);
    engine::FileUtils::getInstance()->purgeCachedEntries();
}

/// The input cut into `count` parts at each "\n--\n", so that one input can hold several files; missing parts are
/// empty.
inline std::vector<std::string_view> split(const uint8_t* data, size_t size, size_t count) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        const size_t cut = rest.find("\n--\n");
        if (cut == std::string_view::npos) break;
        parts.push_back(rest.substr(0, cut));
        rest.remove_prefix(cut + 4);
    }
    parts.push_back(rest);
    parts.resize(count);
    return parts;
}

}  // namespace fuzz
