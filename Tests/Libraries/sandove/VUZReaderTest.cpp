/*
 * Runs VUZReader over scene files and checks what it builds: nodes, outlets, players, log lines
 * and missing-asset entries. Most tests take a scene's protobuf record from copyOf(), change it,
 * write it as an asset and load it, then look through the outlets that the root Host collected.
 * The change has to be written before the load, and a name whose file is kept in
 * SandoveProtobufCache has to be dropped there before new bytes are seen. Several tests set static
 * or singleton state, such as the resolution scale, the engine settings and the current language.
 * The last tests call the path and placement functions directly, without a scene.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "SceneTest.h"
#include "engine/core/EngineConfig.h"
#include "engine/core/MissingAssets.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine_ext/localization/LocalizationMgrV2.h"
#include "support/Time.h"
#include "texmerge/TexBatchService.h"

namespace sandove {
namespace {

using namespace engine;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Reader = SceneTest;

// The expected numbers are those stored in the page fixture, so a change to that file has to be
// made here too.
TEST_F(Reader, AppliesThePropertiesOfEveryNode) {
    Host* page = load("page");
    const Node* corner = page->get("corner");
    EXPECT_THAT(corner->getPosition(), IsAt(390, 180));
    EXPECT_EQ(corner->getScaleY(), 3);
    EXPECT_EQ(corner->getRotation(), 30);
    EXPECT_EQ(corner->getSkewY(), 5);
    EXPECT_EQ(corner->getTag(), 9);
    EXPECT_EQ(corner->getOpacity(), 100);
    EXPECT_EQ(corner->getColor(), (Color3B{255, 128, 0}));
    EXPECT_TRUE(corner->isCascadeOpacityEnabled());
    EXPECT_THAT(page->get("share")->getPosition(), IsAt(100, 100));
    EXPECT_EQ(page->get("share")->getContentSize(), Size(360, 100));
    // Checked before the second load: a sound scene is read without a single log line.
    EXPECT_THAT(log.lines(), IsEmpty());

    // The scale is static, so it holds for readers made later, and nodes already built are not
    // what is tested: the page is loaded again. Positions and sizes double, (390, 180) to (780,
    // 360) and 360 x 100 to 720 x 200.
    VUZReader::setResolutionScale(2);
    page = load("page");
    EXPECT_THAT(page->get("corner")->getPosition(), IsAt(780, 360));
    EXPECT_EQ(page->get("share")->getContentSize(), Size(720, 200));
}

// The holder is a record in the page that names another file. The node found under the holder's
// outlet is that file's root, a Host with its own player, placed and scaled where the page put the
// holder.
TEST_F(Reader, PutsASubSceneInThePlaceOfItsHolder) {
    Host* page = load("page");
    Host* badge = page->get<Host>("badge");
    EXPECT_EQ(badge->getParent(), page);
    EXPECT_EQ(badge->getContentSize(), Size(200, 10));
    EXPECT_THAT(badge->getPosition(), IsAt(5, 6));
    EXPECT_EQ(badge->getScaleX(), 2);
    // A child that the page hangs below the holder ends up below the root that replaces it.
    EXPECT_EQ(page->get("onBadge")->getParent(), badge);
    // Outlets stay within their file: "dot" is known to the badge and not to the page, so two
    // files may use the same outlet name.
    EXPECT_FALSE(page->outlets.contains("dot"));
    EXPECT_EQ(badge->player()->getRunningSequenceName(), "idle");
    EXPECT_NE(badge->player(), page->player());
    EXPECT_EQ(badge->get("dot")->getUserObject(), nullptr);
}

TEST_F(Reader, TakesTheBatchedFileOfASubSceneThatHasNoOther) {
    auto file = copyOf("card");
    // The stored name asks for a plain scene that does not exist, and the player's file name then
    // shows that the file with the batch extension was taken in its place.
    rename(file, "badge.sandove", "batch.sandove");
    Host* batch = load(file)->get<Host>("badge");
    EXPECT_EQ(batch->player()->getVUZFileName(), "batch.batchsandove");
    EXPECT_NE(batch->get("picture"), nullptr);
}

// Two scenes hold the same badge file with different values, 3 from the page and 7 from the card,
// so a value that leaked from one load into the other would show here.
TEST_F(Reader, GivesEachNodeOnlyItsOwnCustomProperties) {
    Host* page = load("page");
    EXPECT_EQ(page->get<Host>("badge")->custom, (ValueMap{{"level", 3}}));
    EXPECT_TRUE(page->get("badge")->isCascadeColorEnabled());
    EXPECT_THAT(page->get<Host>("card")->custom, IsEmpty());
    EXPECT_EQ(page->get<Host>("card")->get<Host>("badge")->custom["level"], Value(7));

    auto undeclared = copyOf("page");
    // The rename changes the page's string table, so the value that the page sets is now called
    // "rank". The badge does not declare that name: it gets no such entry, and its level is 1
    // instead of the page's 3.
    rename(undeclared, "level", "rank");
    EXPECT_EQ(load(undeclared)->get<Host>("badge")->custom, (ValueMap{{"level", 1}}));
}

TEST_F(Reader, AsksTheOwnerAndThenItsOwnAssigner) {
    auto file = copyOf("page");
    // Target 2 hands the outlet to the owner given to the reader, where the unchanged page gives
    // "corner" to its own root.
    file.mutable_root()->mutable_children(0)->set_membervariabletarget(2);
    // Two children now carry the outlet "share". The root keeps the first, and the last child's
    // goes on to the reader's own assigner.
    rename(file, "card", "share");
    // Held in references of the test's own, since both are looked at after the temporary reader is
    // gone.
    const auto owner = makeRef<Host>(), fallback = makeRef<Host>();
    auto* page = static_cast<Host*>(VUZReader(library, fallback).readNodeGraphFromData(&file, owner, {}));

    // The owner took the outlet, so neither the root nor the fallback was given it; the fallback's
    // count of one below confirms that.
    EXPECT_EQ(owner->get("corner"), page->getChildren().front());
    EXPECT_FALSE(page->outlets.contains("corner"));
    // The root refused the second outlet of that name, and a plain node takes no custom properties.
    EXPECT_EQ(fallback->outlets.size(), 1u);
    EXPECT_EQ(fallback->get("share"), page->getChildren().back());
    EXPECT_EQ(fallback->custom, (ValueMap{{"speed", 1.5f}, {"word", "hello"}}));
}

TEST_F(Reader, SkipsNodesThatItCannotMake) {
    struct Barren : NodeLoader {
        // Stands for a loader that is registered but yields nothing, which is a different path
        // from a class without a loader.
        Node* createNode(Node*, VUZReader&) override { return nullptr; }
    };
    library->registerNodeLoader("Barren", makeRef<Barren>());
    library->registerNodeLoader("Node", makeRef<Barren>());  // Too late: the name is taken.
    auto file = copyOf("page");
    auto& children = *file.mutable_root()->mutable_children();
    // Child 0 has a loader that makes no node, child 1 an unknown class with a usable fallback,
    // and child 2 an unknown class without one.
    children[0].set_classname(intern(file, "Barren"));
    // The real class has to be copied to the fallback before the next line overwrites it.
    children[1].set_fallbackclassname(children[1].classname());
    children[1].set_classname(intern(file, "Unknown"));
    children[2].set_classname(intern(file, "Unknown"));

    Host* page = load(file);
    // Corner and badge are skipped without failing the load, and the remaining children keep their
    // order.
    EXPECT_THAT(page->getChildren(), ElementsAre(page->get("share"), page->get("card")));
    // A skipped node takes its children with it, so the outlet below the badge is gone as well.
    EXPECT_FALSE(page->outlets.contains("onBadge"));
}

/// A file whose root has a chain of children `levels` deep, the root counted.
std::string nestedOf(SandoveInfo::VuzFile file, int levels) {
    // The record is a copy, so the caller's stays whole. The pointer always goes to the newest
    // child, and a level left behind gets no second child, so nothing moves under it.
    SandoveInfo::Node* node = file.mutable_root();
    node->clear_children();
    // Counting starts at 1 because the root is a level itself: 100 levels mean 99 added children,
    // and 1 level the root alone.
    for (int level = 1; level < levels; ++level) node = node->add_children();
    return file.SerializeAsString();
}

TEST_F(Reader, ScenesThatHoldEachOtherAreReadNoDeeperThanTwoHundredNodes) {
    // Each of a chain of files, as a hot update may bring them, holds the next one below 90 nodes of its own: each
    // file nests within what its parser takes, and together they would nest past what the stack holds.
    SandoveInfo::VuzFile page = copyOf("page");
    // The chain needs only its structure, so the timelines go here and the nodes' animated
    // properties in the lambda below.
    page.clear_sequences();
    // Finds a child record by the outlet it is stored under and returns a copy without children,
    // which can then be put at any depth.
    const auto child = [&](const std::string& outlet) {
        for (SandoveInfo::Node record : page.root().children()) {
            const int name = record.membervariablename();
            // The name is an index into the string table. It is compared with both bounds first,
            // since a node without an outlet may store one outside them.
            if (name < 0 || name >= page.stringcache_size() || page.stringcache(name) != outlet) continue;
            record.clear_children();
            record.clear_animatedproperties();
            return record;
        }
        // A fatal gtest assertion returns without a value, which a lambda with a result cannot do,
        // so the failure is recorded and an empty node returned.
        ADD_FAILURE() << "no " << outlet;
        return SandoveInfo::Node();
    };
    const SandoveInfo::Node plain = child("corner");
    const SandoveInfo::Node holder = child("badge");
    for (int file = 0; file < 1000; ++file) {
        SandoveInfo::VuzFile chain = page;
        // File 0 holds chain1, file 1 holds chain2 and so on. The last one names chain1000, which
        // is not written; the depth limit ends the reading long before that.
        rename(chain, "badge.sandove", fmt::format("chain{}.sandove", file + 1));
        SandoveInfo::Node* node = chain.mutable_root();
        node->clear_children();
        // Assigning to the added child copies the plain record into it and yields that child,
        // whose address becomes the next parent. The holder is then hung below the ninetieth.
        for (int level = 0; level < 90; ++level) node = &(*node->add_children() = plain);
        *node->add_children() = holder;
        support::writeAsset(fmt::format("chain{}.sandove", file), chain.SerializeAsString());
    }
    Node* node = show("chain0");
    ASSERT_NE(node, nullptr);
    // The first file gives its root and 90 nodes, then a holder, 92 read so far; the second brings
    // that to 184. The 16 left of 200 come from the third file, and the tree has 91 + 91 + 16 =
    // 198 nodes.
    int depth = 1;
    for (; !node->getChildren().empty(); ++depth) node = node->getChildren().front();
    EXPECT_EQ(depth, 198);  // each of the two holders read gives way to the root that it holds
    // The chain is cut at one place, so a single line is expected, not one for each file that is
    // left unread.
    EXPECT_EQ(log.count("nodes deep, and is left out"), 1);
}

TEST_F(Reader, NamesTheFileThatCannotBeLoaded) {
    // Keeps protobuf's own messages about the damaged bytes quiet while it lives; the reader's
    // lines are counted separately through log.
    const google::protobuf::LogSilencer quiet;
    const std::string bytes = copyOf("page").SerializeAsString();
    // Each name is looked up even where nothing uses it: the scene has no trees, and target 3 is nobody.
    const auto withChild = [&](auto change) {
        // Each call starts from a fresh copy, so every file has exactly the one change under test,
        // made to the page's second child.
        auto file = copyOf("page");
        change(*file.mutable_root()->mutable_children(1));
        return file.SerializeAsString();
    };
    auto notText = copyOf("page");
    // The first byte opens a two-byte UTF-8 sequence and the second cannot continue one, so the
    // string table holds text that is not valid UTF-8.
    notText.add_stringcache("\xc3\x28");
    const std::pair<std::string, std::string> files[] = {
        {"empty", ""},
        {"cut", bytes.substr(0, bytes.size() - 3)},
        {"index", withChild([](auto& child) { child.set_membervariablename(9999); })},
        {"nobody", withChild([](auto& child) {
             // With a target other than 0 the name is looked up, and -1 is no index of the string
             // table, so the file is refused.
             child.set_membervariabletarget(3);
             child.set_membervariablename(-1);
         })},
        {"treeName", withChild([](auto& child) { child.set_tesmorname(9999); })},
        {"treeKey", withChild([](auto& child) { child.set_tesmorkey(-2); })},
        {"utf8", notText.SerializeAsString()},
        {"deep", nestedOf(copyOf("page"), 101)},
    };
    // Everything is written before the first load. "absent" has no entry in the table: it is the
    // case of a file that does not exist.
    for (const auto& [name, content] : files) support::writeAsset(name + ".sandove", content);

    for (const std::string name :
         {"absent", "empty", "cut", "index", "nobody", "treeName", "treeKey", "utf8", "deep"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(load(name), nullptr);
        // A failed load gives null, one log line with the file's name and one entry in the list of
        // missing assets; it does not throw.
        EXPECT_EQ(log.count(name + ".sandove"), 1);
        EXPECT_THAT(MissingAssets::list(), Contains("scene:" + name + ".sandove"));
    }
    // The name that failed a moment ago loads once its file is whole, so a failure must not be
    // remembered under the name.
    support::writeAsset("cut.sandove", bytes);
    EXPECT_NE(load("cut"), nullptr);
    // Target 0 hands the node to nobody, and so never looks its name up.
    auto unnamed = copyOf("page");
    unnamed.mutable_root()->mutable_children(1)->set_membervariabletarget(0);
    unnamed.mutable_root()->mutable_children(1)->set_membervariablename(9999);
    EXPECT_NE(load(unnamed), nullptr);
    // The other side of the "deep" case above: 100 levels parse and 101 do not.
    EXPECT_NE(parseSceneFile(nestedOf(copyOf("page"), 100), "deep"), nullptr);
}

// A scene file that cannot be read yields null, but a sub-scene that fails, or a property of an
// unknown type, throws a SceneError through the whole load.
TEST_F(Reader, ThrowsForBrokenSubScenesAndUnknownTypes) {
    // Writes the record under the given name, loads it and returns the error's text, or an empty
    // string when nothing was thrown. A new name for each call keeps an earlier parse from being
    // used.
    const auto errorOf = [&](const SandoveInfo::VuzFile& file, const std::string& name) -> std::string {
        support::writeAsset(name + ".sandove", file.SerializeAsString());
        try {
            load(name);
        } catch (const SceneError& error) {
            return error.what();
        }
        return "";
    };
    auto file = copyOf("card");
    // This one record serves two cases. As "orphan" it names ring.sandove, which does not exist
    // yet. Written as "ring" it names itself, and the endless nesting has to end in the same
    // error. The order matters, because the second call creates the file that the first must not
    // find.
    rename(file, "badge.sandove", "ring.sandove");
    EXPECT_EQ(errorOf(file, "orphan"), "文件【orphan.sandove】节点名字【badge】tesmorName【】加载失败了");
    EXPECT_THAT(errorOf(file, "ring"), HasSubstr("加载失败了"));

    file = copyOf("card");
    auto* property = file.mutable_root()->add_properties();
    // Goes one step past the range at both ends. Within 0 to 59 the number 49 is the one gap.
    for (int type = -1; type <= 60; ++type) {
        property->set_type(type);
        const std::string error = errorOf(file, "type" + std::to_string(type));
        // Compares only the end of the message: a known type may fail for another reason with this
        // bare property, but must not be reported as unknown.
        EXPECT_EQ(error.ends_with(fmt::format("无法解析的属性类型【{}】", type)),
                  type == -1 || type == 49 || type == 60)
            << type;
    }
}

// A sub-scene's stored name is taken under the root path with its extension replaced; a plain scene comes before a
// batch scene, and without either the batch scene is the one reported missing.
TEST_F(Reader, LooksForASubSceneUnderTheRootPathAsAPlainSceneFirst) {
    // The same bytes go under both extensions, so only the name that the player reports tells
    // which file was chosen.
    const std::string badge = copyOf("badge").SerializeAsString();
    support::writeAsset("ui/popup/item.sandove", badge);
    support::writeAsset("ui/popup/item.batchsandove", badge);
    support::writeAsset("ui.v2/item.sandove", badge);
    const auto loadHolding = [&](const std::string& stored, const char* root = "ui/") {
        auto file = copyOf("card");
        rename(file, "badge.sandove", stored);
        VUZReader reader(library);
        // The root path has to be set before reading, as sub-scenes are looked up during the read.
        reader.setVUZRootPath(root);
        return static_cast<Host*>(reader.readNodeGraphFromData(&file, nullptr, {640, 1136}));
    };

    // The stored ".png" is replaced, not appended to: "ui/" and "popup/item" give
    // ui/popup/item.sandove, although the batch file lies beside it.
    Host* plain = loadHolding("popup/item.png")->get<Host>("badge");
    EXPECT_EQ(plain->player()->getVUZFileName(), "ui/popup/item.sandove");
    EXPECT_EQ(plain->getBatchNode(), nullptr);
    // Its own reader started it; the holder's reader does not start it again.
    EXPECT_EQ(plain->starts, 1);
    // Neither extension exists for this name, so the load throws, and the entry in the missing
    // list carries the name tried last.
    EXPECT_THROW(loadHolding("popup/none"), SceneError);
    EXPECT_THAT(MissingAssets::list(), Contains("scene:ui/popup/none.batchsandove"));
    // A dot in the root folder's name is no extension.
    EXPECT_EQ(loadHolding("item", "ui.v2/")->get<Host>("badge")->player()->getVUZFileName(), "ui.v2/item.sandove");
}

// Flips one bit in each byte of two scenes in turn. A damaged file may fail to parse, give no
// root, throw a SceneError or load with odd values; a crash or another exception fails the test.
TEST_F(Reader, SurvivesDamageToAnyByte) {
    const google::protobuf::LogSilencer quiet;
    for (const char* name : {"page", "motion"}) {
        const std::string bytes = copyOf(name).SerializeAsString();
        for (size_t i = 0; i < bytes.size(); ++i) {
            std::string damaged = bytes;
            // The bit moves with the position, bit 2 for byte 10 for instance, so that low and
            // high bits of tags, lengths and values are hit without trying all eight for each
            // byte.
            damaged[i] = static_cast<char>(damaged[i] ^ (1 << i % 8));
            const auto file = parseSceneFile(damaged, name);
            try {
                Node* root = file ? VUZReader(library).readNodeGraphFromData(file.get(), nullptr, {}) : nullptr;
                if (!root) continue;
                auto* player = VUZAnimationManager::fromNode(stage.add(root));
                // Damage may lie in the timelines and show up only when they play, so every
                // sequence is started and carried three seconds on.
                for (const auto& sequence : player->getSequences()) {
                    player->runAnimations(sequence->getSequenceId(), 0);
                    stage.step();
                    stage.stepBy(3);
                }
                // Taken off the stage again, so that the scenes of earlier rounds do not run along
                // with the next one.
                root->removeFromParent();
            } catch (const SceneError&) {
            }
        }
    }
}

// Covers numbers that are not finite as well as finite ones that are far too large, and a size
// below zero. The expected outcome depends on the property: a default for position, scale and
// rotation, no node at all for a size.
TEST_F(Reader, RefusesNumbersThatNoNodeCanTakeAndNamesTheScene) {
    using Type = VUZNodeProperty::PropertyType;
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Each damages one property of the page's corner or share: the node keeps its default, and its children with it,
    // or, for a size, which leaves it nothing to be seen or touched by, it is left out.
    const struct {
        const char* outlet;
        const char* property;
        Type type;
        float value;
        // Tells whether the node is back at its default; null where the node is expected to be
        // left out, so it also chooses which outcome is checked.
        std::function<bool(const Node&)> kept;
    } cases[] = {
        {"corner", "position", Type::Position, kNaN, [](const Node& n) { return n.getPosition() == Vec2(0); }},
        {"corner", "position", Type::Position, -1e30f, [](const Node& n) { return n.getPosition() == Vec2(0); }},
        {"corner", "scale", Type::ScaleLock, kInf, [](const Node& n) { return n.getScaleY() == 1; }},
        {"corner", "scale", Type::ScaleLock, 1e30f, [](const Node& n) { return n.getScaleY() == 1; }},
        {"corner", "rotation", Type::Degrees, kNaN, [](const Node& n) { return n.getRotation() == 0; }},
        {"share", "contentSize", Type::Size, kNaN, nullptr},
        {"share", "contentSize", Type::Size, -1, nullptr},
        {"share", "contentSize", Type::Size, 1e30f, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} {} {}", c.outlet, c.property, c.value));
        SandoveInfo::VuzFile file = copyOf("page");
        bool damaged = false;
        for (SandoveInfo::Node& node : *file.mutable_root()->mutable_children()) {
            // Outlet and property names are indices, so both are compared through the file's
            // string table.
            if (file.stringcache(node.membervariablename()) != c.outlet) continue;
            for (SandoveInfo::Property& property : *node.mutable_properties()) {
                if (file.stringcache(property.name()) != c.property) continue;
                // The value has one field per kind of number. This makes sure that the field
                // written below is the one the fixture's property is read from.
                ASSERT_EQ(property.type(), static_cast<int>(c.type));
                SandoveInfo::Value& value = *property.mutable_value();
                if (c.type == Type::Position) value.mutable_position()->set_x(c.value);
                if (c.type == Type::Size) value.mutable_size()->set_height(c.value);  // in percent
                if (c.type == Type::ScaleLock) value.mutable_vec2()->set_y(c.value);
                if (c.type == Type::Degrees) value.set_floatvalue(c.value);
                damaged = true;
            }
        }
        // Without it a renamed outlet or property in the fixture would leave the file sound, and
        // the case would test nothing.
        ASSERT_TRUE(damaged);
        // Under a name of its own, so that the line can name it.
        FileUtils* files = FileUtils::getInstance();
        // The loop variable is a reference into the array, so the difference of the addresses is
        // the case's index. By value this would not work.
        const std::string name = fmt::format("damaged{}", &c - cases);
        ASSERT_TRUE(files->writeStringToFile(file.SerializeAsString(), files->getWritablePath() + name + ".sandove"));
        // The file was written to the writable path, where the load finds it only once that path
        // is searched.
        files->addSearchPath(files->getWritablePath());
        // Created for each case just before the load, so that the counts below are of this scene's
        // lines alone.
        const support::LogCapture lines;
        Host* page = load(name);
        // The outlet exists exactly where a default is expected; a node left out is not handed to
        // the root.
        EXPECT_EQ(page->outlets.contains(c.outlet), c.kept != nullptr);
        if (c.kept) {
            EXPECT_TRUE(c.kept(*page->get(c.outlet)));
        }
        EXPECT_EQ(lines.count(fmt::format("the node {} ", c.outlet)), 1);
        EXPECT_EQ(lines.count(fmt::format("of the scene {}.sandove", name)), 1);
    }
}

TEST_F(Reader, AScenesRootOnlyHasASizeThatNoNodeCanTakeRefused) {
    // Left out, it would take the scene with it, and every scene that holds it.
    SandoveInfo::VuzFile file = copyOf("page");
    for (SandoveInfo::Property& property : *file.mutable_root()->mutable_properties()) {
        // Only the width is made NaN; the height stays as stored, and still the size is refused as
        // a whole.
        if (file.stringcache(property.name()) == "contentSize")
            property.mutable_value()->mutable_size()->set_width(std::numeric_limits<float>::quiet_NaN());
    }
    FileUtils* files = FileUtils::getInstance();
    ASSERT_TRUE(files->writeStringToFile(file.SerializeAsString(), files->getWritablePath() + "rootless.sandove"));
    files->addSearchPath(files->getWritablePath());
    const support::LogCapture lines;
    Host* page = load("rootless");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getContentSize(), Size(640, 1136));  // the screen's, which it has by default
    EXPECT_TRUE(page->outlets.contains("share"));
    // The line names the root by its class, unlike the lines for child nodes above, which give the
    // outlet.
    EXPECT_EQ(lines.count("The property contentSize of a node of class QCoreLayer of the scene rootless.sandove"), 1);
}

// A keyframe whose number, or time, no node can take is left out of its track with a line naming the scene; the
// track keeps its other keyframes, and no node comes to a number that no node can take while they play. A keyframe's
// number is damaged where the scene compiler writes it: a position keyframe holds a point of its own, not a position.
TEST_F(Reader, LeavesOutKeyframesThatNoNodeCanTake) {
    using Type = VUZNodeProperty::PropertyType;
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Paired by index with the times below: one round uses the number and the time at the same
    // place. Each list mixes values that are not finite with finite ones out of range.
    const float numbers[] = {std::nanf(""), kInfinity, -kInfinity, 1e30f, -std::numeric_limits<float>::max()};
    const float times[] = {std::nanf(""), kInfinity, -1, 1e30f, -std::numeric_limits<float>::max()};
    // Counts the box's keyframes over all of its sequences and tracks, which makes a dropped
    // keyframe visible as a difference.
    const auto keyframes = [](Host* scene) {
        size_t count = 0;
        for (const auto& [sequence, tracks] : scene->player()->getTracks(scene->get("box"))) {
            for (const auto& [name, track] : tracks) count += track->getKeyframes().size();
        }
        return count;
    };
    // Taken from the untouched fixture before the rounds, as the number to subtract from.
    const size_t sound = keyframes(load("motion"));
    for (size_t round = 0; round < std::size(numbers); ++round) {
        const float bad = numbers[round];
        SCOPED_TRACE(bad);
        SandoveInfo::VuzFile file = copyOf("motion");
        SandoveInfo::Node& box = *file.mutable_root()->mutable_children(0);
        // The damage goes to child 0 by position, while the checks find the node by outlet; this
        // ties the two together.
        ASSERT_EQ(file.stringcache(box.membervariablename()), "box");
        int damaged = 0;
        for (auto& timeline : *box.mutable_animatedproperties()) {
            for (auto& track : *timeline.mutable_properties()) {
                // One keyframe per track is damaged, the first, so the number of damaged keyframes
                // is also the number of tracks.
                SandoveInfo::Keyframe& key = *track.mutable_keyframes(0);
                switch (static_cast<Type>(track.type())) {
                    case Type::Position:
                        // The path that the keyframe leads along, where it has one.
                        if (key.equalpoints_size() > 0)
                            key.mutable_equalpoints(0)->set_y(bad);
                        else
                            key.mutable_value()->mutable_vec2()->set_x(bad);
                        break;
                    case Type::ScaleLock: key.mutable_value()->mutable_vec2()->set_y(bad); break;
                    case Type::Degrees:
                        // Any finite angle turns a node to somewhere.
                        if (!std::isfinite(bad)) {
                            // NaN and the infinities spoil the angle itself. With 1e30 or the
                            // lowest float the angle would be accepted, so the case falls through
                            // and spoils the keyframe's time instead.
                            key.mutable_value()->set_floatvalue(bad);
                            break;
                        }
                        [[fallthrough]];
                    // Reached by tracks of other types as well, such as ones without a number to
                    // damage; a time out of range has to drop the keyframe whatever it holds.
                    default: key.set_time(times[round]);
                }
                ++damaged;
            }
        }
        // Guards against a fixture that has lost its tracks: with none damaged the counts below
        // would agree without proving anything.
        ASSERT_GE(damaged, 5);
        const std::string name = fmt::format("damaged_motion{}", round);
        support::writeAsset(name + ".sandove", file.SerializeAsString());
        const support::LogCapture lines;
        Host* scene = stage.add(load(name));
        // Each damaged track loses one keyframe and no more, so the rest of its animation is still
        // there.
        EXPECT_EQ(keyframes(scene), sound - damaged);
        EXPECT_EQ(lines.count(fmt::format("The scene {}.sandove has at ", name)), damaged);
        EXPECT_EQ(lines.count("which no node can take; it is left out"), damaged);
        // Of the damaged keyframes one leads along a path, and its line speaks of a path point
        // instead of a plain value.
        EXPECT_EQ(lines.count("a path point that is no finite number or beyond any screen"), 1);
        for (const auto& sequence : scene->player()->getSequences()) {
            scene->player()->runAnimations(sequence->getSequenceId(), 0);
            // Thirty steps of 0.1 s carry each timeline three seconds on, with the checks after
            // every step, since a bad number could appear between two keyframes and be gone at the
            // end.
            for (int step = 0; step < 30; ++step) {
                stage.stepBy(0.1f);
                const Node& moved = *scene->get("box");
                // A comparison with NaN is false, so these limits also fail for a coordinate or a
                // scale that is not a number.
                ASSERT_LE(std::fabs(moved.getPosition().x) + std::fabs(moved.getPosition().y), 1e6f);
                ASSERT_TRUE(std::isfinite(moved.getRotation()));
                ASSERT_LE(std::fabs(moved.getScaleX()) + std::fabs(moved.getScaleY()), 1e4f);
            }
        }
        scene->removeFromParent();
    }
}

// A keyframe's numbers are bounded as the property of its track's name reads them, whichever type the scene stored
// them as: a scale stored as a skew's pair was kept up to 1e37, and a position as a particle quantity's, and an angle
// stored as a text was read as no number at all and kept whatever it said.
TEST_F(Reader, BoundsAKeyframeAsItsPropertyReadsIt) {
    using Type = VUZNodeProperty::PropertyType;
    const struct {
        const char* track;
        // Replaces the track's stored type, while the track's name, which decides the bounds,
        // stays.
        Type storedAs;
        Vec2 last;  ///< the track's last keyframe; an angle is x
        // Whether the last keyframe survives. Pairs with true make sure that the unusual type
        // alone does not get a keyframe dropped.
        bool kept;
    } cases[] = {
        {"scale", Type::FloatXY, {1, 1e30f}, false},     {"scale", Type::FloatXY, {2, 3}, true},
        {"scale", Type::Point, {2e4f, 1}, false},  // beyond a scale, within a length
        {"position", Type::FloatVar, {1e30f, 0}, false}, {"position", Type::FloatXY, {30, 40}, true},
        {"rotation", Type::Text, {3e38f, 0}, false},     {"rotation", Type::Text, {20, 0}, true},
    };
    for (size_t round = 0; round < std::size(cases); ++round) {
        const auto& c = cases[round];
        SCOPED_TRACE(fmt::format("{} as type {}: {}, {}", c.track, static_cast<int>(c.storedAs), c.last.x, c.last.y));
        SandoveInfo::VuzFile file = copyOf("motion");
        SandoveInfo::Keyframe* last = nullptr;
        for (auto& timeline : *file.mutable_root()->mutable_children(0)->mutable_animatedproperties()) {
            for (auto& track : *timeline.mutable_properties()) {
                // Takes the first track of that name and leaves later ones as they are, since only
                // the "move" timeline is played below.
                if (file.stringcache(track.name()) != c.track || last) continue;
                track.set_type(static_cast<int>(c.storedAs));
                // A text names its number in the string table.
                for (auto& key : *track.mutable_keyframes()) {
                    // For a text every keyframe has to be rewritten, not just the last: the number
                    // is formatted, appended to the string table, and the key's integer set to its
                    // index, which is the new size minus one.
                    if (c.storedAs != Type::Text) continue;
                    file.add_stringcache(fmt::format("{}", key.value().floatvalue()));
                    key.mutable_value()->set_intvalue(file.stringcache_size() - 1);
                }
                // Points into the record, so the record must not lose or move this track before
                // the file is written; adding strings leaves it where it is.
                last = track.mutable_keyframes(track.keyframes_size() - 1);
            }
        }
        // Fails when the box has no track of the case's name, before the pointer is used.
        ASSERT_TRUE(last);
        // Gives the last keyframe the case's number, in the field that the new type is read from.
        if (c.storedAs == Type::Text) {
            file.add_stringcache(fmt::format("{}", c.last.x));
            last->mutable_value()->set_intvalue(file.stringcache_size() - 1);
        } else {
            last->mutable_value()->mutable_vec2()->set_x(c.last.x);
            last->mutable_value()->mutable_vec2()->set_y(c.last.y);
        }
        const std::string name = fmt::format("retyped_motion{}", round);
        support::writeAsset(name + ".sandove", file.SerializeAsString());
        const support::LogCapture lines;
        Host* scene = stage.add(load(name));
        // The line gives the scene, the keyframe's time and the track's name, and is expected
        // exactly when the keyframe is dropped.
        EXPECT_EQ(lines.count(fmt::format("The scene {}.sandove has at {} s a keyframe of {} that gives", name,
                                          last->time(), c.track)),
                  c.kept ? 0 : 1);
        scene->player()->runAnimations("move", 0);
        // Half a second past the last keyframe, so that the track has come to rest whether or not
        // that keyframe was kept.
        stage.run(last->time() + 0.5);
        const Node& box = *scene->get("box");
        // Left out, the track ends at the keyframe before.
        const std::string track = c.track;
        const Vec2 reached = track == "scale"      ? Vec2(box.getScaleX(), box.getScaleY())
                             : track == "position" ? box.getPosition()
                                                   : Vec2(box.getRotation(), 0);
        // The values of the keyframe before the last one in the motion fixture, which have to be
        // changed along with it.
        const Vec2 before = track == "scale" ? Vec2(1, 1) : track == "position" ? Vec2(120, 60) : Vec2(350, 0);
        EXPECT_EQ(reached, c.kept ? c.last : before);
        scene->removeFromParent();
    }
}

// A timeline whose duration no timeline can last lasts until its last keyframe, and a channel's keyframe at a time
// that no timeline reaches plays at its end, or at its start for a time below 0, each with a line naming the scene:
// a screen that waits for the end of its timeline, or for one of its callbacks, gets on.
TEST_F(Reader, BoundsTheTimesOfTimelines) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Six durations that are refused: NaN, both infinities, two that are far too long and one
    // below zero.
    const float durations[] = {std::nanf(""), kInfinity, -kInfinity, 1e30f, -1, std::numeric_limits<float>::max()};
    for (size_t round = 0; round < std::size(durations); ++round) {
        const float bad = durations[round];
        SCOPED_TRACE(bad);
        SandoveInfo::VuzFile file = copyOf("motion");
        for (auto& sequence : *file.mutable_sequences()) {
            // Every timeline gets the bad duration, but only "noisy" has its callback and sound
            // moved, which is why the duration lines are counted against the number of sequences.
            sequence.set_duration(bad);
            if (file.stringcache(sequence.name()) != "noisy") continue;
            // The callback takes the round's bad time, while the sound is always put far below 0
            // and is expected at the start in every round.
            sequence.mutable_callbackkeyframes(0)->set_time(bad);
            sequence.mutable_wisekeyframes(0)->set_time(-1e30f);
        }
        const std::string name = fmt::format("long_motion{}", round);
        support::writeAsset(name + ".sandove", file.SerializeAsString());
        const support::LogCapture lines;
        Host* scene = stage.add(load(name));
        const VUZAnimationManager& player = *scene->player();
        EXPECT_EQ(lines.count(fmt::format("The scene {}.sandove gives its timeline ", name)), file.sequences_size());
        // With the stored duration refused, each length is worked out anew from the keyframes: 2
        // s, 0.5 s and, without keyframes, 0.
        EXPECT_FLOAT_EQ(player.getSequenceDuration("move"), 2);  // the position's last keyframe
        EXPECT_FLOAT_EQ(player.getSequenceDuration("flip"), 0.5f);
        EXPECT_FLOAT_EQ(player.getSequenceDuration("intro"), 0);  // no keyframes at all
        // The callback that stood first plays at the end, or at the start for a time below 0, after or before the
        // others, and the sound at the start.
        const VUZSequence& noisy = *player.findSequence("noisy");
        EXPECT_FLOAT_EQ(noisy.getDuration(), 0.8f);
        const auto& calls = noisy.getCallbackChannel()->getKeyframes();
        // Keyframes are in order of time after the load, so the moved one is at one end of the
        // list. NaN is not below 0, so it counts with the values too large and goes to the end at
        // 0.8 s.
        const VUZKeyframe& moved = bad < 0 ? *calls.front() : *calls.back();
        EXPECT_FLOAT_EQ(moved.getTime(), bad < 0 ? 0 : 0.8f);
        // Checks that the keyframe found at that end is really the one that was moved, by the
        // callback's name, which comes first in its value.
        EXPECT_EQ(moved.getValue().asVector().at(0).asString(), "onCue");
        EXPECT_FLOAT_EQ(noisy.getWiseChannel()->getKeyframes().front()->getTime(), 0);
        // One line for the callback and one for the sound.
        EXPECT_EQ(lines.count(fmt::format("The scene {}.sandove has in its timeline noisy a keyframe at ", name)), 2);
        bool ended = false;
        // The callback takes any arguments, as the test only cares that it is called. Ten steps of
        // 0.1 s go past the 0.8 s that the timeline lasts.
        scene->player()->runAnimationsForSequenceNamedTweenDuration("noisy", 0, [&](auto&&...) { ended = true; });
        for (int step = 0; step < 10; ++step) stage.stepBy(0.1f);
        EXPECT_TRUE(ended);
        scene->removeFromParent();
    }
}

// A plain file name and the full path of the same file lead to one entry. Looking up a key does
// not parse anything: it gives null until the file has been added, and again after it is removed.
TEST_F(Reader, ParsesAFileOnceWhateverItIsCalled) {
    auto* cache = SandoveProtobufCache::getInstance();
    EXPECT_EQ(cache->getSandoveInfoForKey("page.sandove"), nullptr);
    const auto* file = cache->addSandoveInfo("page.sandove");
    EXPECT_EQ(cache->addSandoveInfo(BUBBLE_FIXTURE_DIR "/bin/page.sandove"), file);
    EXPECT_EQ(cache->getSandoveInfoForKey("page.sandove"), file);
    cache->removeSandoveInfoForKey("page.sandove");
    EXPECT_EQ(cache->getSandoveInfoForKey("page.sandove"), nullptr);
}

TEST_F(Reader, FindsFramesInSheetsThenAsPicturesThenFallsBack) {
    VUZReader reader(library);
    EngineConfig::setIgnoreScenePath(true);
    // The same frame is found two lines further on, so it is the setting and not the sheet that
    // keeps it from being found.
    EXPECT_EQ(reader.getSpriteFrameByName("red.png", "things.plist", true), nullptr);
    EngineConfig::setIgnoreScenePath(false);
    EXPECT_EQ(reader.getSpriteFrameByName("red.png", "things.plist", false)->getContentSize(), Size(20, 10));
    // Without a sheet the name is taken as a picture of its own, and the frame covers the whole of
    // it, 8 x 8.
    EXPECT_EQ(reader.getSpriteFrameByName("blank.png", "", false)->getContentSize(), Size(8, 8));

    EngineConfig::setDefaultEmptyPic("blank.png");
    // The default picture is used only when the last argument asks for it; otherwise a lost frame
    // is null, even with a default set.
    EXPECT_EQ(reader.getSpriteFrameByName("lost.png", "things.plist", false), nullptr);
    EXPECT_EQ(reader.getSpriteFrameByName("lost.png", "things.plist", true)->getName(), "blank.png");
    // The lost name is recorded, not that of the default picture shown in its place.
    EXPECT_THAT(MissingAssets::list(), Contains("frame:lost.png"));
}

// Only a batch load reads the merged-texture block, and only its root gets a batch node with the table.
TEST_F(Reader, BatchLoadsKeepTheFramesThatTheSceneUses) {
    auto file = copyOf("page");
    auto& frames = *file.mutable_batchvuz()->mutable_frames();
    frames["things.plist"].add_texturename("b.png");
    frames["things.plist"].add_texturename("a.png");
    // This name is also listed among the textures below, and the entry from there wins: the table
    // maps red.png to itself, and other.png is gone.
    frames["red.png"].add_texturename("other.png");
    // The subscript alone creates the entry, so a sheet without frames is in the block and has to
    // stay in the table with an empty list.
    frames["unused.plist"];
    file.mutable_batchvuz()->mutable_textures()->add_texturename("red.png");
    // Both files have the same content, so the extension alone decides whether the load is a batch
    // load.
    support::writeAsset("framed.batchsandove", file.SerializeAsString());
    support::writeAsset("framed.sandove", file.SerializeAsString());

    const FrameTable expected = {{"things.plist", {"b.png", "a.png"}}, {"red.png", {"red.png"}}, {"unused.plist", {}}};
    VUZReader batch(library);
    Node* root = batch.readNodeGraphFromFile("framed.batchsandove");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(batch.getFrameTable(), expected);
    auto* batchNode = dynamic_cast<VUZBatchNode*>(root->getBatchNode());
    ASSERT_NE(batchNode, nullptr);
    EXPECT_EQ(batchNode->getBatchPlistSpriteNames(), expected);
    EXPECT_EQ(root->getChildren().back()->getBatchNode(), nullptr);  // a sub-scene of its own, not in batch mode

    VUZReader plain(library);
    root = plain.readNodeGraphFromFile("framed.sandove");
    ASSERT_NE(root, nullptr);
    // The block is in this file too, but a plain load leaves the table empty and the root without
    // a batch node.
    EXPECT_THAT(plain.getFrameTable(), IsEmpty());
    EXPECT_EQ(root->getBatchNode(), nullptr);
}

TEST_F(Reader, TheFrameTableAndTimelinesAreReadWithoutTheNodes) {
    auto file = copyOf("page");
    (*file.mutable_batchvuz()->mutable_frames())["things.plist"].add_texturename("a.png");
    support::writeAsset("framed.sandove", file.SerializeAsString());
    VUZReader reader(library);
    // Here the full name with its extension is needed; it is not added as it is for a scene that
    // is loaded.
    EXPECT_FALSE(reader.readFrameNamesFromFile("framed"));
    EXPECT_TRUE(reader.readFrameNamesFromFile("framed.sandove"));
    // Read from a plain scene file, whose table a full load leaves empty: asking for the frame
    // names reads the block whatever the extension.
    EXPECT_EQ(reader.getFrameTable(), (FrameTable{{"things.plist", {"a.png"}}}));
    ASSERT_EQ(reader.getAnimationManager()->getSequences().size(), 1u);
    EXPECT_EQ(reader.getAnimationManager()->getSequences()[0]->getName(), "show");
    // The timelines are there, but no node was built that they could belong to.
    EXPECT_EQ(reader.getAnimationManager()->getRootNode(), nullptr);
}

TEST_F(Reader, ASceneHoldsTheRootOrNothing) {
    const RefPtr<Scene> scene = VUZReader(library).createSceneWithNodeGraphFromFile("page");
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<Host*>(scene->getChildren().front().get()), nullptr);
    const RefPtr<Scene> empty = VUZReader(library).createSceneWithNodeGraphFromFile("missing");
    // A scene that cannot be read still gives a Scene object, just without children, so a caller
    // has to look at the children to notice the failure.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0u);

    // Raw files are read once and kept until the cache is let go.
    support::writeAsset("raw.bin", "first");
    const auto bytes = VUZReader::getBytesFromVUZFileByName("raw.bin");
    support::writeAsset("raw.bin", "second");
    // The same shared bytes come back although the file has changed since; the new content is seen
    // only after the release.
    EXPECT_EQ(VUZReader::getBytesFromVUZFileByName("raw.bin"), bytes);
    EXPECT_EQ(*bytes, "first");
    VUZReader::releaseAllVUZFileCache();
    EXPECT_EQ(*VUZReader::getBytesFromVUZFileByName("raw.bin"), "second");
}

// The languages of optimised fonts are those of the scene read last that names any, sub-scenes included.
TEST_F(Reader, TheLastSceneThatNamesLanguagesChoosesTheOptimisedFonts) {
    auto* languages = LocalizationMgrV2::getInstance();
    languages->setCurrentLanguageCode("ar");
    const LocalizationModel on{.enabled = true};
    const auto optimised = [&] { return languages->getIsUseOptiomizationFont({}, on); };
    // Takes the record by value, since it adds language codes that must not stay in the caller's
    // copy.
    const auto write = [](const std::string& name, SandoveInfo::VuzFile file, std::vector<std::string> codes) {
        for (const std::string& code : codes) file.add_optlans(code);
        support::writeAsset(name + ".sandove", file.SerializeAsString());
    };

    write("arabic", copyOf("page"), {"fa", "ar"});
    ASSERT_NE(load("arabic"), nullptr);
    // The current language is second in the list, so it is enough that it is among the codes.
    EXPECT_TRUE(optimised());
    // The page names no languages and so leaves the choice of the scene before it in force.
    ASSERT_NE(load("page"), nullptr);
    EXPECT_TRUE(optimised());

    write("french", copyOf("badge"), {"fr"});
    auto outer = copyOf("page");
    rename(outer, "badge.sandove", "french.sandove");  // its sub-scene, read after it
    write("outer", outer, {"ar"});
    ASSERT_NE(load("outer"), nullptr);
    // The outer scene names the current language, but its sub-scene is read after it and names
    // another, and that one decides.
    EXPECT_FALSE(optimised());
}

// The area is asked about every frame, also one that the source sheets have: that starts the area's merge, and once
// it is merged its copy of the frame is the one used.
TEST_F(Reader, BatchLoadsStartTheirAreasMergeAndThenUseIt) {
    auto* service = mtp::TexBatchService::getInstance();
    mtp::RequestMergeImage request;
    request.areaId = "home";
    request.singleImages = {"blank.png"};
    // Makes the area known to the service without starting its merge, which the unchanged state
    // further down confirms.
    service->preSetMerge(request, {});
    VUZReader reader(library);
    reader.setBatchAreaId("home");

    auto* source = SpriteFrame::createWithTexture(TextureCache::getInstance()->addImage("blank.png"));
    ASSERT_NE(source, nullptr);
    // Puts the frame into the cache beforehand, so that the lookup could be answered without
    // asking the area.
    SpriteFrameCache::getInstance()->addSpriteFrame(source, "blank.png");
    ASSERT_EQ(service->getMergeResult("home").state, mtp::kAreaUnknown);
    // Until the merge is done the source frame is returned; the request does not wait for it. The
    // changed state on the next line is the side effect of this lookup.
    EXPECT_EQ(reader.getSpriteFrameByName("blank.png", "", false), source);
    EXPECT_NE(service->getMergeResult("home").state, mtp::kAreaUnknown);
    // The merge finishes some time later, so the test waits for the state before it asks again.
    ASSERT_TRUE(support::waitUntil([&] { return service->getMergeResult("home").state == mtp::kAreaMerged; }));

    SpriteFrame* merged = reader.getSpriteFrameByName("blank.png", "", false);
    ASSERT_NE(merged, nullptr);
    // The same call now gives a frame on the area's merged texture, although the source frame was
    // put into the cache under that name.
    EXPECT_EQ(merged->getTexture(),
              TextureCache::getInstance()->getTextureForKey(FileUtils::getInstance()->getInsyncPath() +
                                                            "mergeTexture/mergetexture_home.webp"));
}

TEST_F(Reader, BatchScenesFetchTheirFramesAgainAfterAMerge) {
    VUZReader reader(library);
    // The area is set before the read and decides which merge events the scene answers to.
    reader.setBatchAreaId("map");
    auto* scene = stage.add(static_cast<Host*>(reader.readNodeGraphFromFile("batch.batchsandove")));
    auto* picture = scene->get<Sprite>("picture");
    // Not the default on purpose: exchanging the frame must not reset how the picture is blended.
    picture->setBlendFunc(BlendFunc::kAdditive);
    // Puts a new frame under a name that the scene already uses, as a merge does, so that a scene
    // which fetches again gets a different object.
    const auto move = [&](const std::string& name) {
        auto* frame = SpriteFrame::createWithTexture(picture->getTexture());
        frame->setName(name);
        SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
        return frame;
    };

    const SpriteFrame* red = move("red.png");
    // Addressed by the file's name, this makes the scene fetch its frames at once, for the picture
    // as it is shown.
    VUZBatchNodeManager::getInstance()->dispatchEvent("batch.batchsandove");
    EXPECT_EQ(picture->getSpriteFrame(), red);
    EXPECT_EQ(picture->getBlendFunc(), BlendFunc::kAdditive);

    const SpriteFrame* green = move("green.png");
    // The foreign area comes first: its event must leave the old green frame in the timeline.
    // After the scene's own area the new frame would be there already, and the other round would
    // prove nothing.
    for (std::string area : {"shop", "map"}) {
        EventDispatcher::getInstance()->dispatch(Node::kMergeFinishedEvent, &area);
        // The green frame is held by a keyframe, so the timeline has to play before the picture
        // shows whether it was exchanged.
        scene->player()->runAnimations("swap");
        EXPECT_EQ(picture->getSpriteFrame() == green, area == "map");
    }
}

// Copies of one kept file share its tracks, but each looks up, and after a merge in its area swaps, its own frames.
TEST_F(Reader, CopiesOfASceneShareTheirTracksButNotTheirFrames) {
    auto file = copyOf("motion");
    support::writeAsset("shared.batchsandove", file.SerializeAsString());
    // The reader ends with the lambda while the scene lives on, so the scene has to answer a later
    // merge event without it.
    const auto read = [&](const std::string& area) {
        VUZReader reader(library);
        reader.setBatchAreaId(area);
        return stage.add(static_cast<Host*>(reader.readNodeGraphFromFile("shared.batchsandove")));
    };
    // Returns the addresses of a sequence's first track and of that track's first keyframe, which
    // shows whether two scenes share the objects and not just equal values.
    const auto keyframesOf = [](Host* scene, const std::string& outlet, const std::string& sequence) {
        const auto& tracks = scene->player()->getTracks(scene->get(outlet));
        const auto& track = tracks.at(scene->player()->getSequenceId(sequence)).begin()->second;
        return std::pair{track.get(), track->getKeyframes().front().get()};
    };
    Host* map = read("map");
    Host* shop = read("shop");

    // Tracks of plain numbers are the same objects in both scenes. Tracks of frames are copied,
    // because a merge in one area changes the frames they hold.
    EXPECT_EQ(keyframesOf(map, "box", "jump"), keyframesOf(shop, "box", "jump"));
    const auto [mapFrames, mapFirst] = keyframesOf(map, "picture", "flip");
    const auto [shopFrames, shopFirst] = keyframesOf(shop, "picture", "flip");
    EXPECT_NE(mapFrames, shopFrames);
    EXPECT_NE(mapFirst, shopFirst);

    auto* green = SpriteFrame::createWithTexture(map->get<Sprite>("picture")->getTexture());
    SpriteFrameCache::getInstance()->addSpriteFrame(green, "green.png");
    std::string area = "map";
    EventDispatcher::getInstance()->dispatch(Node::kMergeFinishedEvent, &area);
    // The event names one area, so the keyframe of the other copy has to keep its old frame.
    EXPECT_EQ(mapFirst->getObject(), green);
    EXPECT_NE(shopFirst->getObject(), green);

    // A file read again after it was dropped gets tracks of its own.
    const VUZKeyframe* before = keyframesOf(map, "box", "jump").second;
    const float angle = before->getValue().asFloat();
    // Without this the next read would take the kept record, and neither new tracks nor new angles
    // would appear.
    SandoveProtobufCache::getInstance()->removeSandoveInfoForKey("shared.batchsandove");
    for (auto& timeline : *file.mutable_root()->mutable_children(0)->mutable_animatedproperties()) {
        for (auto& track : *timeline.mutable_properties()) {
            if (track.type() != static_cast<int>(VUZNodeProperty::PropertyType::Degrees)) continue;
            // Moved by 7, so that the value read below tells new content from old.
            for (auto& key : *track.mutable_keyframes()) key.mutable_value()->set_floatvalue(angle + 7);
        }
    }
    support::writeAsset("shared.batchsandove", file.SerializeAsString());
    const VUZKeyframe* after = keyframesOf(read("map"), "box", "jump").second;
    EXPECT_NE(after, before);
    EXPECT_EQ(after->getValue().asFloat(), angle + 7);
}

// A script that controls a scene would fill these; the reader keeps them and never does so itself.
TEST_F(Reader, KeepsWhatAScriptWouldBindOnTheOwnerAndTheDocument) {
    VUZReader reader(library);
    Host* page = static_cast<Host*>(reader.readNodeGraphFromFile("page"));
    ASSERT_NE(page, nullptr);
    EXPECT_THAT(reader.getOwnerOutletNames(), IsEmpty());
    EXPECT_THAT(reader.getOwnerCallbackNames(), IsEmpty());
    EXPECT_THAT(reader.getNodesWithAnimationManagers(), IsEmpty());
    EXPECT_THAT(reader.getAnimationManagersForNodes(), IsEmpty());
    EXPECT_THAT(page->player()->getDocumentCallbackNames(), IsEmpty());

    Node* corner = page->get("corner");
    // Taken before the additions, so that the differences below show which lists hold a reference.
    const unsigned references = corner->getReferenceCount();
    reader.addOwnerOutletName("corner");
    reader.addOwnerOutletNode(corner);
    // A null node is ignored and leaves no gap in the list.
    reader.addOwnerOutletNode(nullptr);
    reader.addOwnerCallbackName("onShare");
    reader.addOwnerCallbackNode(corner);
    reader.addOwnerCallbackControlEvents(Control::EventType::TouchUpInside);
    EXPECT_EQ(reader.getOwnerOutletNames(), (ValueVector{Value("corner")}));
    EXPECT_THAT(reader.getOwnerOutletNodes(), ElementsAre(corner));
    EXPECT_EQ(reader.getOwnerCallbackNames(), (ValueVector{Value("onShare")}));
    EXPECT_THAT(reader.getOwnerCallbackNodes(), ElementsAre(corner));
    EXPECT_EQ(reader.getOwnerCallbackControlEvents(),
              (ValueVector{Value(static_cast<int>(Control::EventType::TouchUpInside))}));
    // One reference for the outlet list and one for the callback list; the lists keep the node
    // alive by themselves.
    EXPECT_EQ(corner->getReferenceCount(), references + 2);

    // The document's callbacks go to the scene's player.
    reader.addDocumentCallbackName("onCue");
    reader.addDocumentCallbackNode(corner);
    reader.addDocumentCallbackControlEvents(Control::EventType::DragInside);
    const VUZAnimationManager* player = reader.getAnimationManager();
    // The reader hands out the loaded scene's own player, so what was added through the reader
    // after the load is found there.
    EXPECT_EQ(player, page->player());
    EXPECT_EQ(player->getDocumentCallbackNames(), (ValueVector{Value("onCue")}));
    EXPECT_THAT(player->getDocumentCallbackNodes(), ElementsAre(corner));
    EXPECT_EQ(player->getDocumentCallbackControlEvents(),
              (ValueVector{Value(static_cast<int>(Control::EventType::DragInside))}));
    EXPECT_EQ(corner->getReferenceCount(), references + 3);
}

// A load does not write into maps that were set from outside. It begins new ones, so a caller who
// keeps the given map sees no entries from the scene.
TEST_F(Reader, EachLoadStartsMapsOfItsOwnAndLeavesTheGivenOnesAlone) {
    VUZReader reader(library);
    const auto players = std::make_shared<AnimationManagerMap>();
    // An entry that has nothing to do with the page, to tell the given map from the one that the
    // load fills.
    const auto stranger = makeRef<Node>();
    (*players)[stranger.get()] = makeRef<VUZAnimationManager>();
    reader.setAnimationManagers(players);
    EXPECT_EQ(&reader.getAnimationManagers(), players.get());
    const auto managers = std::make_shared<TesmorManagerMap>();
    reader.setTesmorVuzManagerMapPtr(managers);
    EXPECT_EQ(&reader.getTesmorVuzManagerMapPtr(), managers.get());

    Host* page = static_cast<Host*>(reader.readNodeGraphFromFile("page"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(players->size(), 1u);
    EXPECT_TRUE(players->contains(stranger.get()));
    EXPECT_FALSE(reader.getAnimationManagers().contains(stranger.get()));
    EXPECT_EQ(reader.getAnimationManagers().at(page), page->player());
    // The sub-scene's player is in the same map as the page's, under the sub-scene's root.
    EXPECT_EQ(reader.getAnimationManagers().at(page->get("badge")), page->get<Host>("badge")->player());
    EXPECT_NE(&reader.getTesmorVuzManagerMapPtr(), managers.get());

    reader.setAnimationManagers(nullptr);
    reader.setTesmorVuzManagerMapPtr(nullptr);
    // Null is accepted and leaves an empty map, so the getters, which return references, still
    // have something to return.
    EXPECT_THAT(reader.getAnimationManagers(), IsEmpty());
    EXPECT_THAT(reader.getTesmorVuzManagerMapPtr(), IsEmpty());
}

TEST_F(Reader, AcceptsAFileWhateverItsLeadingNumber) {
    auto file = copyOf("page");
    // Zero, a positive and a negative number: the header is read past and does not decide whether
    // a file is accepted.
    for (const int header : {0, 7, -1}) {
        file.set_header(header);
        EXPECT_TRUE(VUZReader(library).readHeader());
        EXPECT_NE(load(file), nullptr) << header;
    }
}

TEST(Names, CutPathsAndLowerLetters) {
    const struct {
        const char* text;
        const char* last;
        const char* stem;
        // Only the ASCII letters change. The last row has the characters just outside the ranges,
        // "@" and "[" around A to Z, "`" and "{" around a to z, and a letter of two bytes, all of
        // which stay.
        const char* lowered;
    } cases[] = {
        {"a/b/c", "c", "a/b/c", "a/b/c"},
        {"a/b.c/d", "d", "a/b", "a/b.c/d"},
        {"UI/Home.Sandove", "Home.Sandove", "UI/Home", "ui/home.sandove"},
        {"", "", "", ""},
        {"\xC3\x84Z@[`{", "\xC3\x84Z@[`{", "\xC3\x84Z@[`{", "\xC3\x84z@[`{"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VUZReader::lastPathComponent(c.text), c.last);
        // The cut is made at a dot even when a folder follows it: "a/b.c/d" becomes "a/b". A text
        // without a dot comes back whole.
        EXPECT_EQ(VUZReader::deletePathExtension(c.text), c.stem);
        EXPECT_EQ(VUZReader::toLowerCase(c.text), c.lowered);
    }

    const struct {
        const char* text;
        const char* suffix;
        // An empty suffix fits every text, a suffix longer than the text fits none, and upper and
        // lower case count as different.
        bool ends;
    } endings[] = {
        {"home.batchsandove", ".batchsandove", true},
        {"home.sandove", ".batchsandove", false},
        {"batchsandove", ".batchsandove", false},
        {"a.png", "", true},
        {"", "", true},
        {"png", "a.png", false},
        {"UI.PNG", ".png", false},
    };
    for (const auto& c : endings) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VUZReader::endsWith(c.text, c.suffix), c.ends) << c.suffix;
    }
}

TEST(Placement, ConvertsUnitsThenMeasuresFromTheCorner) {
    const struct {
        Vec2 stored;
        // Corners 1 and 2 measure y from the top, 2 and 3 measure x from the right; an unknown
        // corner such as 7 counts as the bottom left.
        int corner, xUnit, yUnit;
        Vec2 expected;
    } positions[] = {
        {{0, 0}, 0, 0, 0, {0, 0}},      {{10, 20}, 1, 0, 0, {10, 280}}, {{10, 20}, 3, 1, 1, {90, 20}},
        {{25, 10}, 0, 2, 2, {25, 30}},  {{25, 10}, 0, 5, -1, {0, 0}},   {{25, 10}, 2, 5, 0, {100, 290}},
        {{50, 20}, 2, 2, 0, {50, 280}}, {{10, 20}, 7, 0, 0, {10, 20}},
    };
    for (const auto& c : positions) {
        // The parent is 100 x 300. In percent, (25, 10) gives 25 and 30. The unit comes first,
        // then the corner: an unknown unit gives 0, and from the right-hand corner 2 that is x =
        // 100, while y = 10 from the top is 290.
        EXPECT_EQ(getAbsolutePosition(1, c.stored, PositionReferenceCorner{c.corner}, PositionUnit{c.xUnit},
                                      PositionUnit{c.yUnit}, {100, 300}),
                  c.expected)
            << c.corner << " " << c.xUnit << " " << c.yUnit;
    }

    // The stored width is 10 in a parent 300 wide: unit 2 takes it as percent and gives 30, units
    // 3 and 4 subtract it and give 290, and an unknown unit gives 0. The height is in points
    // throughout and stays 20.
    const std::pair<int, float> widths[] = {{0, 10}, {1, 10}, {2, 30}, {3, 290}, {4, 290}, {5, 0}, {9, 0}, {-1, 0}};
    for (const auto& [unit, width] : widths) {
        EXPECT_EQ(getAbsoluteSize(1, {10, 20}, SizeUnit{unit}, SizeUnit::Points, {300, 50}), Size(width, 20)) << unit;
    }
}

TEST(Placement, ConvertsByPositionType) {
    // For (50.5, 100) on a screen of 640 x 1136, measuring from the top gives y = 1036 and from
    // the right x = 589.5. Type 4 is in percent and gives whole numbers: 50.5 percent of 640 is
    // 323.2 and comes out as 323. An unknown type gives the origin.
    const std::pair<int, Vec2> cases[] = {{0, {50.5, 100}}, {1, {50.5, 1036}}, {2, {589.5, 1036}}, {3, {589.5, 100}},
                                          {4, {323, 1136}}, {5, {50.5, 100}},  {6, {0, 0}}};
    for (const auto& [type, expected] : cases) {
        EXPECT_EQ(getAbsolutePosition({50.5, 100}, PositionType{type}, {640, 1136}), expected) << type;
    }
}

}  // namespace
}  // namespace sandove
