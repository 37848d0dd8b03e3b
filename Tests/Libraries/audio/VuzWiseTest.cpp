// The audio service's own rules, with no card: what it hands out, what it stops, and how its banks come and go.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>

#include "audio/LibCsv.h"
#include "audio/VuzWise.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "sound/Engine.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/Time.h"

namespace {

// Returns the file's raw bytes, or an empty string if it cannot be opened, so a wrong name shows
// up only in what the caller does with the result.
std::string packed(const std::string& name) {
    std::ifstream file(support::contentFolder() / "bin/res_sound" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The search path lets the service find its banks by bare name, so it has to be added before the
// first service() call. service() asks for the instance each time instead of keeping a reference,
// so a test that resets the service carries on with whatever instance is current.
class Service : public testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance()->addSearchPath("bin/res_sound", true); }

    static VuzWise& service() { return *VuzWise::getInstance(); }
};

TEST_F(Service, HandsOutNoInstanceMarkerAsAPlayingId) {
    // A run of ids is checked, not just the first, so that an id sequence reaching either marker
    // within forty posts would fail.
    for (int post = 0; post < 40; ++post) {
        const VWReturn result = service().postEvent("Sound_UI_Button", true);
        ASSERT_NE(result.playingId, sound::kRefused);
        ASSERT_NE(result.playingId, sound::kNoInstance);
    }
}

TEST_F(Service, AfterTerminationNothingRendersAndPostsAreRefused) {
    // The pointer is kept so that the later calls address the very instance that was terminated,
    // without going through getInstance() again.
    VuzWise* running = &service();
    ASSERT_TRUE(engine::Scheduler::getInstance()->isUpdateScheduled(running));
    running->applicationWillTerminate();
    EXPECT_FALSE(engine::Scheduler::getInstance()->isUpdateScheduled(running));

    support::runFor(1);
    EXPECT_EQ(running->postEvent("Sound_UI_Button", true).playingId, sound::kRefused);
    EXPECT_FALSE(sound::Engine::getInstance()->render());
}

TEST_F(Service, AResetServiceStartsAfreshAndPlaysAgain) {
    int ends = 0;
    ASSERT_NE(service().postEvent("Sound_UI_Button", false, [&] { ++ends; }).playingId, sound::kRefused);
    service().clearAndReset();
    support::runFor(1);
    // The second is long enough for the sound to finish: the same event posted below does end
    // within one. Zero here therefore means that the callback was dropped, not that it is late.
    EXPECT_EQ(ends, 0) << "a reset forgets what played";

    // The fresh service has its main bank listed again without the test loading anything.
    EXPECT_EQ(service().getAllBanks(), std::vector<std::string>{"Main"});
    ASSERT_NE(service().postEvent("Sound_UI_Button", false, [&] { ++ends; }).playingId, sound::kRefused);
    support::runFor(1);
    EXPECT_EQ(ends, 1);
}

TEST_F(Service, StoppingEverythingReachesEventsWithAVolumeOfTheirOwn) {
    // Only the jingle gets a volume of its own. BGM_Bamboo is posted without one, for comparison,
    // so a stop that reaches just one of the two kinds is caught.
    ASSERT_EQ(service().setEventVolume("Main.bnk", "sg_a_25.mp3", 40).resultCode, VW_VolumeSet);
    int quieter = 0, plain = 0;
    ASSERT_NE(service().postEvent("sg_a_25.mp3", true, [&] { ++quieter; }).playingId, sound::kRefused);
    ASSERT_NE(service().postEvent("BGM_Bamboo", true, [&] { ++plain; }).playingId, sound::kRefused);
    // Lets both posts start before they are stopped.
    support::step();

    service().stopAllEvent(0);
    support::step();
    support::step();
    // The music loops, so its end can come only from the stop. Exactly one also rules out an end
    // reported twice.
    EXPECT_EQ(quieter, 1);
    EXPECT_EQ(plain, 1);
}

// A fade longer than the milliseconds of an int saturates: the event fades for that long instead of stopping at once.
TEST_F(Service, AFadeOfAnyLengthIsAFade) {
    int ends = 0;
    ASSERT_NE(service().postEvent("BGM_Bamboo", true, [&] { ++ends; }).playingId, sound::kRefused);
    support::step();
    // The argument is in seconds: 3e6 s is 3,000,000,000 ms, above the 2,147,483,647 that a 32-bit
    // int holds. Saturated, the fade still lasts over 24 days, so one second later the music must
    // not have ended.
    service().stopAllEvent(3e6f);
    support::runFor(1);
    EXPECT_EQ(ends, 0);
    // A stop with no fade must also cut short the long fade that is already running.
    service().stopAllEvent(0);
    support::runFor(1);
    EXPECT_EQ(ends, 1);
}

TEST_F(Service, PausingEverythingHoldsEventsWithAVolumeOfTheirOwn) {
    ASSERT_EQ(service().setEventVolume("Main.bnk", "sg_a_25.mp3", 40).resultCode, VW_VolumeSet);
    int ends = 0;
    ASSERT_NE(service().postEvent("sg_a_25.mp3", true, [&] { ++ends; }).playingId, sound::kRefused);
    support::step();

    service().pauseAllEvent(0);
    // Five seconds is well past the length of the jingle, so a pause that missed it would show as
    // an end here.
    support::runFor(5);
    EXPECT_EQ(ends, 0) << "a paused jingle of about a second";
    service().resumeAllEvent(0);
    // The end arriving now shows that the jingle was held and not discarded by the pause.
    support::runFor(5);
    EXPECT_EQ(ends, 1);
}

TEST_F(Service, EachSettingIsStashedAndAppliedInItsOwnSlot) {
    struct Settings {
        bool music, effects, vibration;
        bool operator==(const Settings&) const = default;
    };
    // Reads the live settings, not the stashed ones.
    const auto now = [] {
        return Settings{service().isBGMEnable(), service().isSFXEnable(), service().isVibrateEnable()};
    };
    // Nothing stashed yet reads as on.
    service().setBGMEnable(false);
    service().setSFXEnable(false);
    service().setVibrateEnable(false);
    // All three were just switched off, so applying an empty stash has to turn them back on
    // visibly; had they been on already, the check would prove nothing.
    service().applyStashedBGMStatus();
    service().applyStashedSFXStatus();
    service().applyStashedVibrateStatus();
    EXPECT_EQ(now(), (Settings{true, true, true}));

    // Two patterns that tell any two slots apart.
    for (const Settings stashed : {Settings{false, true, true}, Settings{true, true, false}}) {
        // Over the two rounds music reads off, on; effects on, on; vibration on, off. No two
        // sequences are equal, so settings that shared or swapped a slot would fail in at least
        // one round.
        SCOPED_TRACE(testing::Message() << stashed.music << stashed.effects << stashed.vibration);
        service().setBGMEnable(stashed.music);
        service().setSFXEnable(stashed.effects);
        service().setVibrateEnable(stashed.vibration);
        service().stashBGMStatus();
        service().stashSFXStatus();
        service().stashVibrateStatus();
        // Inverting each live setting makes it differ from its stashed value, so the apply below
        // must restore all three, and a stash that followed the live value would be caught.
        service().switchBGMStatus();
        service().switchSFXStatus();
        service().switchVibrateStatus();
        EXPECT_EQ(now(), (Settings{!stashed.music, !stashed.effects, !stashed.vibration}));
        service().applyStashedBGMStatus();
        service().applyStashedSFXStatus();
        service().applyStashedVibrateStatus();
        EXPECT_EQ(now(), stashed);
    }
}

TEST_F(Service, TheOutputVolumeIsAPercentWithNoUpperLimit) {
    // The gain is the percentage divided by 100: 40 gives 0.4 and 150 gives 1.5, above unity.
    // Negative input is held at 0.
    const struct {
        int percent;
        float gain;
    } cases[] = {{-20, 0}, {100, 1}, {150, 1.5f}, {40, 0.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        service().setVolume(c.percent);
        // The output volume ends up as the volume of the default game object, which is where it is
        // read back.
        EXPECT_FLOAT_EQ(sound::Engine::getInstance()->findObject(VuzWise::kDefaultObject)->volume, c.gain);
    }
}

TEST_F(Service, APositionedEventPlaysOncePerNodeAtATime) {
    const engine::RefPtr<engine::Node> left = engine::Node::create(), right = engine::Node::create();
    int leftEnds = 0, repeatEnds = 0, rightEnds = 0;
    service().post3DEvent("Sound_UI_Button", left.get(), [&] { ++leftEnds; });
    // Same event on the same node while the first still plays: this post is dropped and its
    // callback is never called. The other node below is independent and plays.
    service().post3DEvent("Sound_UI_Button", left.get(), [&] { ++repeatEnds; });
    service().post3DEvent("Sound_UI_Button", right.get(), [&] { ++rightEnds; });
    support::runFor(5);
    EXPECT_EQ(leftEnds, 1);
    EXPECT_EQ(repeatEnds, 0) << "posted while the first still played";
    EXPECT_EQ(rightEnds, 1);

    // Once it has ended, the node may sound again; an event that no bank lists posts nothing and says nothing.
    service().post3DEvent("Sound_UI_Button", left.get(), [&] { ++repeatEnds; });
    const std::string errors = service().getErrorLog();
    // Shares its counter with the valid post before it, so a count of 1 afterwards shows that the
    // valid post ended and this one never reported anything.
    service().post3DEvent("No_Such_Event", left.get(), [&] { ++repeatEnds; });
    support::runFor(5);
    EXPECT_EQ(repeatEnds, 1);
    EXPECT_EQ(service().getErrorLog(), errors);
}

TEST_F(Service, APositionedEventFollowsItsNodeFromTheMiddleOfTheWindow) {
    const engine::RefPtr<engine::Node> node = engine::Node::create();
    // Positions reach the sound engine relative to the window's centre, so a node placed here must
    // come out at the origin.
    const engine::Vec2 middle = engine::Director::getInstance()->getWinSize().toVec2() / 2.0f;
    node->setPosition(middle);
    service().post3DEvent("BGM_Bamboo", node.get());  // it loops, so it plays on
    // The emitter's game object combines the event's name and the node, as the service names it.
    constexpr uint64_t kGoldenRatio = 0x9E3779B9;
    // This repeats the service's hash, name first and node second; the order matters, as the
    // second step mixes in the shifted seed. If the service combines them differently, the lookup
    // below finds no object and the test stops there.
    const uint64_t seed = std::hash<std::string>{}("BGM_Bamboo") + kGoldenRatio;
    const sound::ObjectId emitter =
        seed ^ (std::hash<const engine::Node*>{}(node.get()) + kGoldenRatio + (seed << 6) + (seed >> 2));
    // Arrays compare and print element by element, which gives readable failures.
    const auto xyz = [](const sound::Vector& v) { return std::array{v.x, v.y, v.z}; };
    // The step gives the service an update in which to place the emitter.
    support::step();
    auto object = sound::Engine::getInstance()->findObject(emitter);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->listeners, std::set<sound::ObjectId>{VuzWise::kDefaultObject});
    EXPECT_EQ(xyz(object->transform.position), (std::array{0.f, 0.f, 0.f}));
    EXPECT_EQ(xyz(object->transform.front), (std::array{0.f, 1.f, 0.f}));
    EXPECT_EQ(xyz(object->transform.top), (std::array{0.f, 0.f, 1.f}));
    // The node is now at middle + (100, -20); with the middle taken off, (100, -20, 0) is
    // expected, unscaled and with the sign of y kept.
    node->setPosition(middle + engine::Vec2(100, -20));
    support::step();
    EXPECT_EQ(xyz(sound::Engine::getInstance()->findObject(emitter)->transform.position),
              (std::array{100.f, -20.f, 0.f}));
}

TEST_F(Service, ABanksEventsAreListedWithTheirParametersWithoutKeepingTheBank) {
    // Written after start-up, so that the service has not read it.
    ASSERT_EQ(service().getAllBanks(), std::vector<std::string>{"Main"});
    // The bank is a copy of the pack's, so it can be loaded, while the names listed for it come
    // from the text table beside it.
    support::writeAsset("Fx.bnk", packed("Main.bnk"));
    // A parameter names the events it belongs to in its Notes column: Height lists Jump and Land,
    // Speed only Jump. Jump should therefore get two parameters and Land one.
    support::writeAsset("Fx.txt",
                        "Event\tID\tName\n\t101\tJump\n\t102\tLand\n\n"
                        "Game Parameter\tID\tName\tPath\tNotes\n\t201\tHeight\t/Height\tJump,Land\n"
                        "\t202\tSpeed\t/Speed\tJump\n");
    VWSandoveInfo info = service().getEventsByBnk("Fx.bnk");
    EXPECT_EQ(info.result.errorText, "");
    // Sorted by name, so that the indexes below do not depend on the order in which events are
    // returned.
    std::ranges::sort(info.eventList, {}, [](const auto& entry) { return entry.first; });
    ASSERT_EQ(info.eventList.size(), 2u);
    // Besides collecting the names, this checks that each parameter has the value 0 and the range
    // 0 to 100, none of which the table states.
    const auto names = [](const std::vector<VWSandoveParam>& params) {
        std::vector<std::string> names;
        for (const VWSandoveParam& param : params) {
            names.push_back(param.name);
            EXPECT_EQ(param.value, 0);
            EXPECT_EQ(param.minValue, 0);
            EXPECT_EQ(param.maxValue, 100);
        }
        return names;
    };
    EXPECT_EQ(info.eventList[0].first, "Jump");
    EXPECT_EQ(names(info.eventList[0].second), (std::vector<std::string>{"Height", "Speed"}));
    EXPECT_EQ(info.eventList[1].first, "Land");
    EXPECT_EQ(names(info.eventList[1].second), (std::vector<std::string>{"Height"}));
    EXPECT_EQ(service().getAllBanks(), std::vector<std::string>{"Main"});

    // Id 101 exists only in the Fx table. Not finding it, with the pointer left null, shows that
    // listing the bank added nothing to the service's own events, whereas an event of the main
    // bank is still found.
    const VWEventInfo* event = nullptr;
    EXPECT_EQ(service().searchEventByID(101, event), VW_EventNotFound);
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(service().searchEventByID(sound::idOf("BGM_Bamboo"), event), VW_EventFound);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->name, "BGM_Bamboo");

