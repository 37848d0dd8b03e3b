#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

/// Each test case runs in a process of its own, in UTC, with an empty data folder that is removed afterwards. "assets/"
/// starts out as the game's compiled content pack (make the test program depend on the target `content` to use it).
namespace support {

/// An empty folder for the test's own files, apart from the game's data folder.
std::filesystem::path scratchFolder();
/// The root of the source tree, for fixtures.
std::filesystem::path sourceFolder();
/// The compiled content pack.
std::filesystem::path contentFolder();

/// Writes a file, with its folders. Returns the path.
std::string writeFile(const std::filesystem::path& path, std::string_view bytes);

/// Makes "assets/" an empty folder of this test's own, and returns it.
std::filesystem::path useEmptyAssets();
/// Writes an asset that shadows any of that name in the content pack.
void writeAsset(const std::string& name, std::string_view bytes);

/// Runs `body` in a child process that shares the data folder, as one launch of the game would: singletons that it
/// makes die with it. Failed expectations in it fail the test. Call it before the test itself makes singletons that
/// open files or start threads.
void runInChildProcess(const std::function<void()>& body);

/// For main(): makes and removes the folders.
class Sandbox {
public:
    Sandbox();
    Sandbox(const Sandbox&) = delete;
    ~Sandbox();
};

}  // namespace support
