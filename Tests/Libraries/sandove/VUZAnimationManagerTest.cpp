#include <cmath>
#include <limits>

#include "SceneTest.h"
#include "engine/actions/Actions.h"
#include "engine/core/EngineConfig.h"
#include "engine/core/MissingAssets.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Vibrator.h"
#include "engine/text/Label.h"
#include "sandove/SandoveAnim/SandoveAnim.h"

namespace sandove {
namespace {

using namespace engine;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using Notes = std::vector<std::string>;

// Turns a player's notices into lines that begin with the delegate's name. Two of these can share
// one list, which shows the order between them. The list is held by reference and must outlive the
// delegate.
struct NotingDelegate : VUZAnimationManagerDelegate {
    NotingDelegate(Notes& list, std::string who) : notes(list), name(std::move(who)) {}

    // The line reads name, event, timeline, tag, as in "delegate done intro 0". The overrides drop
    // the second argument, so no test here checks it.
    void note(const char* what, const std::string& timeline, int tag) {
        notes.push_back(fmt::format("{} {} {} {}", name, what, timeline, tag));
    }
    void completedAnimationSequenceNamed(const std::string& n, int, int tag) override { note("done", n, tag); }
    void completedAnimationAndPlayNextSequenceNamed(const std::string& n, int, int tag) override {
        note("next", n, tag);
    }
    void stopAnimationSequenceNamed(const std::string& n, int, int tag) override { note("stop", n, tag); }
    void animManagerReleased() override { notes.push_back(name + " released"); }

    Notes& notes;
    std::string name;
};

// Writes audio requests into the shared list instead of playing them. Overriding two overloads of
// playAudio would hide the rest of the base's, hence the using declaration.
struct NotingAudio : vuzprotocol::VuzAudioImpl {
    explicit NotingAudio(Notes& list) : notes(list) {}

    using VuzAudioImpl::playAudio;
    void playAudio(const std::string& name) override { notes.push_back("sound " + name); }
    void playAudio(const std::string& bank, const std::string& event, bool,
                   const std::vector<vuzprotocol::AudioParam>& params) override {
        // Notes the first parameter alone; at(0) throws on an empty list, so an event posted here
        // has to carry at least one.
        notes.push_back(fmt::format("post {} {} {}={}", bank, event, params.at(0).name, params.at(0).value));
    }
    void setEventVolume(const std::string&, const std::string&, int volume) override {
        notes.push_back(fmt::format("volume {}", volume));
    }

    Notes& notes;
};

class Timeline : public SceneTest {
protected:
    // This body runs before the fixture's members are destroyed, so scenes that are still on stage
    // go while the notes and both delegates can take a last notice, such as "listener released".
    ~Timeline() override { stage.scene()->removeAllChildren(); }

    /// Starts a run and takes its first frame, in which no time passes.
    void play(const std::string& name, float tween = 0) {
        // Because the first frame adds no time, the seconds that a test runs afterwards count from
        // the start of the timeline.
        player->runAnimationsForSequenceNamedTweenDuration(name, tween, noteEnd());
        stage.step();
    }
    // The enumerator's value picks the word: 0 is "chain", 1 is "complete" and 2 is "stop". The
    // function captures the fixture, so it must not be called once the fixture is gone.
    VUZAnimationManager::CompletionFunction noteEnd() {
        return [this](Node*, AnimationCompleteType type) {
            notes.push_back(std::array{"chain", "complete", "stop"}[static_cast<int>(type)]);
        };
    }

