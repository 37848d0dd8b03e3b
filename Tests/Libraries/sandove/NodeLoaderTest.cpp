#include "SceneTest.h"
#include "engine/render/Sprite.h"
#include "sandove/loaders/NodeLoaderLibrary.h"

namespace sandove {
namespace {

using namespace engine;
using Type = VUZNodeProperty::PropertyType;

TEST(NodeLoaderLibrary, KeepsTheFirstLoaderOfANameAndLetsTheOthersGo) {
    const RefPtr<NodeLoaderLibrary> library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    drainAutoreleasePool();
    NodeLoader* first = library->getNodeLoader("Node");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_NE(library->getNodeLoader("VUZPolygonClippingNode"), library->getNodeLoader("VUZPolygonClippingNode2"));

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
    EXPECT_EQ(loader->getReferenceCount(), 2u);
    library->purge(false);
    EXPECT_EQ(library->getNodeLoader("Node"), nullptr);
    EXPECT_EQ(loader->getReferenceCount(), 2u);
    loader->release();  // the reference that the library handed over

    library->registerNodeLoader("Node", loader.get());
    library->purge(true);
    EXPECT_EQ(loader->getReferenceCount(), 1u);
}

using LoaderBase = SceneTest;

TEST_F(LoaderBase, AppliesPropertiesInTheirOrderAndKeepsTheUnknownOnes) {
    WrittenScene written;
    SandoveInfo::Node& node = written.addNode("node", "Node");
    for (const float x : {10.0f, 30.0f}) written.add(node, "position", Type::Position).mutable_position()->set_x(x);
    written.add(node, "opacity", Type::Byte).set_intvalue(300);
    written.add(node, "color", Type::Color3).set_floatvalue(2);  // a colour holding a number reads as black
    written.add(node, "visible", Type::Check, true).set_boolvalue(false);
    written.add(node, "speed", Type::Float, true).set_floatvalue(1.5);
    written.add(node, "skin", Type::SpineSkin).set_stringvalue("gold");  // the text itself, not an index
    for (const Type ignored : {Type::TargetLanguages, Type::FontStroke})
        written.add(node, "opacity", ignored).set_intvalue(7);

    const Node* loaded = written.load(library)->get("node");
    EXPECT_EQ(loaded->getPosition(), Vec2(30, 0));
    EXPECT_EQ(loaded->getOpacity(), 44);
    EXPECT_EQ(loaded->getColor(), Color3B(0, 0, 0));
    EXPECT_FALSE(loaded->isVisible());
    EXPECT_EQ(written.unclaimed->custom, (ValueMap{{"speed", 1.5f}}));
    EXPECT_EQ(log.count("Unexpected property: 'skin'"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace sandove
