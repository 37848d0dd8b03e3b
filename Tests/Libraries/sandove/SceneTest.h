/*
 * Gives the scene tests a recording root, a way to write scenes by hand, and a fixture that loads
 * them. The reader builds a tree whose root is a Host; while it does so, the Host collects
 * outlets, custom properties and callbacks for the test to read. Scenes come from fixture files,
 * from changed copies of those, or from a WrittenScene. The casts to Host hold because the fixture
 * registers Host as the loader of the root's class, so a scene has to be loaded with that library.
 */
#pragma once

#include <gmock/gmock.h>

#include <string_view>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/scene/Layer.h"
#include "particles/system/IEditorNodeLoadListener.h"
#include "sandove/format/SandoveInfo.pb.h"
#include "sandove/reader/SandoveProtobufCache.h"
#include "sandove/reader/VUZMemberVariableAssigner.h"
#include "sandove/reader/VUZReader.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/stage/Stage.h"

namespace sandove {

/// A scene's root that records what it is given, and every callback that it gets.
class Host : public engine::Layer,
             public VUZMemberVariableAssigner,
             public VUZSelectorResolver,
             public KPS::IEditorNodeLoadListener {
public:
    template <typename T = engine::Node>
    T* get(const std::string& name) {
        // A missing outlet throws from at(), and a node of another type throws from the reference
        // cast, so a test never goes on with a null pointer.
        return &dynamic_cast<T&>(*outlets.at(name));
    }
    VUZAnimationManager* player() { return VUZAnimationManager::fromNode(this); }

    // The first node of a name stays. A second one is not stored, and the reader is told so by the
    // false result.
    bool onAssignVUZMemberVariable(Ref*, const std::string& name, Node* node) override {
        return outlets.emplace(name, node).second;
    }
    // Takes every value, and a later one of the same name replaces the earlier, unlike the outlets
    // above.
    bool onAssignVUZCustomProperty(Ref*, const std::string& name, const engine::Value& value) override {
        custom[name] = value;
        return true;
    }

    MenuItemSelector onResolveVUZMenuItemSelector(Ref*, const std::string&) override { return heard<'m', Ref*>(); }
    // Only onCue resolves; other names give null, which lets a test see how an unresolved callback
    // is handled.
    CallFuncSelector onResolveVUZCallFuncSelector(Ref*, const std::string& name) override {
        return name == "onCue" ? heard<'k', Node*>() : nullptr;
    }
    ControlSelector onResolveVUZControlSelector(Ref*, const std::string&) override {
        return heard<'b', Ref*, engine::Control::EventType>();
    }
    SliderSelector onResolveVUZUISliderSelector(Ref*, const std::string&) override {
        return heard<'s', Ref*, engine::Slider::EventType>();
    }
    CheckBoxSelector onResolveVUZUICheckBoxSelector(Ref*, const std::string&) override {
        return heard<'c', Ref*, engine::CheckBox::EventType>();
    }
    // Two letters keep the callback named onEdit apart from the edit box's other ones.
    EditBoxSelector onResolveVUZUIEditBoxSelector(Ref*, const std::string& name) override {
        return name == "onEdit" ? heard<'e', Ref*>() : heard<'r', Ref*>();
    }
    void onEditorNodeLoaded() override { ++starts; }

    std::map<std::string, Node*> outlets;
    engine::ValueMap custom;
    /// A letter for each callback.
    std::string calls;
    /// How often the reader said that all its properties are set.
    int starts = 0;

private:
    // The letter is a template argument, so every letter has its own member function and a plain
    // member pointer is enough to tell the callbacks apart.
    template <char Letter, typename... Args>
    void note(Args...) {
        calls += Letter;
    }
    template <char Letter, typename... Args>
    static Selector<Args...> heard() {
        return asSelector(&Host::note<Letter, Args...>);
    }
};

/// A scene written node by node and property by property, also in ways that the scene compiler never writes. Its nodes
/// are outlets of its root.
struct WrittenScene {
    WrittenScene() {
        // Takes index 0, so the indices that intern hands out start at 1 and stay apart from 0,
        // the usual default of an integer field in protobuf.
        file.add_stringcache("");
        file.mutable_root()->set_classname(intern("QCoreLayer"));
    }

