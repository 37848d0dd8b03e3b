/*
 * Tests the script driver by playing short scripts against a sample game, then checking what was
 * printed, the screenshots, and the diary of what the game went through. Most cases go through
 * `play`, which runs the game in this process; the signal cases fork, as a signal concerns the
 * whole process. The diary grows over the runs of one test, so those that play several times
 * compare it with a growing string. The last two tests cover how the runtime refuses to start and
 * how options are parsed.
 */
#include "drive/Driver.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "SampleGame.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "support/Time.h"
#include "support/stage/Stage.h"

using namespace engine;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

/// Launches the sample game, runs the script and closes the game. Returns what the script printed.
std::string play(const std::string& script, shell::Options options = SampleGame::options(true)) {
    std::ostringstream output;
    std::istringstream input(script);
    // The driver refers to the runtime's application, so the runtime is made first and destroyed
    // last. If the script throws, unwinding closes the game in the same way.
    const shell::Runtime runtime(options, SampleGame::make);
    drive::Driver driver(runtime.application(), options, output);
    driver.setButtonFinder([&] {
        return drive::Driver::Buttons{{"red one", static_cast<SampleGame&>(runtime.application()).button}};
    });
    // These join what `state` prints. The test of the clocks reads both.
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
    // The script also has a comment, an empty line, a path with a space and a line ending in a
    // carriage return, which must all be accepted. Of the four tries at the button two should
    // press it: swapped coordinates miss, and a touch that slides away before it lifts does not
    // count.
    play("# The screen is half the design size.\n\nwait 1\nshot " + shot +
         "\ntap 240 100\ntap 100 240\ndown 240 100\nmove 0 0\nup 0 0\npress red one\r\n");
    EXPECT_EQ(SampleGame::diary(), "ready;press;press;background;end;");

    const auto image = Image::load(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 320);
    // `pixelOf` counts rows from the opposite edge to the touches, so on this screen, 568 high,
    // the touch at 100 is row 468.
    EXPECT_TRUE(support::looksLike(support::Stage::pixelOf(*image, 240, 568 - 100), Color3B::kRed));
}

TEST(Driver, OnlyTheClocksMoveInTheBackground) {
    std::istringstream lines(play("state\nwait 1\nbackground\nwait 10\nforeground\nstate\nframes 3\n"));
    std::vector<base::Json> printed;
    for (std::string line; std::getline(lines, line);) printed.push_back(base::Json::parse(line));

    // One line for each `state` and one for `frames`. The checks below index into them, so a wrong
    // count has to end the test here.
    ASSERT_EQ(printed.size(), 3u);
    // One second in the foreground makes 60 frames and the ten in the background add none, while
    // the clock below moves on by 1 + 10 = 11 seconds.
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
    // Walks the 50 by 50 pixels at the origin row by row and counts the bright ones. The limit is
    // low, so the exact digits shown do not matter.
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
    // Makes `shot` fail, which one of the cases needs.
    options.draw = false;
    std::string diary;
    for (const auto& c : cases) {
        EXPECT_THAT([&] { play(c.first, options); }, ThrowsMessage<std::exception>(HasSubstr(c.second)));
        // However the script failed, the game must still have been sent to the background and
        // ended, once per case.
        EXPECT_EQ(SampleGame::diary(), diary += "background;end;");
    }
}

TEST(Driver, ASigTermOrSigIntEndsTheScriptAsTheEndOfItsInputDoes) {
    // What a signal asks for is the process's, so each case plays in a child of its own, with its script as its
    // standard input, and prints its states into a file.
    const struct {
        int signal;
        const char* script;
        bool fromParent;  ///< the parent sends the signal once the states are printed, as the child waits for a line
        int states;
    } cases[] = {
        {SIGTERM, "state\nsignal\nwait 600\nstate\n", false, 1},  // in a wait: it ends at the next frame
        {SIGINT, "signal\nstate\n", false, 0},                    // between lines: the next is not run
        {SIGTERM, "state\n", true, 1},                            // as the script waits for its next line
        {SIGINT, "state\nstate\n", true, 2},
    };
    const std::filesystem::path printed = support::scratchFolder() / "printed";
    std::string diary;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // States left from the case before would satisfy the wait below too early.
        std::filesystem::remove(printed);
        int script[2];
        ASSERT_EQ(pipe(script), 0);
        const pid_t child = fork();
        if (child == 0) {
            dup2(script[0], STDIN_FILENO);
            close(script[0]);
            close(script[1]);
            // Set before the game starts, so that a signal that comes during start-up does not
            // simply kill the child.
            drive::Driver::endOnSignals();
            shell::Options options = SampleGame::options(true);
            options.draw = false;
            std::ofstream output(printed);
            {
                // This block closes the game before `_exit`, which runs no destructors. `_exit` in
                // turn keeps the child from going on into the rest of the tests.
                const shell::Runtime runtime(options, SampleGame::make);
                drive::Driver driver(runtime.application(), options, output);
                driver.addCommand("signal", "", [&](drive::Arguments&) { std::raise(c.signal); });
                driver.runScript(std::cin);
            }
            _exit(0);
        }
        close(script[0]);
        ASSERT_EQ(write(script[1], c.script, std::strlen(c.script)), static_cast<ssize_t>(std::strlen(c.script)));
        // Each state is one line, so the line breaks are counted. A file that is not there yet
        // counts as 0.
        const auto states = [&] { return std::ranges::count(base::readFile(printed).value_or(""), '\n'); };
        if (c.fromParent) {
            EXPECT_TRUE(support::waitUntil([&] { return states() == c.states; }));
            kill(child, c.signal);
        }
        // The script's input stays open: only the signal ends it.
        int status = 0;
        // Polls instead of blocking, so that a child that ignores the signal fails the test rather
        // than hanging it.
        ASSERT_TRUE(support::waitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }));
        close(script[1]);
        // Being killed by the signal would fail here: the child must have ended by itself, with
        // status 0.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(states(), c.states);
        // The child's game wrote this and the parent reads it, so the diary cannot live in the
        // memory of one process.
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
        // Held for this block only, so the next attempts are refused for other reasons.
        const shell::FolderLock otherCopy(options.dataFolder);
        refuses(options, "in use");
    }
    // The obstacles pile up from here on, and the one expected is the one that is checked first:
    // the data folder before the content, and the content before the display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) unsetenv(name);
    refuses(options, "OpenGL");
    options.contentFolder += "/nowhere";
    refuses(options, "no content pack");
    // A folder cannot be made below a plain file, whatever the user's rights.
    options.dataFolder = support::writeFile(support::scratchFolder() / "file", "") + "/below";
    refuses(options, "cannot be written");
    // None of the attempts got as far as the game.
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
    // A missing height, a zero, a third number and a width too large for an int each give the exit
    // code 1 in place of options.
    for (const char* size : {"360", "0x780", "360x780x1", "99999999999x780"}) EXPECT_EQ(std::get<int>(parse(size)), 1);
}

}  // namespace