    // The order of these members matters, since they are initialised from top to bottom: the
    // delegates bind to the notes, the player comes from the scene, and the box is looked up in
    // it.
    Notes notes;
    NotingDelegate delegate{notes, "delegate"}, listener{notes, "listener"};
    Host* scene = show("motion");
    VUZAnimationManager* player = scene->player();
    Node* box = scene->get("box");
};

// Each row holds the values after another half second, or 30 frames, of the two-second "move". The
// rotation falls by an even 85 degrees per row, from 265 to 10, so it is interpolated as a plain
// number and does not take the shorter way round. The scale stops at 5 once its last keyframe has
// passed.
TEST_F(Timeline, InterpolatesFrameByFrame) {
    const struct {
        float x, y, rotation, scaleY, shareX, shareY;
    } halfSeconds[] = {
        {60, 30, 265, 1, 150, 87.5}, {120, 60, 180, 3, 100, 75}, {145, 60, 95, 5, 50, 62.5}, {220, 60, 10, 5, 0, 50}};
    play("move");
    EXPECT_THAT(box->getPosition(), IsAt(0, 0));
    for (const auto& expected : halfSeconds) {
        // Checked before each step, so an end reported anywhere earlier than the last 30 frames
        // fails.
        EXPECT_THAT(notes, IsEmpty());
        stage.step(30);
        EXPECT_THAT(box->getPosition(), IsAt(expected.x, expected.y));
        EXPECT_NEAR(box->getRotation(), expected.rotation, 0.01);
        EXPECT_NEAR(box->getScaleY(), expected.scaleY, 0.01);
        EXPECT_THAT(scene->get("share")->getPosition(), IsAt(expected.shareX, expected.shareY));
    }
    EXPECT_THAT(notes, ElementsAre("complete"));
    EXPECT_EQ(player->getLastCompletedSequenceName(), "move");
    EXPECT_EQ(player->getRunningSequenceName(), "");
}

// Starting a timeline puts back the properties that it has no track for. "fade" takes the opacity
// to about 50 halfway, and "jump", which does not animate it, brings back 200.
TEST_F(Timeline, RestoresWhatItDoesNotAnimate) {
    play("fade");
    stage.run(0.5);
    EXPECT_NEAR(box->getOpacity(), 50, 1);
    EXPECT_TRUE(support::looksLike(box->getColor(), {100, 50, 0}));

    play("jump");
    EXPECT_EQ(box->getRotation(), 90);
    EXPECT_EQ(box->getOpacity(), 200);

    play("curve");
    stage.run(0.5);
    EXPECT_LT(glm::distance(box->getPosition(), Vec2(50, 50)), 1);

    // Shows the first frame of "fade" without running it: a second later the opacity is still 0,
    // and the position that "curve" had changed is back at (10, 10). It also stops "curve", which
    // accounts for the third "stop".
    player->refreshStatusOnFirstFream(player->getSequenceId("fade"), 0);
    stage.run(1);
    EXPECT_EQ(box->getOpacity(), 0);
    EXPECT_THAT(box->getPosition(), IsAt(10, 10));
    EXPECT_THAT(notes, ElementsAre("stop", "stop", "stop"));
}

TEST_F(Timeline, SwitchesDiscretePropertiesAtTheirKeyframes) {
    // Looks the nodes up and reads them anew at each call, so one comparison covers four kinds of
    // property at the same frame.
    const auto state = [&] {
        return std::tuple(box->isVisible(), scene->get<Sprite>("picture")->getSpriteFrame()->getName(),
                          scene->get<Label>("label")->getString(), scene->get<Control>("button")->isEnabled());
    };
    play("flip");
    EXPECT_EQ(state(), std::tuple(true, "green.png", "loaded", true));
    // The switch lies between frames 29 and 31. Checking on both sides of it leaves open on which
    // side frame 30 itself falls.
    stage.step(29);
    EXPECT_EQ(state(), std::tuple(true, "green.png", "first", true));
    stage.step(2);
    EXPECT_EQ(state(), std::tuple(false, "blue.png", "second", false));
    play("outro");
    EXPECT_EQ(state(), std::tuple(true, "red.png", "loaded", true));
}

// With a tween of 0.5 the tracks start half a second late: after 1 second in all, the box is where
// an undelayed "move" has it after 0.5.
TEST_F(Timeline, TweenDelaysTracksAndTheEndWhileSpeedOnlyHurriesTracks) {
    play("move", 0.5);
    stage.run(0.4);
    EXPECT_THAT(box->getPosition(), IsAt(10, 10));
    stage.run(0.6);
    EXPECT_THAT(box->getPosition(), IsAt(60, 30));

    // At double speed, 0.25 seconds cover half a second of track, so the box reaches (120, 60).
    // The end keeps its own clock at 2 + 0.5 = 2.5 seconds: nothing is noted at 2.45, and
    // "complete" is there at 2.55.
    player->updateSpeed(2);
    stage.run(0.25);
    EXPECT_THAT(box->getPosition(), IsAt(120, 60));
    stage.run(1.2);
    EXPECT_THAT(notes, IsEmpty());
    stage.run(0.1);
    EXPECT_THAT(notes, ElementsAre("complete"));
}

// At a chain the completion function is told first, then the player's delegate, then the run's
// listener, with "next" before "done" for both. The completion function and the delegate also hear
// the end of the chained "outro", while the listener does not.
TEST_F(Timeline, ReportsChainsAndStopsInOrder) {
    const int intro = player->getSequenceId("intro");
    player->setDelegate(&delegate);
    player->runAnimationsForSequenceIdTweenDuration(intro, 0, noteEnd(), &listener);
    stage.run(1.1);
    EXPECT_THAT(notes, ElementsAre("chain", "delegate next intro 0", "delegate done intro 0", "listener next intro 0",
                                   "listener done intro 0", "complete", "delegate done outro 0"));

    notes.clear();
    // The tag 7 outlasts the run that it was given with: "outro" and the second "intro" report it
    // as well. The stop notice caused by starting "outro" carries 0 instead, while the one from
    // stopAllNodeAction carries 7.
    player->runAnimationsWithTag(intro, 7);
    // A name that the scene does not have leaves "intro" running, so no note comes of it; it is
    // listed among the missing assets.
    player->runAnimations("nothing");
    player->runAnimations("outro");
    stage.run(0.6);
    player->runAnimationsWithListen(intro, &listener);
    player->stopAllNodeAction();
    // A second more shows that a stopped run neither ends nor chains later.
    stage.run(1);
    EXPECT_THAT(notes, ElementsAre("delegate stop intro 0", "delegate done outro 7", "delegate stop intro 7",
                                   "listener stop intro 7"));
    EXPECT_THAT(MissingAssets::list(), Contains("timeline:motion.sandove/nothing"));
}

// Id 0 belongs to "move", so a scene with no autoplay id starts with it, and an "intro" with no
// chained id goes on to it. Leaving an id out is therefore not a way to say "none".
TEST_F(Timeline, AnAbsentAutoplayOrChainedIdMeansTimelineZero) {
    auto file = copyOf("motion");
    file.clear_autoplaysequenceid();
    for (auto& timeline : *file.mutable_sequences()) {
        if (file.stringcache(timeline.name()) == "intro") timeline.clear_chainedsequenceid();
    }
    scene = stage.add(load(file));
    player = scene->player();
    EXPECT_EQ(player->getRunningSequenceName(), "move");
    play("intro");
    stage.run(0.6);
    EXPECT_EQ(player->getRunningSequenceName(), "move");
}

// Starting "jump" stops "move", whose completion function starts "fade" in the middle of that
// call. The later request wins: "jump" is itself stopped, giving the single "stop", and "fade"
// plays to its end at an opacity of 100.
TEST_F(Timeline, ARunStartedByAStopNoticeStands) {
    player->runAnimationsForSequenceNamedTweenDuration("move", 0, [&](auto...) { player->runAnimations("fade"); });
    play("jump");
    EXPECT_THAT(notes, ElementsAre("stop"));
    stage.run(1.1);
    EXPECT_EQ(player->getLastCompletedSequenceName(), "fade");
    EXPECT_EQ(box->getOpacity(), 100);
}

TEST_F(Timeline, FiresItsChannels) {
    auto file = copyOf("motion");
    // The keyframe is given no time and is the first to be heard. The pitch and gain set below do
    // not show in the notes, since the overload that is called takes just a name, which arrives
    // without its extension.
    auto* sound = file.mutable_sequences()->rbegin()->add_soundkeyframes();
    sound->set_soundfile(intern(file, "ui/click.ogg"));
    sound->set_pitch(1.5f);
    sound->set_gain(0.5f);
    scene = stage.add(load(file));
    player = scene->player();

    // The audio and the vibrator are reached through shared instances, so the recorders are put in
    // place before the timeline plays.
    vuzprotocol::VuzAudio::getInstance()->setAudioImpl(std::make_shared<NotingAudio>(notes));
    Vibrator::getInstance()->setEnable(true);
    Vibrator::getInstance()->setMotor({[&](int a, int b) { notes.push_back(fmt::format("shake {} {}", a, b)); },
                                       [&](const std::string& pattern) { notes.push_back(pattern); }});
    // The note adds the scene's own record of calls as it stands when the event arrives. It is
    // empty the first time, so the event goes out before the scene's method is called; in the
    // second run it holds the "k" of the first.
    const ScopedListener cue("__CallFuncSelector__onCue", [&](CustomEvent&) { notes.push_back("cue" + scene->calls); });
    const ScopedListener bell(VUZAnimationManager::kWiseEvent,
                              [&](CustomEvent& event) { notes.push_back(*static_cast<std::string*>(event.userData)); });
    play("noisy");
    stage.run(1);
    EXPECT_THAT(notes, ElementsAre("sound ui/click", "cue", "bell", "volume 70", "post ui.bnk pop pitch=2",
                                   "shake 30 200", "1,2", "complete"));

    notes.clear();
    // Switching scene audio off silences the sound, the volume and the posted event, but not the
    // callbacks or the vibration.
    EngineConfig::setSceneAudioEnable(false);
    play("noisy");
    stage.run(0.75);
    // Stopping "noisy" at 0.75 seconds drops the channels still to come: the pattern "1,2" is not
    // heard in the 0.2 seconds that follow.
    play("outro");
    stage.run(0.2);
    EXPECT_THAT(notes, ElementsAre("cuek", "bell", "shake 30 200", "stop"));
}

// Two callbacks share the time 0.25 and both must fire. By 0.3 seconds there are two calls,
// although the tween of 0.5 is still running, and the third has come by 0.55. The end does wait
// for the tween: it falls between 1.45 and 1.55 seconds.
TEST_F(Timeline, ChannelsKeepTheirTimesWhileTracksWaitForTheTween) {
    auto file = copyOf("motion");
    auto& noisy = *file.mutable_sequences()->rbegin();
    noisy.clear_callbackkeyframes();
    for (const float time : {0.25f, 0.25f, 0.5f}) {
        auto* key = noisy.add_callbackkeyframes();
        key->set_time(time);
        key->set_selectorname(intern(file, "onCue"));
        key->set_targettype(1);
    }
    scene = stage.add(load(file));
    player = scene->player();

    play("noisy", 0.5);
    stage.run(0.3);
    EXPECT_EQ(scene->calls, "kk");
    stage.run(0.25);
    EXPECT_EQ(scene->calls, "kkk");
    stage.run(0.9);
    EXPECT_THAT(notes, IsEmpty());
    stage.run(0.1);
    EXPECT_THAT(notes, ElementsAre("complete"));
}

TEST_F(Timeline, TakesEachEasingsParametersFromItsOwnMember) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // The opacity after a quarter of "fade", which runs from 0 to 100 in a second.
    const struct {
        // Type 0 in the table stands for no easing message at all, while the other types are
        // written into the file.
        int type;
        // Written to the one-parameter member of the options, where the curve goes to the
        // four-parameter one. A row that fills just one of them shows which member its type reads.
        std::optional<float> rate;
        std::optional<std::array<float, 4>> curve;
        // For instance, type 2 with a rate of 2 gives 0.25 squared, or 0.0625, hence 6; without a
        // rate the power is 0, which gives 1 and hence 100.
        int opacity;
    } cases[] = {
        {0, {}, {}, 100},                      // an absent easing jumps at once
        {1, 3, {}, 25},                        // linear takes no parameter
        {2, 2, {}, 6},                         // a rate of 2
        {2, {}, {{1, 1, 1, 1}}, 100},          // no rate, so 0
        {35, {}, {}, 25},                      // control points (0, 0) and (0, 0): a straight line
        {35, 0.5, {}, 25},                     // the same
        {35, {}, {{0.42f, 0, 0.58f, 1}}, 13},  // the usual ease in and out
        // What cannot ease is read as the straight line: rates below 0 or no finite number, and curves of them.
        {2, -1, {}, 25},
        {3, std::nanf(""), {}, 25},
        {4, kInf, {}, 25},
        {35, {}, {{0.5f, std::nanf(""), 0.5f, 1}}, 25},
        {35, {}, {{0.5f, -kInf, 0.5f, 1}}, 25},
        {35, {}, {{-5, 0, 7, 1}}, 25},  // times cut into 0 to 1
        // An elastic curve out, at its usual period and at a period of its own; one that is no finite number, or so
        // short that a turn over it is beyond a float, is the usual one.
        {6, {}, {}, 91},
        {6, 0.5f, {}, 118},
        {6, std::nanf(""), {}, 91},
        {6, kInf, {}, 91},
        {6, 1e-39f, {}, 91},
        {6, -1e-39f, {}, 91},
        // A type that no easing has is named as the scene is read, and eased straight.
        {36, {}, {}, 25},
        {-1, {}, {}, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto file = copyOf("motion");
        for (auto& timeline : *file.mutable_root()->mutable_children(0)->mutable_animatedproperties()) {
            for (auto& track : *timeline.mutable_properties()) {
                // Tracks refer to their names by index into the file's string cache, so the text
                // has to be looked up before comparing.
                if (file.stringcache(track.name()) != "opacity") continue;
                auto& key = *track.mutable_keyframes(0);
                key.clear_easing();
                // Calling a mutable accessor creates the message, so it is called just for rows
                // that need it; otherwise an absent easing could not be tested.
                if (c.type != 0) key.mutable_easing()->set_type(c.type);
                if (c.rate) key.mutable_easing()->mutable_opt()->mutable_easing1fopt()->set_param(*c.rate);
                if (c.curve) {
                    auto& points = *key.mutable_easing()->mutable_opt()->mutable_easing4fopt();
                    points.set_x1((*c.curve)[0]);
                    points.set_y1((*c.curve)[1]);
                    points.set_x2((*c.curve)[2]);
                    points.set_y2((*c.curve)[3]);
                }
            }
        }
        scene = stage.add(load(file));
        player = scene->player();
        box = scene->get("box");
        play("fade");
        stage.run(0.25);
        EXPECT_NEAR(box->getOpacity(), c.opacity, 2);
        // The scene, player and box must not be used after this until the next row sets them
        // again.
        scene->removeFromParent();
    }
    // The reader names the bad type and replaces it, so the player's own message, which begins
    // "Unknown easing type", does not appear when the timeline plays.
    EXPECT_EQ(log.count("an unknown easing type 36, eased straight"), 1);
    EXPECT_EQ(log.count("an unknown easing type -1, eased straight"), 1);
    EXPECT_EQ(log.count("Unknown easing type"), 0);
}

// A timing curve's progress runs up to three quarters of its larger control value past its ends: one of 1e37 took a
// move of 120 points past a float's end. A control progress beyond 10 either way is cut to it, with a line.
TEST_F(Timeline, ATimingCurvesProgressIsBoundedSoThatItsPropertyStaysFinite) {
    // The box moves from (0, 0) to (120, 60) in the first second of "move"; with control times of 1/3 and 2/3 the
    // curve's parameter is the elapsed fraction u, and its progress (3 (1 - u) y + u^2) u for both control values y.
    const auto progress = [](float y, float u) { return (3 * (1 - u) * y + u * u) * u; };
    // With a control value of 10 the progress at a quarter is (3 * 0.75 * 10 + 0.0625) * 0.25,
    // about 5.64, which puts the box near x = 677. Exactly 10 is within the bound and gives no
    // line, while 11 is cut to 10 and is named.
    const struct {
        float y;
        float reached;  ///< the control value that the curve eases with
        bool named;
    } cases[] = {{1e37f, 10, true}, {11, 10, true}, {10, 10, false}, {-1e37f, -10, true}, {2, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        auto file = copyOf("motion");
        // One line is expected for each curve that is cut, so the count of edited tracks is the
        // count of lines to look for.
        int curves = 0;  // of the box's position in each of its timelines
        for (auto& timeline : *file.mutable_root()->mutable_children(0)->mutable_animatedproperties()) {
            for (auto& track : *timeline.mutable_properties()) {
                if (file.stringcache(track.name()) != "position") continue;
                ++curves;
                auto& easing = *track.mutable_keyframes(0)->mutable_easing();
                easing.set_type(static_cast<int>(VUZKeyframe::EasingType::Bezier));
                auto& points = *easing.mutable_opt()->mutable_easing4fopt();
                points.set_x1(1.0f / 3), points.set_y1(c.y), points.set_x2(2.0f / 3), points.set_y2(c.y);
            }
        }
        // Has to exist before the load, because the cut is reported as the file is read. A new
        // capture for each row starts its count from zero.
        const support::LogCapture lines;
        scene = stage.add(load(file));
        player = scene->player();
        box = scene->get("box");
        EXPECT_EQ(lines.count("its progress cut into -10 to 10"), c.named ? curves : 0);
        play("move");
        stage.run(0.25);
        const float expected = progress(c.reached, 0.25f);
        EXPECT_NEAR(box->getPositionX(), 120 * expected, 5);
        EXPECT_NEAR(box->getPositionY(), 60 * expected, 3);
        scene->removeFromParent();
    }
}

// Just the page's player is told to run, yet a node inside the nested badge is checked along with
// the badge itself. The dot still has a scale of 2 at 0.4 seconds and has grown by 1.1.
TEST_F(Timeline, DrivesSubScenes) {
    Host* page = show("page");
    Host* badge = page->get<Host>("badge");
    page->player()->runAnimations("show");
    stage.run(0.4);
    EXPECT_EQ(badge->get("dot")->getScale(), 2);
    stage.run(0.7);
    EXPECT_THAT(badge->getPosition(), IsAt(100, 0));
    EXPECT_NEAR(badge->get("dot")->getScale(), 3.15, 0.06);
}

// Running actions must not keep a removed node alive. "fade" is then played with its box gone, so
// the player has to cope with tracks whose node no longer exists. The raw box pointer is not used
// after its removal.
TEST_F(Timeline, HoldsNoNodeAlive) {
    play("move");
    const WeakRef weakBox(box);
    box->removeFromParent();
    stage.step();
    EXPECT_FALSE(weakBox);
    play("fade");

    player->runAnimationsWithListen(player->getSequenceId("noisy"), &listener);
    stage.run(0.1);
    const WeakRef weakScene(scene);
    scene->removeFromParent();
    stage.step();
    EXPECT_FALSE(weakScene);
    // A listener still attached when the scene goes is told of the release, and that is the last
    // thing noted.
    EXPECT_EQ(notes.back(), "listener released");
}

// Covers a scene that is loaded but not put on stage, and one that is removed by its own
// completion function while it passes to the next timeline. That function is called once: the
// chained "outro" reports nothing more.
TEST_F(Timeline, LetsGoOfScenesThatAreNeverShownOrLeaveAsTheyChain) {
    const WeakRef neverShown(load("badge")->get("dot"));
    const WeakRef weakScene(scene);
    player->runAnimationsForSequenceNamedTweenDuration("intro", 0, [&](Node* root, auto) {
        notes.push_back("end");
        root->removeFromParent();
    });
    stage.run(0.6);
    EXPECT_FALSE(neverShown);
    EXPECT_FALSE(weakScene);
    EXPECT_THAT(notes, ElementsAre("end"));
}

// What a script that controls the scene would bind: the player keeps it, holds what it is given, and acts on none of
// it.
TEST_F(Timeline, KeepsAScriptsDocumentWithoutActingOnIt) {
    // Counts its calls, so the test can tell that the player holds the target without using the
    // callback.
    struct Target : Ref {
        void onCompleted() { ++calls; }
        int calls = 0;
    };
    int funcCalls = 0;
    const RefPtr<CallFunc> first = CallFunc::create([&] { ++funcCalls; }), second = CallFunc::create([] {});
    const auto target = makeRef<Target>(), other = makeRef<Target>();
    // Each is held here, and the actions also by the autorelease pool.
    const unsigned boxReferences = box->getReferenceCount(), actionReferences = first->getReferenceCount();

    player->addDocumentOutletName("box");
    player->addDocumentOutletNode(box);
    player->addDocumentCallbackName("onCue");
    player->addDocumentCallbackNode(box);
    player->addDocumentCallbackControlEvents(Control::EventType::TouchDown);
    player->setDocumentControllerName("MotionController");
    // The player keeps one reference for each name. Setting another action under "cue" lets go of
    // the first one, and the second, now under two names, is counted twice.
    player->setCallFunc(first, "cue");
    player->setCallFunc(second, "other");
    EXPECT_EQ(first->getReferenceCount(), actionReferences + 1);
    player->setCallFunc(second, "cue");
    EXPECT_EQ(first->getReferenceCount(), actionReferences);
    EXPECT_EQ(second->getReferenceCount(), actionReferences + 2);
    // The cast fits a method of Target to the player's selector type, so it must be paired with an
    // object that is a Target.
    const auto completed = static_cast<VUZAnimationManager::CompletedSelector>(&Target::onCompleted);
    player->setAnimationCompletedCallback(target, completed);
    player->setAnimationCompletedCallback(other, completed);
    // The one remaining reference is the test's own, so replacing the target released it; its
    // successor has the test's and the player's.
    EXPECT_EQ(target->getReferenceCount(), 1u);
    EXPECT_EQ(other->getReferenceCount(), 2u);

    EXPECT_EQ(player->getDocumentOutletNames(), (ValueVector{Value("box")}));
    EXPECT_THAT(player->getDocumentOutletNodes(), ElementsAre(box));
    EXPECT_EQ(player->getDocumentCallbackNames(), (ValueVector{Value("onCue")}));
    EXPECT_THAT(player->getDocumentCallbackNodes(), ElementsAre(box));
    EXPECT_EQ(player->getDocumentCallbackControlEvents(),
              (ValueVector{Value(static_cast<int>(Control::EventType::TouchDown))}));
    EXPECT_EQ(player->getDocumentControllerName(), "MotionController");
    // The box is held twice, once in the outlet list and once in the callback list.
    EXPECT_EQ(box->getReferenceCount(), boxReferences + 2);

    // Runs that end, and callback keyframes, call none of it and add no keyframe callback.
    play("intro");
    stage.run(1.1);
    play("noisy");
    stage.run(1);
    EXPECT_THAT(notes, Contains("complete"));
    EXPECT_EQ(funcCalls, 0);
    EXPECT_EQ(other->calls, 0);
    EXPECT_THAT(player->getKeyframeCallbacks(), IsEmpty());
}

// With its stored properties, "share" ends "move" at (0, 50). Without them, the same keyframes
// bring it to (100, 50).
TEST_F(Timeline, PlacesANodeWithoutAStoredPositionInPlainPoints) {
    auto file = copyOf("motion");
    file.mutable_root()->mutable_children(1)->clear_properties();
    scene = stage.add(load(file));
    scene->player()->runAnimations("move");
    stage.run(2.1);
    EXPECT_THAT(scene->get("share")->getPosition(), IsAt(100, 50));
}

// A node that "move" has no tracks for gets null. For the box, the given offset is added to the
// path: (220, 60) plus (5, -5) gives (225, 55).
TEST_F(Timeline, LendsTheTracksOfOneNodeAsAnAction) {
    EXPECT_EQ(player->getNodeAniByName("move", scene, {}), nullptr);
    box->runAction(player->getNodeAniByName("move", box, {5, -5}));
    stage.run(2.1);
    EXPECT_THAT(box->getPosition(), IsAt(225, 55));
    EXPECT_NEAR(box->getScaleX(), 3, 0.001);
}

TEST_F(Timeline, EasesByNumber) {
    // The progress after a quarter of the time.
    const struct {
        int type;
        VUZKeyframe::EasingOptions options;
        float progress;
    } cases[] = {{0, {}, 1},        {1, {}, 0.25},     {2, {3}, 0.0156},   {3, {2}, 0.5},
                 {6, {0}, 0.9116},  {7, {0}, -0.0078}, {7, {0.45}, 0.012}, {9, {}, 0.4727},
                 {11, {}, -0.0641}, {15, {}, 0.3827},  {20, {}, 0.0318},   {25, {}, 0.125},
                 {27, {}, 0.5781},  {30, {}, 0.6836},  {34, {}, 0.0156},   {35, {0.42, 0, 0.58, 1}, 0.129},
                 {36, {}, 0.25},    {-1, {}, 0.25}};
    for (const auto& c : cases) {
        // A value that none of the rows expects, so an easing that fails to pass its update on is
        // caught.
        float progress = -9;
        // Runs from 0 to 1, so the number handed to the function is the eased progress itself.
        auto* inner = ActionFloat::create(1, 0, 1, [&](float value) { progress = value; });
        auto* eased = VUZAnimationManager::getEaseAction(inner, VUZKeyframe::EasingType{c.type}, c.options);
        // The action is driven by hand, without the stage: it is started once and then updated
        // straight to a quarter of its time.
        eased->startWithTarget(box);
        eased->update(0.25);
        EXPECT_NEAR(progress, c.progress, 0.001) << c.type;
    }
    // Asked for directly, with no file read beforehand, the player itself names the unknown type
    // and eases straight.
    EXPECT_EQ(log.count("Unknown easing type 36"), 1);
}

TEST_F(Timeline, AnimationFilesFitTheirPathBetweenTwoPoints) {
    auto* animation = SandoveAnim::createFromAnimFile("arc.anim");
    EXPECT_EQ(animation->duration, 2);
    EXPECT_THAT(animation->endPoint, IsAt(100, 0));

    // Twice as long, and pointing up.
    animation->startPoint = {300, 100};
    animation->endPoint = {300, 300};
    box->runAction(animation->getAction(true));
    stage.step();
    EXPECT_THAT(box->getPosition(), IsAt(300, 100));
    EXPECT_FLOAT_EQ(box->getScale(), 0.8);
    stage.run(0.5);
    EXPECT_THAT(box->getPosition(), IsAt(200, 200));
    stage.run(0.25);
    EXPECT_NEAR(box->getRotation(), -45, 5);
    stage.run(1);
    EXPECT_THAT(box->getPosition(), IsAt(300, 300));
    EXPECT_FLOAT_EQ(box->getScale(), 1.5);
    // At 1.75 seconds the box is already at its end point, but the action lasts for the file's
    // full 2 seconds.
    EXPECT_EQ(box->getNumberOfRunningActions(), 1u);
}

// Each of the four names must yield an action that can be run, and a line in the log. "absent" is
// not written here, "spin" has another root type, "still" has neither timelines nor children, and
// "unknown" breaks off while being read.
TEST_F(Timeline, BadAnimationFilesStillGiveActions) {
    auto file = copyOf("badge");
    rename(file, "QCoreLayer", "Node");
    support::writeAsset("spin.vuzanim", file.SerializeAsString());
    // A property of a type that the reader does not know ends its reading.
    auto unknown = file;
    unknown.mutable_root()->add_properties()->set_type(std::numeric_limits<int32_t>::min());
    support::writeAsset("unknown.vuzanim", unknown.SerializeAsString());
    file.clear_sequences();
    file.mutable_root()->clear_children();
    support::writeAsset("still.vuzanim", file.SerializeAsString());
    for (const std::string name : {"absent", "still", "spin", "unknown"}) {
        box->runAction(SandoveAnim::createFromAnimFile(name)->getAction(false));
        stage.run(1.1);
        // Either message will do; the sum is above 0 if at least one of them names this file.
        EXPECT_GT(log.count("'" + name + ".vuzanim' must have") + log.count("'" + name + ".vuzanim' cannot be read"),
                  0);
    }
    EXPECT_EQ(box->getRotation(), 90);
}

}  // namespace
}  // namespace sandove
