/*
 * Checks the library that finds a node loader by class name, and what the reader hands to those
 * loaders. The library tests count references to show who owns a loader once it is registered,
 * turned away, dropped or purged. The LoaderBase tests write scenes in memory, load them, and
 * compare the node's state, the unclaimed values and the log. The last of them registers a loader
 * of its own that records what its handlers are given.
 */
#include "SceneTest.h"
#include "sandove/loaders/NodeLoaderLibrary.h"

namespace sandove {
namespace {

using namespace engine;
using Type = VUZNodeProperty::PropertyType;

TEST(NodeLoaderLibrary, KeepsTheFirstLoaderOfANameAndLetsTheOthersGo) {
    const RefPtr<NodeLoaderLibrary> library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    // Draining the pool drops the references still waiting there, so the count of 1 below is the
    // library's alone.
    drainAutoreleasePool();
    NodeLoader* first = library->getNodeLoader("Node");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_NE(library->getNodeLoader("VUZPolygonClippingNode"), library->getNodeLoader("VUZPolygonClippingNode2"));

    // The pool alone owns this loader, so it is usable until the next drain. If the library kept a
    // reference to it, the weak reference would not empty.
    const WeakRef<NodeLoader> second = NodeLoader::loader();
    library->registerNodeLoader("Node", second.get());
    EXPECT_EQ(library->getNodeLoader("Node"), first);
    drainAutoreleasePool();
    EXPECT_FALSE(second);

    library->unregisterNodeLoader("Node");
    EXPECT_EQ(library->getNodeLoader("Node"), nullptr);
    EXPECT_EQ(library->getNodeLoader("NoSuchKind"), nullptr);
}

TEST(NodeLoaderLibrary, PurgedWithoutReleaseHandsItsReferencesOver) {
    const auto library = makeRef<NodeLoaderLibrary>();
    const RefPtr<NodeLoader> loader = makeRef<NodeLoader>();
    library->registerNodeLoader("Node", loader.get());
    // One reference is the test's own and the other is the library's.
    EXPECT_EQ(loader->getReferenceCount(), 2u);
    // Forgets the loader without lowering its count, which stays at 2, so one release is now up to
    // the caller.
    library->purge(false);
    EXPECT_EQ(library->getNodeLoader("Node"), nullptr);
    EXPECT_EQ(loader->getReferenceCount(), 2u);
    loader->release();  // the reference that the library handed over

    library->registerNodeLoader("Node", loader.get());
    // Here the purge releases as well, and the count falls from 2 to the test's own 1.
    library->purge(true);
    EXPECT_EQ(loader->getReferenceCount(), 1u);
}

using LoaderBase = SceneTest;

TEST_F(LoaderBase, AppliesPropertiesInTheirOrderAndKeepsTheUnknownOnes) {
    WrittenScene written;
    SandoveInfo::Node& node = written.addNode("node", "Node");
    // Two positions under one name: the later wins, so x ends at 30, while y was never set and
    // reads as 0.
    for (const float x : {10.0f, 30.0f}) written.add(node, "position", Type::Position).mutable_position()->set_x(x);
    // Only the low eight bits are kept: 300 - 256 = 44.
    written.add(node, "opacity", Type::Byte).set_intvalue(300);
    written.add(node, "color", Type::Color3).set_floatvalue(2);  // a colour holding a number reads as black
    // This property and "speed" both carry the extra flag. The node takes "visible" itself, so
    // only "speed" ends up among the unclaimed custom values.
    written.add(node, "visible", Type::Check, true).set_boolvalue(false);
    written.add(node, "speed", Type::Float, true).set_floatvalue(1.5);
    written.add(node, "skin", Type::SpineSkin).set_stringvalue("gold");  // the text itself, not an index
    // Properties of these types are passed over even under a name the node knows: the opacity
    // stays at 44 instead of turning to 7.
    for (const Type ignored : {Type::TargetLanguages, Type::FontStroke})
        written.add(node, "opacity", ignored).set_intvalue(7);

    const Node* loaded = written.load(library)->get("node");
    EXPECT_EQ(loaded->getPosition(), Vec2(30, 0));
    EXPECT_EQ(loaded->getOpacity(), 44);
    EXPECT_EQ(loaded->getColor(), Color3B(0, 0, 0));
    EXPECT_FALSE(loaded->isVisible());
    EXPECT_EQ(written.unclaimed->custom, (ValueMap{{"speed", 1.5f}}));
    EXPECT_EQ(log.count("Unexpected property: 'skin'"), 1);
    EXPECT_EQ(log.count("The property skin is unknown to the node node (Node) of the scene"), 1);
    // The two lines about the skin are the only ones, so the ignored types must not log either.
    EXPECT_EQ(log.lines().size(), 2u);
}

// Damage that still parses, such as a node given another class, leaves properties and tracks that no loader or
// timeline takes: each is told with the node, by its outlet or else its class, and the file.
TEST_F(LoaderBase, TellsWhereThePropertiesAndTracksThatItCannotTakeAre) {
    WrittenScene written;
    SandoveInfo::Node& badge = written.addNode("badge", "Node");
    written.add(badge, "skin", Type::SpineSkin).set_stringvalue("gold");
    // The track gets a name and a type but no keyframes, and is reported all the same.
    SandoveInfo::SequenceProperty& track = *badge.add_animatedproperties()->add_properties();
    track.set_name(written.intern("sizeX"));
    track.set_type(static_cast<int>(Type::Float));
    // Added straight to the root, without the outlet name that addNode is given.
    SandoveInfo::Node& nameless = *written.file.mutable_root()->add_children();
    nameless.set_classname(written.intern("Node"));
    written.add(nameless, "skin", Type::SpineSkin).set_stringvalue("gold");

    // Built by hand so that the file's name can be set before the read; the messages expected
    // below end with it.
    VUZReader reader(library.get(), written.unclaimed.get());
    reader.getAnimationManager()->setVUZFileName("badges.sandove");
    ASSERT_NE(reader.readNodeGraphFromData(&written.file, nullptr, {640, 1136}), nullptr);
    EXPECT_EQ(log.count("Unexpected property: 'skin'"), 2);
    EXPECT_EQ(log.count("The property skin is unknown to the node badge (Node) of the scene badges.sandove"), 1);
    EXPECT_EQ(log.count("The property skin is unknown to a node of class Node of the scene badges.sandove"), 1);
    EXPECT_EQ(
        log.count("No timeline can drive the property sizeX of the node badge (Node) of the scene badges.sandove"), 1);
}

// Writes down what its handlers are given.
struct Recorder : NodeLoader {
    // Writes one line with the number of parameters, then one for each parameter, so an event
    // without any adds a single line.
    void onHandlePropTypeWise(const Property&, const WiseEventData& event) override {
        heard.push_back(fmt::format("wise {} {} {}", event.bnkFile, event.eventName, event.params.size()));
        for (const auto& p : event.params)
            heard.push_back(fmt::format("{}={} {}..{}", p.name, p.value, p.minValue, p.maxValue));
    }
    void onHandlePropTypeSkelFrame(const Property&, const AnimationFrame& frame) override {
        heard.push_back(fmt::format("frame {} {} {}", frame.animation, frame.time, frame.loop));
    }
    void onHandlePropTypeSpineSkin(const Property&, const std::string& skin) override {
        heard.push_back("skin " + skin);
    }
    void onHandlePropTypeBlock(const Property& property, const std::optional<BlockData>& block) override {
        // The block is tested first, because an empty optional has no target to compare with the
        // owner.
        const bool owned = block && block->target == property.reader.getOwner();
        heard.push_back(block ? (owned ? "block by the owner" : "block by another") : "no block");
    }

