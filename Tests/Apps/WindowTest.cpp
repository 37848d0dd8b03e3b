#include "desktop/Window.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SampleGame.h"
#include "base/Files.h"
#include "base/Strings.h"
#include "desktop/FramePacer.h"
#include "support/Time.h"

namespace {

/// A child process that ends with the test at the latest.
class Child {
public:
    explicit Child(const std::function<void()>& body) : _pid(fork()) {
        if (_pid != 0) return;
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        try {
            body();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            _exit(1);
        }
        _exit(0);
    }
    ~Child() { end(); }

    /// Asks it to end, and gives its wait status.
    int end() {
        int status = 0;
        if (_pid > 0 && kill(_pid, SIGTERM) == 0) waitpid(_pid, &status, 0);
        _pid = 0;
        return status;
    }

    /// The processor time that it has used.
    double busySeconds() const {
        clockid_t clock = 0;
        timespec time{};
        EXPECT_TRUE(clock_getcpuclockid(_pid, &clock) == 0 && clock_gettime(clock, &time) == 0);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
    }

private:
    pid_t _pid;
};

class Window : public testing::Test {
protected:
    void SetUp() override {
        const std::string numberFile = support::scratchFolder() / "display";
        server.emplace([&] {
            if (!std::freopen(numberFile.c_str(), "w", stdout)) return;
            execlp("Xvfb", "Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-noreset", nullptr);
        });
        std::string number;
        ASSERT_TRUE(
            support::waitUntil([&] { return (number = base::readFile(numberFile).value_or("")).ends_with('\n'); }));
        setenv("DISPLAY", fmt::format(":{}", base::trim(number)).c_str(), true);
        setenv("SDL_VIDEODRIVER", "x11", true);
    }

    void startGame(bool fullscreen = false) {
        game.emplace([fullscreen] {
            shell::Options options = SampleGame::options(false);
            options.fullscreen = fullscreen;
            desktop::runInWindow(options, SampleGame::make);
        });
    }

    /// Runs xdotool commands on the game's window, which they call %1.
    static void xdotool(const std::string& commands) {
        ASSERT_EQ(std::system(("xdotool search --name '^Bubble$' " + commands).c_str()), 0) << commands;
    }

    /// Waits until the game has noted this next.
    void expectNoted(const std::string& what) {
        diary += what;
        EXPECT_TRUE(support::waitUntil([&] { return SampleGame::diary() == diary; }, HasFailure() ? 0 : 30))
            << SampleGame::diary() << " is not " << diary;
    }

    std::optional<Child> server, game;
    std::string diary;
};

TEST_F(Window, IsPlayedWithMouseAndKeyboardAndSavesWhenClosed) {
    startGame();
    expectNoted("ready;");
    ASSERT_FALSE(HasFailure());
    xdotool("windowmove --sync %1 0 0 windowfocus --sync %1 mousemove --window %1 240 100 click 3 click 1");
    expectNoted("press;");

    // In a wider window the picture keeps its shape, between bars 240 pixels wide.
    xdotool("windowsize --sync %1 800 568 mousemove --window %1 240 100 click 1 mousemove --window %1 480 100 click 1");
    expectNoted("press;");

    xdotool("mousemove --window %1 400 418 click 1 sleep 0.5");
    ASSERT_EQ(std::system("xdotool key l v x BackSpace 7 Return"), 0);
    expectNoted("lv7;");

    xdotool("windowunmap --sync %1");
    expectNoted("background;");
    const double busy = game->busySeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LT(game->busySeconds() - busy, 0.1) << "a hidden window must sleep";
    xdotool("windowmap --sync %1");
    expectNoted("foreground;");

    EXPECT_EQ(game->end(), 0);
    expectNoted("background;end;");
}

TEST_F(Window, FillsTheScreenWhenAskedAndKeepsThePictureInShape) {
    startGame(true);
    expectNoted("ready;");
    ASSERT_FALSE(HasFailure());
    std::string geometry;
    ASSERT_TRUE(support::waitUntil([&] {
        FILE* out = popen("xdotool search --name '^Bubble$' getwindowgeometry --shell %1", "r");
        if (!out) return false;
        char line[128];
        geometry.clear();
        while (std::fgets(line, sizeof line, out)) geometry += line;
        pclose(out);
        return geometry.find("WIDTH=1024\nHEIGHT=768\n") != std::string::npos;
    })) << geometry;

    // The 640 x 1136 picture is 768 high, between bars 296 pixels wide; the button at (480, 936) is 440 to the right
    // and 200 below the top, in design units. Beside it, on a bar, nothing is hit.
    xdotool("windowfocus --sync %1 mousemove --window %1 200 135 click 1 mousemove --window %1 620 135 click 1");
    expectNoted("press;");
}

TEST(FramePacer, MakesSixtyFramesASecondOnAnyDisplay) {
    for (const int hertz : {30, 60, 75, 144}) {
        desktop::FramePacer pacer;
        int total = 0;
        for (int refresh = 1; refresh <= 10 * hertz; ++refresh) {
            const double jitter = refresh % 2 ? 0.002 : -0.002;
            const int frames = pacer.takeDueFrames(static_cast<double>(refresh) / hertz + jitter, 1.0 / 60);
            EXPECT_TRUE(hertz != 60 || frames == 1) << "jitter must not cause stutter";
            total += frames;
        }
        EXPECT_NEAR(total, 600, 1) << hertz;
        EXPECT_EQ(pacer.takeDueFrames(1000, 1.0 / 60), desktop::FramePacer::kMostFramesAtOnce);
    }
}

}  // namespace
