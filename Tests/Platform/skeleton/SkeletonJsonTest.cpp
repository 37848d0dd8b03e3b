/*
 * Checks the JSON reader against the binary one: the same arm is loaded from both forms into
 * editor nodes, compared field by field and then posed alike. The second test breaks the JSON text
 * in one place at a time and expects no data and a single log line. kArm has to stay in step with
 * the fixture's armFile(), since the expected values rest on both.
 */
#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "skeleton/SkeletonBinary.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/Spine4.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/stage/Stage.h"

namespace skeleton {
namespace {

// The arm of the fixture, written as JSON.
const char* const kArm = R"({"name": "arm",
  "bones": [{"name": "root"}, {"name": "upper", "parent": "root", "x": 10, "length": 20},
            {"name": "lower", "parent": "upper", "x": 20, "length": 20}],
  "slots": [{"name": "upperSlot", "bone": "upper", "attachment": "upperPic"},
            {"name": "lowerSlot", "bone": "lower", "color": [255, 255, 255, 255], "attachment": "lowerPic"}],
  "skins": [{"name": "default", "attachments": [
               {"slot": "upperSlot", "name": "upperPic", "width": 10, "height": 4},
               {"slot": "lowerSlot", "name": "lowerPic", "path": "arm/lower", "width": 10, "height": 4}]},
            {"name": "gold", "attachments": [
               {"slot": "lowerSlot", "name": "lowerPic", "path": "arm/gold", "width": 12, "height": 6}]}],
  "events": [{"name": "hit", "int": 7, "float": 0.5}, {"name": "step", "audio": "sounds/step"}],
  "animations": [
    {"name": "swing", "duration": 2,
     "bones": [{"bone": "upper", "property": "rotate",
                "keys": [{"time": 0}, {"time": 1, "a": 90}, {"time": 2}]}],
     "drawOrder": [{"time": 1, "order": ["lowerSlot", "upperSlot"]}],
     "events": [{"time": 0.5, "event": "hit", "int": 3}]},
    {"name": "lift", "duration": 1,
     "bones": [{"bone": "root", "property": "translate", "keys": [{"time": 0}, {"time": 1, "b": 100}]}],
     "events": [{"time": 0, "event": "step"}]}]})";

TEST(SkeletonJson, ReadsWhatTheBinaryFormHolds) {
    support::Stage stage;
    fixture::writeArmAssets();
    support::writeAsset("arm.json", kArm);
    engine::RefPtr<SkeletonNode> fromJson =
        spine4::EditorSkeletonAnimation::createWithJsonFile("arm.json", "arm.atlas");
    engine::RefPtr<SkeletonNode> fromBinary =
        spine4::EditorSkeletonAnimation::createWithBinaryFile("arm.skel", "arm.atlas");
    // Asserted, not just expected, because the references below dereference the data.
    ASSERT_TRUE(fromJson->hasSkeleton());
    ASSERT_TRUE(fromBinary->hasSkeleton());
    const SkeletonData& a = *fromJson->getSkeletonData();
    const SkeletonData& b = *fromBinary->getSkeletonData();
    EXPECT_EQ(a.bones.size(), b.bones.size());
    EXPECT_EQ(a.bones[2].parent, 1);
    EXPECT_EQ(a.slots[1].bone, b.slots[1].bone);
    EXPECT_EQ(a.skins.size(), 2u);
    // An attachment is looked up by slot index and name: slot 1 is "lowerSlot", and "gold" keeps
    // the name "lowerPic" while pointing it at another path.
    EXPECT_EQ(a.skins[1].find(1, "lowerPic")->path, "arm/gold");
    EXPECT_EQ(a.events[1].audioPath, "sounds/step");
    ASSERT_EQ(a.animations.size(), 2u);
    EXPECT_EQ(a.animations[0]->name, "swing");
    EXPECT_EQ(a.animations[1]->duration, 1);
    // Posed alike: the swing at 1 s turns the upper bone by 90 degrees and reverses the draw order.
    for (SkeletonNode* node : {fromJson.get(), fromBinary.get()}) {
        node->setAnimation(0, "swing", false);
        // Neither node is in the scene, so the test advances them itself. One second lands exactly
        // on the rotation key and on the draw order key.
        node->update(1);
    }
    EXPECT_FLOAT_EQ(fromJson->getSkeleton()->bones()[1].rotation, fromBinary->getSkeleton()->bones()[1].rotation);
    EXPECT_EQ(fromJson->getSkeleton()->drawOrder(), fromBinary->getSkeleton()->drawOrder());
    // Comparing the nodes with each other would also pass if neither had applied the key, so the
    // reversed order is checked by value too.
    EXPECT_EQ(fromJson->getSkeleton()->drawOrder(), (std::vector<int>{1, 0}));
    EXPECT_EQ(static_cast<spine4::EditorSkeletonAnimation*>(fromJson.get())->getAnimationNames(),
              (std::vector<std::string>{"swing", "lift"}));
}

TEST(SkeletonJson, BrokenTextsGiveNoDataAndALogLine) {
    support::Stage stage;
    const std::string arm = kArm;
    // Changes the first occurrence of `from` in a copy of the text. `from` must occur in kArm, as
    // replace() throws when find() gives npos.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = arm;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The first three cases fail as a whole: no text, a list at the top, a text cut in half. The
    // others stay well-formed JSON with one wrong value. The "skins" case moves the old list under
    // "x" to keep the brackets matched, and the last puts a key at 3 s into an animation of 2 s.
    const std::string cases[] = {
        "",
        "[1, 2]",
        arm.substr(0, arm.size() / 2),
        replaced(R"("bone": "lower")", R"("bone": "elbow")"),          // no such bone
        replaced(R"("event": "hit")", R"("event": "miss")"),           // no such event
        replaced(R"("property": "rotate")", R"("property": "spin")"),  // no such property
        replaced(R"("skins": [)", R"("skins": 3, "x": [)"),            // not a list
        replaced(R"([255, 255, 255, 255])", R"([255, 255, 300, 255])"),
        replaced(R"({"time": 1, "a": 90})", R"({"time": 3, "a": 90})"),  // a key after the end
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        // A new capture for each case, so that the count below covers this case alone.
        support::LogCapture log;
        EXPECT_EQ(SkeletonJson::read(text, "arm.json"), nullptr);
        EXPECT_EQ(log.lines().size(), 1u);
    }
    // The unchanged text must still read, which shows that the refusals come from the edits.
    EXPECT_NE(SkeletonJson::read(arm, "arm.json"), nullptr);
}

}  // namespace
}  // namespace skeleton
