/*
 * Pins down the frame loop, the default camera, the application life cycle, locale parsing and the
 * vibrator by what can be observed from outside: a trace string, a weak reference, a projected
 * point or a pixel. Tests that need a node tree or a window let a Stage step the frames, while the
 * scene replacement test steps the Director itself to control the time passed. The Director and
 * the Vibrator are process-wide singletons.
 */
#include "engine/actions/Actions.h"
#include "engine/render/LayerColor.h"
#include "engine/scene/Application.h"
#include "engine/scene/Vibrator.h"
#include "support/stage/Stage.h"

using namespace engine;
using support::looksLike;
using support::Stage;

namespace {

TEST(Director, AFrameRunsActionsThenUpdatesThenTimersThenDraws) {
    // Static, because a member function of a local struct cannot reach an automatic variable of
    // the test.
    static std::string trace;
    struct Updating : Node {
        void update(float) override { trace += "update "; }
    };
    Stage stage;
    Node* node = stage.add(create<Updating>());
    const ScopedListener drawn(Director::kAfterDrawEvent, [](CustomEvent&) { trace += "drawn"; });
    node->schedule("timer", [](float) { trace += "timer "; });
    // Almost the smallest int, so update precedes the timer by priority; the action must still run
    // ahead of it.
    node->scheduleUpdate(-2147483647);
    node->runAction(CallFunc::create([] { trace += "action "; }));

    // A step taken while stopped must add nothing, not even the draw event, or the trace would
    // start with an extra round.
    Director::getInstance()->stopAnimation();
    stage.step();
    Director::getInstance()->startAnimation();
    stage.step();
    EXPECT_EQ(trace, "action update timer drawn");
}

TEST(Director, ASceneIsReplacedBetweenFrames) {
    Director* director = Director::getInstance();
    Scene* first = Scene::create();
    const WeakRef<Scene> watch(first);
    director->replaceScene(first);
    EXPECT_EQ(director->getRunningScene(), first);
    // The nine-second delay leaves the sequence unfinished, so the old scene still has a running
    // action when it is replaced and must be freed regardless.
    first->runAction(
        Sequence::create(CallFunc::create([=] { director->replaceScene(Scene::create()); }), DelayTime::create(9)));

    director->step(0.1f);
    // The replacement was requested during this frame, so the old scene stays in place until the
    // frame is over.
    EXPECT_TRUE(first->isRunning());
    director->setNextDeltaTimeZero(true);
    director->step(0.1f);
    EXPECT_EQ(director->getDeltaTime(), 0);
    EXPECT_FALSE(watch);
    EXPECT_TRUE(director->getRunningScene()->isRunning());
}

TEST(Director, TheDesignWidthIsFixed) {
    Director* director = Director::getInstance();
    director->setHeadless({1080, 2160});
    director->setDesignResolutionSize(640, 1136);
    // The width stays 640 and the height follows the window's shape: 640 * 2160 / 1080 = 1280, not
    // the 1136 asked for.
    EXPECT_EQ(director->getWinSize(), Size(640, 1280));
}

TEST(Camera, MapsTheGroundPlaneOntoTheWindow) {
    Stage stage;
    const Camera* camera = Camera::getDefaultCamera();
    // The eye stands over the centre of a 640 x 1136 view, at 568 / tan(30°) = 983.8, which makes
    // one unit on the plane z = 0 one unit on the window.
    EXPECT_LT(glm::distance(camera->getPosition3D(), Vec3(320, 568, 983.8f)), 0.05f);
    EXPECT_LT(glm::distance(camera->projectGL({17, 1100, 0}), Vec2(17, 1100)), 0.01f);
    // Half way to the eye, distances from the centre double.
    EXPECT_LT(glm::distance(camera->projectGL({420, 468, 491.9f}), Vec2(520, 368)), 0.05f);
    // The inverse of projectGL: a ray through a window point meets the ground at that same point.
    EXPECT_LT(glm::distance(*camera->rayThrough({17, 1100}).intersect(Plane{}), Vec3(17, 1100, 0)), 0.01f);
}

TEST(Camera, DrawsWhereItProjects) {
    Stage stage(Stage::kOffscreenGL, {200, 300});
    Node* board = stage.add(Node::create());
    board->setPosition(20, 20);
    // A tilt of -30 degrees sinks the patch, 240 up the board, about 120 below the ground plane.
    // Its x of 20 to 32 therefore moves towards the centre at 100.
    board->setRotation3D({-30, 0, 0});
    auto* patch = LayerColor::create(Color4B(Color3B::kRed), 12, 12);
    patch->setPosition(0, 240);
    board->addChild(patch);

    const Vec2 seen = Camera::getDefaultCamera()->projectCenterOf(*patch);
    EXPECT_GT(seen.x, 45) << "far things move towards the centre";
    EXPECT_TRUE(looksLike(stage.pixel(static_cast<int>(seen.x), static_cast<int>(seen.y)), Color3B::kRed));
}

TEST(Application, BackgroundAndForegroundAlternate) {
    struct Traced : Application {
        bool applicationDidFinishLaunching() override { return trace += "launch ", true; }
        void applicationDidEnterBackground() override { trace += "back "; }
        void applicationWillEnterForeground() override { trace += "fore "; }
        void applicationWillTerminate() override { trace += "end"; }
        std::string trace;
    } app;
    // Before the launch this is ignored. Afterwards a repeated call changes nothing, and terminate
    // passes through the background once before it ends, which gives the second "back".
    app.enterBackground();
    ASSERT_TRUE(app.launch());
    for (int i = 0; i < 2; ++i) app.enterForeground();
    for (int i = 0; i < 2; ++i) app.enterBackground();
    for (int i = 0; i < 2; ++i) app.enterForeground();
    for (int i = 0; i < 2; ++i) app.terminate();
    app.enterForeground();
    EXPECT_EQ(app.trace, "launch back fore back end");
}

TEST(Application, ReadsLocaleNames) {
    // The encoding after the dot and the modifier after the @ are dropped. An unsupported language
    // such as sw keeps its code but counts as number 0, like English.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"C.UTF-8", "en", 0},     {"zh_CN.UTF-8", "zh-Hans", 1}, {"zh-Hant", "zh-Hant", 1},
        {"pt_BR@x", "pt-BR", 11}, {"id_ID", "in", 22},           {"tl", "tl", 24},
        {"sw", "sw", 0},
    };
    for (const auto& [locale, code, number] : cases) {
        Application::setSystemLanguage(locale);
        EXPECT_EQ(Application::getCurrentLanguageFullCode(), code);
        EXPECT_EQ(static_cast<int>(Application::getCurrentLanguage()), number) << locale;
    }
    // The device hook takes precedence over the locale set last, and the region after "ar" does
    // not matter.
    Application::deviceHooks().getCurrentLanguageFullCode = [] { return "ar-EG"; };
    EXPECT_EQ(Application::getCurrentLanguage(), LanguageType::Arabic);
}

TEST(Vibrator, IsSilentUntilSwitchedOn) {
    std::string felt;
    Vibrator* vibrator = Vibrator::getInstance();
    vibrator->setMotor(
        {[&](int a, int b) { felt += fmt::format("{},{} ", a, b); }, [&](const std::string& p) { felt += p; }});
    for (const char* pattern : {"off", "on"}) {
        vibrator->vibrate(30, 2);
        vibrator->playVibrationSequence(pattern);
        // Switched on only after the first round, so that round must leave no mark.
        vibrator->setEnable(true);
    }
    EXPECT_EQ(felt, "30,2 on");
}

}  // namespace