    info = service().getEventsByBnk("Nowhere.bnk");
    EXPECT_TRUE(info.eventList.empty());
    // The message says that the file `Nowhere.bnk` was not found.
    EXPECT_EQ(info.result.errorText, "Error : 找不到文件`Nowhere.bnk`!\n");
    // The text was moved into the result, so the service's log no longer holds it.
    EXPECT_EQ(service().getErrorLog(), "") << "handed out and emptied";
}

TEST_F(Service, OnlyADamagedBankTableIsCalledDamaged) {
    support::writeAsset("Fx.bnk", packed("Main.bnk"));
    const std::string switches = "Switch\tID\tName\tGroup\n\t333\tGrass\tSurface\n";
    // The flag says whether the table counts as damaged. A last row without a line break is whole
    // if it fills the columns of its header: "201, Height" does so under ID and Name, but "334,
    // Gravel" lacks its Group, and "201" followed by a tab has an empty name. The byte E6 opens a
    // three-byte UTF-8 character whose other two bytes are missing.
    const std::pair<std::string, bool> cases[] = {
        {"Event\tID\tName\n\t101\tJump\n\t102\tLand\n", false},
        {"Event\tID\tName\r\n\t101\tJump\r\n\t102\tLand\r\n", false},
        {"Event\tID\tName\n\t101\tJump\n\t102\tLand", false},  // no break after the last line
        {"Event\tID\tName\n\t101\tJump\n\t102\tLand\n\n" + switches, false},
        {"Event\tID\tName\n\t101\tJump\n\t102\tLand\n\nGame Parameter\tID\tName\n\t201\tHeight", false},
        {"Event\tID\tName\n\t101\tJump\n\t102\tLand\n\t10", true},  // cut inside a row
        {"Event\tID\tName\n\t101\tJump\n\t102\tLand\n\n" + switches + "\t334\tGravel", true},
        {"Event\tID\tName\n\t101\tJump\n\t102\tLand\n\nGame Parameter\tID\tName\n\t201\t", true},
        {"Event\tID\tName\n\t101\tJump\n\t102\tLa\xE6", true},  // cut inside a character
    };
    for (const auto& [text, damaged] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        // Each case overwrites the same file, so the service has to read the table anew on every
        // call.
        support::writeAsset("Fx.txt", text);
        const support::LogCapture log;
        const VWSandoveInfo info = service().getEventsByBnk("Fx.bnk");
        // Damage is reported but does not discard the table: the rows before the cut are still
        // listed.
        EXPECT_TRUE(std::ranges::any_of(info.eventList, [](const auto& entry) { return entry.first == "Jump"; }));
        EXPECT_EQ(log.count("The sound bank table Fx.txt is damaged"), damaged ? 1 : 0);
    }
}