    // Appends without looking for an equal text, so the same text interned twice has two indices.
    int intern(const std::string& text) {
        file.add_stringcache(text);
        return file.stringcache_size() - 1;
    }
    // The reference points into the file and stays good while more nodes are added, but not after
    // the root's children are cleared.
    SandoveInfo::Node& addNode(const std::string& outlet, const std::string& kind) {
        SandoveInfo::Node& node = *file.mutable_root()->add_children();
        node.set_classname(intern(kind));
        node.set_membervariabletarget(1);
        node.set_membervariablename(intern(outlet));
        return node;
    }
    // Appends a property on each call, even when the node already has one of that name; this is
    // how tests write repeated values. The caller fills in the field of the returned value, which
    // need not match the type.
    SandoveInfo::Value& add(SandoveInfo::Node& node, const std::string& name, VUZNodeProperty::PropertyType type,
                            bool custom = false) {
        SandoveInfo::Property& property = custom ? *node.add_customproperties() : *node.add_properties();
        property.set_name(intern(name));
        property.set_type(static_cast<int>(type));
        return *property.mutable_value();
    }
    /// The properties that no loader took end with `unclaimed`.
    Host* load(NodeLoaderLibrary* library) {
        return static_cast<Host*>(
            VUZReader(library, unclaimed.get()).readNodeGraphFromData(&file, nullptr, {640, 1136}));
    }

    SandoveInfo::VuzFile file;
    // Shared by all loads of this scene, so what one load leaves here is still there after the
    // next.
    engine::RefPtr<Host> unclaimed = engine::makeRef<Host>();
};

class SceneTest : public testing::Test {
protected:
    explicit SceneTest(support::Stage::Graphics graphics = support::Stage::kNoGL) : stage(graphics) {
        engine::FileUtils::getInstance()->addSearchPath(BUBBLE_FIXTURE_DIR "/bin");
        library->registerNodeLoader("QCoreLayer", LoaderOf<Host>::loader());
    }

    Host* load(const std::string& name) { return static_cast<Host*>(VUZReader(library).readNodeGraphFromFile(name)); }
    Host* load(const SandoveInfo::VuzFile& file) {
        return static_cast<Host*>(VUZReader(library).readNodeGraphFromData(&file, nullptr, {640, 1136}));
    }
    // Loads the scene and puts it on the stage. The load functions above only return the root.
    Host* show(const std::string& name) { return stage.add(load(name)); }

    /// A fixture to change in ways that the compiler would refuse.
    static SandoveInfo::VuzFile copyOf(const std::string& name) {
        // Returned by value, so a test can change its copy without touching the one in the cache.
        return *SandoveProtobufCache::getInstance()->addSandoveInfo(name + ".sandove");
    }
    static int intern(SandoveInfo::VuzFile& file, const std::string& text) {
        file.add_stringcache(text);
        return file.stringcache_size() - 1;
    }
    // Replaces every entry equal to the old text. Names are indices into this table, so all users
    // of such an entry change together.
    static void rename(SandoveInfo::VuzFile& file, const std::string& from, const std::string& to) {
        std::ranges::replace(*file.mutable_stringcache(), from, to);
    }
    /// The node of the file whose outlet is the name, or null.
    static SandoveInfo::Node* nodeNamed(SandoveInfo::VuzFile& file, std::string_view name) {
        // An explicit stack walks the tree depth first. The last child is taken first, so of two
        // siblings with the same outlet name the later one is found.
        std::vector<SandoveInfo::Node*> pending{file.mutable_root()};
        while (!pending.empty()) {
            SandoveInfo::Node* node = pending.back();
            pending.pop_back();
            if (file.stringcache(node->membervariablename()) == name) return node;
            for (auto& child : *node->mutable_children()) pending.push_back(&child);
        }
        return nullptr;
    }

    // Declared first, so it is built before the log capture and the library and destroyed after
    // them.
    support::Stage stage;
    support::LogCapture log;
    engine::RefPtr<NodeLoaderLibrary> library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
};

// Matches by distance, not by coordinate: an offset of (0.03, 0.03) is about 0.042 away and
// passes, while (0.04, 0.04) is about 0.057 away and fails.
MATCHER_P2(IsAt, x, y, "") {
    *result_listener << arg.x << ", " << arg.y;
    return glm::distance(arg, engine::Vec2(x, y)) < 0.05f;
}

}  // namespace sandove
