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

// Properties written one by one on plain nodes under a root, as the compiler would not write some of them.
class LoaderBase : public SceneTest {
protected:
    LoaderBase() {
        file.add_stringcache("");
        file.mutable_root()->set_classname(intern(file, "QCoreLayer"));
    }

    SandoveInfo::Node& addNode(const std::string& name, const std::string& kind = "Node") {
        SandoveInfo::Node& node = *file.mutable_root()->add_children();
        node.set_classname(intern(file, kind));
        node.set_membervariabletarget(1);
        node.set_membervariablename(intern(file, name));
        return node;
    }
    SandoveInfo::Value& add(SandoveInfo::Node& node, const std::string& name, Type type, bool custom = false) {
        SandoveInfo::Property& property = custom ? *node.add_customproperties() : *node.add_properties();
        property.set_name(intern(file, name));
        property.set_type(static_cast<int>(type));
        return *property.mutable_value();
    }
    Host* loadScene() {
        return static_cast<Host*>(
            VUZReader(library, unclaimed.get()).readNodeGraphFromData(&file, nullptr, {640, 1136}));
    }

    SandoveInfo::VuzFile file;
    RefPtr<Host> unclaimed = makeRef<Host>();
};

TEST_F(LoaderBase, AppliesPropertiesInTheirOrderAndKeepsTheUnknownOnes) {
    SandoveInfo::Node& node = addNode("node");
    for (const float x : {10.0f, 30.0f}) add(node, "position", Type::Position).mutable_position()->set_x(x);
    add(node, "opacity", Type::Byte).set_intvalue(300);
    add(node, "color", Type::Color3).set_floatvalue(2);  // a colour holding a number reads as black
    add(node, "visible", Type::Check, true).set_boolvalue(false);
    add(node, "speed", Type::Float, true).set_floatvalue(1.5);
    add(node, "skin", Type::SpineSkin).set_stringvalue("gold");  // the text itself, not an index
    for (const Type ignored : {Type::TargetLanguages, Type::FontStroke}) add(node, "opacity", ignored).set_intvalue(7);

    const Node* loaded = loadScene()->get("node");
    EXPECT_EQ(loaded->getPosition(), Vec2(30, 0));
    EXPECT_EQ(loaded->getOpacity(), 44);
    EXPECT_EQ(loaded->getColor(), Color3B(0, 0, 0));
    EXPECT_FALSE(loaded->isVisible());
    EXPECT_EQ(unclaimed->custom, (ValueMap{{"speed", 1.5f}}));
    EXPECT_EQ(log.count("Unexpected property: 'skin'"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace sandove
