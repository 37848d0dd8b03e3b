// The content pack with one file taken away, run through bubble-drive: a file that the game cannot be played without
// stops it at launch with a message that names it, and one that it can do without is named as missing in the log.

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "support/Sandbox.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateState.pb.h"

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

namespace {

/// A pack of links to the files of the compiled one, with the folders on the way to `missing` made afresh.
fs::path packWithout(const fs::path& missing) {
    const fs::path pack = support::scratchFolder() / "pack";
    fs::remove_all(pack);
    const auto linkAll = [&](const fs::path& folder, auto& self) -> void {
        fs::create_directories(pack / folder);
        for (const auto& entry : fs::directory_iterator(support::contentFolder() / folder)) {
            const fs::path name = folder / entry.path().filename();
            if (name == missing) continue;
            const auto [last, rest] = std::ranges::mismatch(name, missing);
            if (last == name.end() && entry.is_directory()) {
                self(name, self);
            } else {
                fs::create_directory_symlink(entry.path(), pack / name);
            }
        }
    };
    linkAll("", linkAll);
    return pack;
}

struct Launch {
    int status;
    std::string output;
    std::vector<std::string> errors;
};

std::string contentOf(const fs::path& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

/// `prepare` is given the data folder, empty, before the launch.
Launch launch(const fs::path& pack, const std::function<void(const fs::path&)>& prepare = {}) {
    const fs::path folder = support::scratchFolder();
    fs::remove_all(folder / "data");
    if (prepare) prepare(folder / "data");
    const std::string command =
        fmt::format("'{}' --no-draw --seed 1 --data '{}' --content '{}' < '{}' > '{}' 2> '{}'", BUBBLE_DRIVE,
                    (folder / "data").string(), pack.string(), support::writeFile(folder / "script", "wait 2\nstate\n"),
                    (folder / "output").string(), (folder / "errors").string());
    const int status = std::system(command.c_str());
    Launch result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, contentOf(folder / "output"), {}};
    std::istringstream errors(contentOf(folder / "errors"));
    for (std::string line; std::getline(errors, line);) result.errors.push_back(line);
    return result;
}

TEST(MissingFiles, WithoutItsLevelsTheGameStopsAtLaunchNamingTheFile) {
    for (const char* file : {"bin/levels_group.csv", "bin/level.lvbi2"}) {
        SCOPED_TRACE(file);
        const Launch run = launch(packWithout(file));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "");
        ASSERT_FALSE(run.errors.empty());
        EXPECT_THAT(run.errors.back(), HasSubstr(fs::path(file).filename().string() + ": it is missing"));
    }
}

// The levels are read at launch, but only once the hot update has put its patches in force: a catalogue that a patch
// brings stands in for the one that the pack lacks.
TEST(MissingFiles, ALevelCatalogueThatAHotUpdatePatchBringsIsRead) {
    const fs::path pack = packWithout("bin/level.lvbi2");
    fs::remove(pack / "app.txt");
    // A server is named, so that the hot update runs; none answers there.
    std::string settings = contentOf(support::contentFolder() / "app.txt");
    const std::string_view noServer = "[hot_update]\nhost =";
    settings.replace(settings.find(noServer), noServer.size(), "[hot_update]\nhost = http://127.0.0.1:9");
    support::writeFile(pack / "app.txt", settings);
    const Launch run = launch(pack, [](const fs::path& data) {
        const fs::path updates = data / "files/tr_hot_update";
        fs::create_directories(updates / "levels");
        fs::copy_file(support::contentFolder() / "bin/level.lvbi2", updates / "levels/level.lvbi2");
        TRHotUpdate::LocalState state;
        TRHotUpdate::LocalPatchInfo& patch = *state.add_patches();
        patch.set_version(1);
        patch.set_patchname("levels");
        patch.set_mainpath((updates / "levels").string());
        support::writeFile(updates / "tr_hot_update_local_state.bin", state.SerializeAsString());
    });
    EXPECT_EQ(run.status, 0) << fmt::format("{}", fmt::join(run.errors, "\n"));
    EXPECT_THAT(run.output, HasSubstr("\"status\":\"playing\""));
    EXPECT_THAT(run.errors, Not(testing::Contains(HasSubstr("level.lvbi2"))));
}

TEST(MissingFiles, AFileThatTheGameCanDoWithoutIsNamedAsMissing) {
    const struct {
        const char* file;
        const char* line;
    } cases[] = {
        {"bin/res.json", "res.json, is missing"},
        {"data_sync_config.json", "data_sync_config.json is missing"},
        {"ad_worth_event.json", "ad_worth_event.json is missing"},
        // A table gives no rows, and no line.
        {"bin/过场图片配置.csv", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Launch run = launch(packWithout(c.file));
        EXPECT_EQ(run.status, 0);
        EXPECT_THAT(run.output, HasSubstr("\"status\":\"playing\""));
        EXPECT_THAT(run.errors, Not(testing::Contains(HasSubstr("damaged"))));
        if (c.line) {
            EXPECT_THAT(run.errors, testing::Contains(HasSubstr(c.line)));
        }
    }
}

}  // namespace