    std::vector<std::string> heard;
};

// A callback that its target cannot resolve is asked of the reader's resolver, and still belongs to the target.
TEST_F(LoaderBase, HandTheirHandlersWhatTheRecordsHold) {
    const auto recorder = makeRef<Recorder>();
    library->registerNodeLoader("Recorder", recorder.get());
    WrittenScene written;
    SandoveInfo::Node& node = written.addNode("node", "Recorder");
    // Both events get the same parameter, but the one with an empty name arrives with 0 parameters
    // and "hit" with 1.
    for (const char* event : {"", "hit"}) {
        auto& wise = *written.add(node, "sound", Type::Wise).mutable_wise();
        wise.set_bnkfile("ui"), wise.set_eventname(event);
        // Only key and value are stored; the range 0..100 expected below comes from defaults.
        wise.add_params()->set_key("pitch"), wise.mutable_params(0)->set_value(3);
    }
    auto& frame = *written.add(node, "frame", Type::SkelFrame).mutable_skelframe();
    // The animation is stored as an index into the scene's strings, and the progress of 0.25
    // arrives as the frame's time.
    frame.set_animation(written.intern("walk")), frame.set_progress(0.25), frame.set_loop(false);
    written.add(node, "skin", Type::SpineSkin).set_stringvalue("gold");
    const auto block = [&](const std::string& name, int target) {
        auto& stored = *written.add(node, "click", Type::Block).mutable_block();
        stored.set_selectorname(written.intern(name)), stored.set_targettype(target);
    };
    // Target type 2 leads to the owner. Type 3 gives no block in this read, and neither does an
    // empty selector name.
    block("onTap", 2);
    block("onTap", 3);
    block("", 2);

    // Overrides nothing and so resolves no selector, which makes the reader turn to the Host
    // passed as its resolver.
    struct Deaf : Ref, VUZSelectorResolver {};
    const auto owner = makeRef<Deaf>();
    const auto resolver = makeRef<Host>();
    VUZReader(library, nullptr, resolver.get()).readNodeGraphFromData(&written.file, owner.get(), {640, 1136});
    // The strings stand in the order in which the properties were added, so moving a property
    // above means moving its string here.
    EXPECT_THAT(recorder->heard,
                testing::ElementsAre("wise ui  0", "wise ui hit 1", "pitch=3 0..100", "frame walk 0.25 false",
                                     "skin gold", "block by the owner", "no block", "no block"));
}

}  // namespace
}  // namespace sandove
