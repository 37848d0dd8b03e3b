#pragma once

#include <string>

namespace shell {

/// Keeps other running copies out of a data folder for as long as it lives. The system lifts the lock after a crash.
class FolderLock {
public:
    /// Makes the folder. Throws a sentence for the user when it is unwritable or in use.
    explicit FolderLock(const std::string& folder);
    FolderLock(const FolderLock&) = delete;
    ~FolderLock();

private:
    int _file = -1;
};

}  // namespace shell