TEST_F(Service, AFailedUnloadLeavesTheBankToBeRetainedAgain) {
    // Starting, the service posts the settings' events, which retain their bank once.
    ASSERT_EQ(service().getBankCache().banks.at("Main").refCount, 1);
    // Gone from under the service, so that its own unload fails.
    ASSERT_TRUE(sound::Engine::getInstance()->unloadBank("Main.bnk"));

    bool unloaded = false;
    // This takes the count from 1 to 0, which starts the unload that is bound to fail.
    service().releaseBank("Main", [&] { unloaded = true; });
    // The stored callback is cleared once the service has dealt with the failed unload, so its
    // absence marks the moment to check.
    ASSERT_TRUE(support::waitUntil([&] { return !service().getBankCache().banks.at("Main").unloadCallback; }));
    EXPECT_FALSE(unloaded);
    EXPECT_EQ(service().getBankCache().banks.at("Main").refCount, 0);

    // The entry stayed in the cache with a count of 0, so retaining counts up from there to 1.
    service().retainBank("Main");
    EXPECT_EQ(service().getBankCache().banks.at("Main").refCount, 1);
}

// Each retain with a callback hears that the bank is there, on a later step: on a loaded bank, and behind the retain
// whose load is still pending.
TEST_F(Service, EveryRetainsCallbackIsCalledOnceItsBankIsLoaded) {
    support::writeAsset("Copy.bnk", packed("Main.bnk"));
    service().addSearchPathByBnk("Copy.bnk");
    std::vector<std::string> heard;
    service().retainBank("Main", [&] { heard.push_back("main"); });
    service().retainBank("Copy", [&] { heard.push_back("first"); });
    service().retainBank("Copy", [&] { heard.push_back("second"); });
    // Even the bank that is already loaded must not answer inside the call.
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(support::waitUntil([&] { return heard.size() == 3; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"main", "first", "second"}));
    // Main has one retain from start-up and one from this test; Copy has the two made here.
    EXPECT_EQ(service().getBankCache().banks.at("Main").refCount, 2);
    EXPECT_EQ(service().getBankCache().banks.at("Copy").refCount, 2);
    // Runs on to catch a callback that is called a second time.
    support::runFor(1);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(Service, ASwitchWhoseGroupHasNoOwnerPostsNothing) {
    for (const char* file : {"Init.bnk", "Main.bnk", "Main.txt"}) support::writeAsset(file, packed(file));
    support::writeAsset("Fx.bnk", packed("Main.bnk"));
    // Grass belongs to the group Surface, whose row has no Notes and so names no event; Gravel
    // belongs to Nowhere, which no Switch Group row declares. Weather is likewise a state group
    // without an event.
    support::writeAsset("Fx.txt",
                        "Switch Group\tID\tName\tPath\tNotes\n\t222\tSurface\t/Surface\n\n"
                        "Switch\tID\tName\tGroup\tNotes\n\t333\tGrass\tSurface\n\t334\tGravel\tNowhere\n\n"
                        "State Group\tID\tName\tPath\tNotes\n\t444\tWeather\t/Weather\n\n"
                        "State\tID\tName\tGroup\tNotes\n\t555\tRain\tWeather\n");
    for (const char* name : {"Grass", "Gravel"}) {
        SCOPED_TRACE(name);
        // The event starts as "?", so an output that was never written could not pass for an empty
        // one.
        std::string event = "?", group, reserved;
        ASSERT_TRUE(service().searchSwitch(name, event, group, reserved));
        EXPECT_EQ(event, "");
        // True means that the switch was found, even though there is no event to post. A name that
        // is in no table, like Snow below, gives false.
        EXPECT_TRUE(service().postEventBySwitch(name, true));
    }
    std::string event = "?", group, bank, reserved;
    ASSERT_TRUE(service().searchState("Rain", event, group, bank, reserved));
    EXPECT_EQ(event, "");
    EXPECT_EQ(group, "Weather");
    EXPECT_TRUE(service().postEventByState("Rain", true));
    EXPECT_FALSE(service().postEventByState("Snow", true));

    // The switch was set all the same, and no post was tried with an empty name.
    EXPECT_EQ(sound::Engine::getInstance()->findObject(VuzWise::kDefaultObject)->switches.at(sound::idOf("Surface")),
              sound::idOf("Grass"));
    // The text searched for is the service's message that an event does not exist, with nothing
    // between the quotes where the name would stand.
    EXPECT_EQ(service().getErrorLog().find("Error:事件``不存在"), std::string::npos);
}

TEST(RenameTable, ATemplateIsOneHeaderRowAndColumnsOutOfRangeAreEmpty) {
    const std::string path = support::scratchFolder() / "rename.csv";
    support::writeFile(path, "from,to\nBall_hit_v3,Ball_bump_v3\nroll,Roll_v3\n");
    const auto table = vw::LibCsv::create();
    table->setUp({false, path});
    table->read();
    // A row is found by its first cell, and column 1 is the second one. This proves that the file
    // was read, so the emptiness checked below comes from the template replacing it.
    ASSERT_EQ(table->getString("roll", 1), "Roll_v3");

    table->createTemplate(path);
    // The header counts as a row. Its cells mean "file name" and "timeline", and it can be looked
    // up by its first cell like any other row.
    EXPECT_EQ(table->getRowSize(), 1);
    EXPECT_EQ(table->getString("roll", 1), "");
    EXPECT_EQ(table->getString("文件名", 1), "时间线");
    EXPECT_EQ(table->getCol(1, false, {}), (vw::LibCsv::Cells{"时间线"}));
    // A negative index and two past the last column must give an empty list instead of reading
    // outside the row.
    for (const int index : {-1, 5, 99}) EXPECT_TRUE(table->getCol(index, true, {}).empty()) << index;
}

}  // namespace
