#include "base/Files.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>

#include "base/Log.h"
#include "base/Md5.h"
#include "base/Strings.h"

namespace base {
namespace {

constexpr std::string_view kTemporaryPrefix = ".saving-";
constexpr std::string_view kKeptSuffix = ".kept";
/// A kept copy starts with the hex digest of the record and a line break.
constexpr size_t kDigestLength = 32;

/// The process that a temporary file's name ".saving-PID-N" names, or 0 for a name of another form.
pid_t writerOf(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix)) return 0;
    name.remove_prefix(kTemporaryPrefix.size());
    pid_t pid = 0;
    const char* const last = name.data() + name.size();
    const auto [end, error] = std::from_chars(name.data(), last, pid);
    return error == std::errc() && end != name.data() && end != last && *end == '-' ? pid : 0;
}

bool isRunning(pid_t pid) {
    return kill(pid, 0) == 0 || errno != ESRCH;
}

/// The names of the temporary files that saves of this process are writing now. A name of this process that is not
/// among them was left by an earlier process that ran under the same number, as happens when a container starts the
/// game afresh.
class SavesInFlight {
public:
    explicit SavesInFlight(std::string name) : _name(std::move(name)) {
        const std::lock_guard lock(mutex());
        names().insert(_name);
    }
    ~SavesInFlight() {
        const std::lock_guard lock(mutex());
        names().erase(_name);
    }
    SavesInFlight(const SavesInFlight&) = delete;
    SavesInFlight& operator=(const SavesInFlight&) = delete;

    static bool contains(const std::string& name) {
        const std::lock_guard lock(mutex());
        return names().contains(name);
    }

private:
    static std::mutex& mutex() {
        static auto* instance = new std::mutex;
        return *instance;
    }
    static std::set<std::string>& names() {
        static auto* instance = new std::set<std::string>;
        return *instance;
    }

    const std::string _name;
};

/// The record that a kept copy holds, when its digest vouches for it.
std::optional<std::string> soundCopy(const std::optional<std::string>& copy) {
    if (!copy || copy->size() <= kDigestLength || (*copy)[kDigestLength] != '\n') return std::nullopt;
    std::string bytes = copy->substr(kDigestLength + 1);
    if (md5Hex(bytes) != std::string_view(*copy).substr(0, kDigestLength)) return std::nullopt;
    return bytes;
}

}  // namespace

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
    const std::string name = fmt::format("{}{}-{}", kTemporaryPrefix, getpid(), serial++);
    const auto temporary = path.parent_path() / name;
    // Until the temporary file is renamed or removed.
    const SavesInFlight inFlight(name);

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

bool saveRecord(const std::filesystem::path& path, std::string_view bytes, Survive survive) {
    if (!saveFile(path, bytes, survive)) return false;
    const auto copy = keptCopyOf(path);
    if (!saveFile(copy, fmt::format("{}\n{}", md5Hex(bytes), bytes), survive)) {
        // An older copy would win over the file that was just saved.
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
    }
    return true;
}

std::optional<std::string> readRecord(const std::filesystem::path& path) {
    auto bytes = readFile(path);
    const auto copyPath = keptCopyOf(path);
    const auto copy = readFile(copyPath);
    auto kept = soundCopy(copy);
    // What damage is found is mended at once, so that it is met once and not at every read until the next save.
    if (!kept) {
        if (copy) {
            logError("the kept copy {} is damaged; {} is read as it is", copyPath.string(), path.string());
            if (bytes) saveRecord(path, *bytes);
        }
        return bytes;
    }
    if (bytes == kept) return bytes;
    logError("{} {}; its kept copy is read and written back", path.string(),
             bytes ? "does not match its kept copy" : "is missing");
    saveFile(path, *kept);
    return kept;
}

std::filesystem::path keptCopyOf(const std::filesystem::path& path) {
    return path.string() + std::string(kKeptSuffix);
}

void removeStraySaves(const std::filesystem::path& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename();
        const pid_t writer = writerOf(name);
        if (writer <= 0 || (writer == getpid() ? SavesInFlight::contains(name) : isRunning(writer))) continue;
        std::error_code ignored;
        if (std::filesystem::remove(entry->path(), ignored))
            logInfo("removed {}, left by a save that was cut short", entry->path().string());
    }
}

bool isContainedPath(std::string_view name) {
    if (name.empty() || name.find('\0') != name.npos) return false;
    const auto components = split(replaceAll(name, "\\", "/"), "/");
    return !components.front().empty() && std::ranges::find(components, "..") == components.end();
}

std::string_view withoutExtension(std::string_view path) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == path.npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    if (dot == path.npos || dot <= nameStart) return path;
    return path.substr(0, dot);
}

}  // namespace base
