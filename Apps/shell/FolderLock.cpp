/*
 * Holds a folder by an flock on a descriptor of the folder itself, so no lock file is left in it.
 */
#include "shell/FolderLock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace shell {

FolderLock::FolderLock(const std::string& folder) {
    if (folder.empty())
        throw std::runtime_error("There is no home folder to keep the game's data in; name one with --data.");

    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // Opening read-only would succeed without write permission, so access is asked first; if
    // either fails, _file stays -1.
    if (access(folder.c_str(), W_OK) == 0) _file = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_file < 0) throw std::runtime_error(fmt::format("The data folder {} cannot be written to.", folder));
    // A file system that has no locks is no reason to refuse to play.
    if (flock(_file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        // A constructor that throws gets no destructor call, so the descriptor is closed here.
        close(_file);
        throw std::runtime_error(
            fmt::format("The data folder {} is in use by another running copy of the game.", folder));
    }
}

FolderLock::~FolderLock() {
    close(_file);
}

}  // namespace shell
