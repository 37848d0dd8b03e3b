#include "desktop/Window.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iomanip>
#include <limits>
#include <sstream>

#include "SampleGame.h"
#include "base/Files.h"
#include "base/Strings.h"
#include "bubble/HomeUI/loading/LoadingLayer.h"
#include "bubble/HomeUI/map/MapLayer.h"
#include "bubble/HomeUI/settings/SettingsPanel.h"
#include "desktop/FramePacer.h"
#include "engine/core/Scheduler.h"
#include "shell/Game.h"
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

    /// The real game, on the map of a player who has passed 19 levels. It notes where the map is scrolled to.
    void startGameOnTheMap() {
        const std::string data = support::scratchFolder() / "data";
        const std::string drive = fmt::format("{} --data '{}' --content '{}' --size 320x568 --no-draw",
                                              BUBBLE_DRIVE_PROGRAM, data, support::contentFolder().string());
        FILE* script = popen(drive.c_str(), "w");
        ASSERT_TRUE(script);
        std::fputs("wait 6\nconsole ul 20\nwait 1\n", script);
        ASSERT_EQ(pclose(script), 0);

        game.emplace([data] {
            const shell::Options options{
                .dataFolder = data, .contentFolder = support::contentFolder(), .width = 320, .height = 568};
            desktop::runInWindow(options, [](const shell::Options& given) {
                static const int probe = 0;
                engine::Scheduler::getInstance()->schedule(&probe, "map", [](float) { noteMapOffset(); });
                return shell::makeGame(given);
            });
        });
    }

    /// The map's offset in design units, once it has one.
    static std::optional<float> mapOffset() {
        const auto noted = notedMap();
        return noted ? std::optional(noted->first) : std::nullopt;
    }

    /// Waits until the map is uncovered and has kept still for a second of the game's time, and gives where. Counting
    /// the game's frames, not the clock's, a slow frame cannot pass for rest; and the loading screen, which keeps the
    /// wheel from what lies beneath while it fades, must be gone.
    static std::optional<float> restingMapOffset() {
        constexpr int kStillFrames = 60;
        std::optional<float> offset;
        if (!support::waitUntil([&] {
                const auto noted = notedMap();
                offset = noted ? std::optional(noted->first) : std::nullopt;
                return noted && noted->second >= kStillFrames;
            })) {
            return std::nullopt;
        }
        return offset;
    }

    /// The size of the game's window, as "WIDTHxHEIGHT".
    static std::string windowSize() {
        FILE* out = popen("xdotool search --name '^Bubble$' getwindowgeometry --shell %1", "r");
        if (!out) return "";
        std::map<std::string, std::string> values;
        char line[128];
        while (std::fgets(line, sizeof line, out)) {
            const auto parts = base::split(base::trim(line), "=");
            if (parts.size() == 2) values[parts[0]] = parts[1];
        }
        pclose(out);
        return values["WIDTH"] + "x" + values["HEIGHT"];
    }

    static bool windowBecomes(const std::string& size) {
        return support::waitUntil([&] { return windowSize() == size; }, 10);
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

    /// Whether a settings panel has been over the map.
    static bool settingsShown() { return std::filesystem::exists(settingsShownPath()); }

private:
    static std::filesystem::path mapOffsetPath() { return support::scratchFolder() / "map offset"; }
    static std::filesystem::path settingsShownPath() { return support::scratchFolder() / "settings shown"; }

    /// The map's offset, and for how many frames it has kept it with nothing covering the map.
    static std::optional<std::pair<float, int>> notedMap() {
        std::istringstream text(base::readFile(mapOffsetPath()).value_or(""));
        float offset = 0;
        int still = 0;
        if (!(text >> offset >> still)) return std::nullopt;
        return std::pair(offset, still);
    }

    /// What the per-frame note looks for in the scene, in a single walk; the settings panel only until it has come.
    struct Found {
        const MapLayer* map = nullptr;
        bool loading = false;
        bool settings = false;
    };

    static void find(const engine::Node& node, Found& found) {
        if (const auto* map = dynamic_cast<const MapLayer*>(&node)) found.map = map;
        found.loading = found.loading || dynamic_cast<const LoadingLayer*>(&node);
        if (!found.settings) found.settings = dynamic_cast<const SettingsPanel*>(&node);
        for (const engine::Node* child : node.getChildren()) find(*child, found);
    }

    static void noteMapOffset() {
        static bool settingsNoted = false;
        static std::optional<float> last;
        static int still = 0;
        const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        Found found{.settings = settingsNoted};
        if (scene) find(*scene, found);
        if (!found.map) return;
        if (found.settings && !std::exchange(settingsNoted, true)) std::ofstream{settingsShownPath()};
        const float offset = found.map->getTableView()->getContentOffset().y;
        still = offset == last && !found.loading ? still + 1 : 0;
        last = offset;
        const std::string temporary = mapOffsetPath().string() + ".new";
        // In full, so that the test's sums of notches compare exactly.
        std::ofstream(temporary) << std::setprecision(std::numeric_limits<float>::max_digits10) << offset << ' '
                                 << still << '\n';
        std::filesystem::rename(temporary, mapOffsetPath());
    }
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

    // The keys are typed once the box has the keyboard: the window turns the system's text input on only then, and
    // keys that reach it before are not text.
    xdotool("mousemove --window %1 400 418 click 1");
    expectNoted("editing;");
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

    // Leaving full screen, it takes nine tenths of the screen's height in the design's shape: 568 * 1.352 * 0.9.
    xdotool("key F11");
    EXPECT_TRUE(windowBecomes("389x691")) << windowSize();
}

TEST_F(Window, TheWheelScrollsTheMapAndF11OrAltEnterSwitchFullScreen) {
    startGameOnTheMap();
    ASSERT_FALSE(HasFailure());
    const std::optional<float> start = restingMapOffset();
    ASSERT_TRUE(start) << "the map never came to rest";

    // Three notches towards oneself drag the map up by three times 96 design units, and three away bring it back. The
    // window is half the design size.
    xdotool("windowmove --sync %1 0 0 windowfocus --sync %1 mousemove --window %1 160 300 click --repeat 3 5");
    EXPECT_TRUE(support::waitUntil([&] { return mapOffset() == *start + 3 * 96; }, 10))
        << *start << " " << *mapOffset();
    xdotool("click --repeat 3 4");
    EXPECT_TRUE(support::waitUntil([&] { return mapOffset() == *start; }, 10)) << *mapOffset();

    // Over the settings panel, which keeps a finger from the map, the wheel leaves the map alone too.
    xdotool("mousemove --window %1 286 30 click 1");
    ASSERT_TRUE(support::waitUntil(settingsShown)) << "the settings panel did not open";
    xdotool("mousemove --window %1 160 300 click --repeat 3 5");
    EXPECT_EQ(windowSize(), "320x568");
    for (const char* key : {"F11", "alt+Return"}) {
        SCOPED_TRACE(key);
        xdotool(fmt::format("windowfocus --sync %1 key {}", key));
        EXPECT_TRUE(windowBecomes("1024x768")) << windowSize();
        xdotool(fmt::format("key {}", key));
        EXPECT_TRUE(windowBecomes("320x568")) << windowSize();
    }
    // The keys came after the wheel, so the game has had the wheel, and many frames since.
    EXPECT_EQ(mapOffset(), start) << "the wheel over the settings panel moved the map";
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
