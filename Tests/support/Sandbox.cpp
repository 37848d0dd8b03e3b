#include "support/Sandbox.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "base/Files.h"
#include "engine/core/FileUtils.h"
#include "engine/core/TaskPool.h"

namespace fs = std::filesystem;

namespace support {
namespace {

fs::path root;

}  // namespace

Sandbox::Sandbox() {
    std::string pattern = fs::temp_directory_path() / "bubble-test-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    root = pattern;
    fs::create_directories(scratchFolder());

    setenv("TZ", "UTC", 1);
    tzset();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("no_proxy", "*", 1);
    // The GL driver would keep compiled shaders in the user's cache, from a thread of its own that may still be writing
    // when the process ends; the leak check then crashes on reading that thread's state.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    engine::FileUtils::getInstance()->setDataFolder(root / "data");
    engine::FileUtils::getInstance()->setContentFolder(contentFolder());
}

Sandbox::~Sandbox() {
    engine::TaskPool::getInstance()->finishPendingWork();
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

fs::path scratchFolder() {
    return root / "scratch";
}

fs::path sourceFolder() {
    return BUBBLE_SOURCE_DIR;
}

fs::path contentFolder() {
    return BUBBLE_CONTENT_DIR;
}

std::string writeFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    EXPECT_TRUE(base::saveFile(path, bytes));
    return path;
}

fs::path useEmptyAssets() {
    const fs::path folder = root / "assets";
    fs::create_directories(folder);
    engine::FileUtils::getInstance()->setContentFolder(folder);
    return folder;
}

void writeAsset(const std::string& name, std::string_view bytes) {
    const fs::path folder = root / "overlay";
    writeFile(folder / name, bytes);
    engine::FileUtils::getInstance()->addSearchPath(folder, true);
}

void runInChildProcess(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // Only its own failures: those that the test had before are reported already.
        const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
        const int before = result.total_part_count();
        EXPECT_NO_THROW(body());
        bool failed = false;
        for (int part = before; part < result.total_part_count(); ++part)
            failed |= result.GetTestPartResult(part).failed();
        std::exit(failed ? 1 : 0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0) << "the child process failed";
}

}  // namespace support
