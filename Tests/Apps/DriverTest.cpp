#include "drive/Driver.h"

#include "SampleGame.h"
#include "base/Clock.h"
#include "support/stage/Stage.h"

using namespace engine;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

/// Launches the sample game, runs the script and closes the game. Returns what the script printed.
std::string play(const std::string& script, shell::Options options = SampleGame::options(true)) {
    std::ostringstream output;
    std::istringstream input(script);
    const shell::Runtime runtime(options, SampleGame::make);
    drive::Driver driver(runtime.application(), options, output);
    driver.setButtonFinder([&] {
        return drive::Driver::Buttons{{"red one", static_cast<SampleGame&>(runtime.application()).button}};
    });
    driver.addStateFields([](base::Json::Object& fields) {
        fields["frames"] = Director::getInstance()->getTotalFrames();
        fields["clock"] = base::MonotonicClock::nowSeconds();
    });
    driver.addCommand("stats", "", [](drive::Arguments&) { Director::getInstance()->setDisplayStats(true); });
    driver.runScript(input);
    return output.str();
}

TEST(Driver, TouchesAreInScreenshotPixels) {
    const std::string shot = support::scratchFolder() / "a shot.png";
    play("# The screen is half the design size.\n\nwait 1\nshot " + shot +
         "\ntap 240 100\ntap 100 240\ndown 240 100\nmove 0 0\nup 0 0\npress red one\r\n");
    EXPECT_EQ(SampleGame::diary(), "ready;press;press;background;end;");

    const auto image = Image::load(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 320);
    EXPECT_TRUE(support::looksLike(support::Stage::pixelOf(*image, 240, 568 - 100), Color3B::kRed));
}

TEST(Driver, OnlyTheClocksMoveInTheBackground) {
    std::istringstream lines(play("state\nwait 1\nbackground\nwait 10\nforeground\nstate\nframes 3\n"));
    std::vector<base::Json> printed;
    for (std::string line; std::getline(lines, line);) printed.push_back(base::Json::parse(line));

    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed[1]["frames"].asInt() - printed[0]["frames"].asInt(), 60);
    EXPECT_NEAR(printed[1]["clock"].asDouble() - printed[0]["clock"].asDouble(), 11, 0.01);
    EXPECT_EQ(printed[1]["buttons"].dump(), R"(["red one"])");
    EXPECT_GE(printed[1]["nodes"].asInt(), 3);
    EXPECT_GE(printed[1]["drawCalls"].asInt(), 1);
    EXPECT_GT(printed[2]["msPerFrame"].asDouble(), 0);
}

TEST(Driver, TheStatisticsAppearInTheCorner) {
    const std::string shot = support::scratchFolder() / "stats.png";
    play("stats\nwait 1\nshot " + shot);
    const Image image = Image::load(shot).value();
    int lit = 0;
    for (int i = 0; i < 50 * 50; ++i) lit += support::Stage::pixelOf(image, i % 50, i / 50).g > 128;
    EXPECT_GT(lit, 20);
}

TEST(Driver, ACommandThatCannotBeDoneEndsTheRunAndStillSaves) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait 0\njump", "line 2 (jump): there is no such command"},
        {"tap 1", "missing"},
        {"tap 240 100 7", "too many"},
        {"wait nan", "not a number"},
        {"wait -1", "backwards"},
        {"frames 0", "above 0"},
        {"up 1 1", "not down"},
        {"press blue", "no visible button"},
        {"shot x.png", "--no-draw"},
        {"background\ntap 1 1", "in the background"},
    };
    shell::Options options = SampleGame::options(true);
    options.draw = false;
    std::string diary;
    for (const auto& c : cases) {
        EXPECT_THAT([&] { play(c.first, options); }, ThrowsMessage<std::exception>(HasSubstr(c.second)));
        EXPECT_EQ(SampleGame::diary(), diary += "background;end;");
    }
}

TEST(Runtime, SaysWhyItCannotStart) {
    const auto refuses = [](const shell::Options& options, const char* reason) {
        EXPECT_THAT([&] { shell::Runtime(options, SampleGame::make); },
                    ThrowsMessage<std::exception>(HasSubstr(reason)));
    };
    shell::Options options = SampleGame::options(false);
    {
        const shell::FolderLock otherCopy(options.dataFolder);
        refuses(options, "in use");
    }
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) unsetenv(name);
    refuses(options, "OpenGL");
    options.contentFolder += "/nowhere";
    refuses(options, "no content pack");
    options.dataFolder = support::writeFile(support::scratchFolder() / "file", "") + "/below";
    refuses(options, "cannot be written");
    EXPECT_EQ(SampleGame::diary(), "");
}

TEST(Options, ReadsSizesAndDefaults) {
    setenv("XDG_DATA_HOME", "/data", true);
    const auto parse = [](const char* size) {
        const char* words[] = {"bubble", "--size", size};
        return shell::parseOptions(shell::Program::Desktop, 3, words);
    };
    const auto options = std::get<shell::Options>(parse("360x780"));
    EXPECT_EQ(options.height, 780);
    EXPECT_EQ(options.dataFolder, "/data/bubble");
    for (const char* size : {"360", "0x780", "360x780x1", "99999999999x780"}) EXPECT_EQ(std::get<int>(parse(size)), 1);
}

}  // namespace
