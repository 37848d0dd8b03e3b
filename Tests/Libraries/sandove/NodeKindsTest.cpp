/*
 * Loads scenes of a single node and checks how the loader of each kind takes the properties it is
 * given. A test calls make to begin a scene, add or addText to append properties, and read to load
 * it and get the node back as the expected type. The log counts as much as the node's state, since
 * a property that no loader claims leaves a line there.
 */
#include "Platform/skeleton/SkeletonFixture.h"
#include "SceneTest.h"
#include "bake/VuzBakeNode.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "sandove/reader/VUZNodeProperty.h"
#include "skeleton/Spine3.h"
#include "skeleton/Spine4.h"

namespace sandove {
namespace {

using namespace engine;
using Type = VUZNodeProperty::PropertyType;

/// A scene of one node of a kind, with the properties that each test gives it, in that order.
class NodeKinds : public SceneTest {
protected:
    // Starts again from an empty scene, so it has to come before add, which writes to the node set
    // here. That pointer leads into the scene's own data and is good only until the next make.
    void make(const std::string& kind) {
        scene = WrittenScene();
        node = &scene.addNode("node", kind);
    }
    // Returns the stored value for the caller to fill in. It may be left unfilled: the property is
    // then read with its name and type but no content.
    SandoveInfo::Value& add(const std::string& name, Type type) { return scene.add(*node, name, type); }
    // For types that store text as an index into the scene's strings. A skin holds its text
    // directly and is set through add instead.
    void addText(const std::string& name, Type type, const std::string& text) {
        add(name, type).set_intvalue(scene.intern(text));
    }
    template <typename T = Node>
    RefPtr<T> read() {
        // Gives null when the load fails or the node is not a T, so the cast also checks which
        // class was made. More properties may be added afterwards and the grown scene read again,
        // as the skeleton test does.
        loaded = scene.load(library);
        return RefPtr<T>(loaded ? dynamic_cast<T*>(loaded->outlets.at("node")) : nullptr);
    }

    WrittenScene scene;
    SandoveInfo::Node* node = nullptr;
    RefPtr<Host> loaded;
};

TEST_F(NodeKinds, ClaimTheirOwnNamesAndPassOnTheRestToBeReported) {
    const struct {
        const char* kind;
        const char* name;
        Type type;
        bool reported;
    } cases[] = {
        {"Layer", "isMouseEnabled", Type::Check, false},
        {"LayerColor", "isKeyboardEnabled", Type::Check, false},
        {"Scale9Sprite", "contentSize", Type::Size, false},
        {"Scale9Sprite", "preferredSize", Type::Size, true},  // the editor's name has one r
        {"LabelBMFont", "fontSize", Type::FloatScale, false},
        {"LabelBMFont", "fontColor", Type::Color3, false},
        {"LabelBMFont", "fontOpacity", Type::Byte, false},
        {"LabelBMFont", "isOptimized", Type::SeparatorCheck, false},
        {"LabelBMFont", "optimizationFont", Type::FontTTF, false},
        {"LabelTTF", "fntFile", Type::FntFile, true},  // a TrueType label takes no bitmap font
        {"VuzSafeAreaLayer", "position", Type::Position, false},
        {"VuzSafeAreaLayer", "contentSize", Type::Size, false},
        {"VuzSafeAreaLayer", "dimensions", Type::Size, true},
        {"VuzLabel", "fontColor", Type::Color3, true},
        {"VideoPlayer", "frame", Type::SkelFrame, false},
        {"Sprite", "materialFile", Type::MaterialBall, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.name);
        make(c.kind);
        add(c.name, c.type);
        // The log runs on through all the rows, so the count from before the load is subtracted to
        // leave this row's lines.
        const int before = log.count("Unexpected property");
        ASSERT_TRUE(read());
        // This count spans the whole log, so the order of rows matters: "fontColor" of LabelBMFont
        // expects 0 and has to stand before that of VuzLabel, which logs the same name once.
        EXPECT_EQ(log.count("Unexpected property: '" + std::string(c.name) + "'!"), c.reported ? 1 : 0);
        EXPECT_EQ(log.count("Unexpected property") - before, c.reported ? 1 : 0);
    }
}

TEST_F(NodeKinds, StartAsTheirKindNeedsAndKeepWhatAnUnknownValueWouldSpoil) {
    make("Scale9Sprite");
    // No property was added, so this anchor, like the menu's size below, is what the kind starts
    // with.
    EXPECT_EQ(read()->getAnchorPoint(), Vec2(0, 0));
    make("Menu");
    EXPECT_EQ(read()->getContentSize(), Size(0, 0));

    make("ProgressTimer");
    add("type", Type::IntegerLabeled).set_intvalue(1);
    // Read after the 1, this 2 must leave the bar type as it is.
    add("type", Type::IntegerLabeled).set_intvalue(2);
    EXPECT_EQ(read<ProgressTimer>()->getType(), ProgressTimer::Type::Bar);

    make("LabelBMFont");
    add("horizontalAlignment", Type::IntegerLabeled).set_intvalue(1);
    add("verticalAlignment", Type::IntegerLabeled).set_intvalue(2);
    RefPtr<Label> label = read<Label>();
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment{1});
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment{2});
}

TEST_F(NodeKinds, SkeletonsLoadOnceTheyKnowBothFilesAndIgnoreTheEditorsSwitches) {
    // The files have to exist before any scene that names them is loaded.
    skeleton::fixture::writeArmAssets();
    for (const char* kind : {"SkeletonAnimation", "SkeletonAnimation4"}) {
        SCOPED_TRACE(kind);
        make(kind);
        addText("dataFile", Type::SpineSkel, "arm.skel");
        // With only the data file, the node is made and remembers the name but has no skeleton
        // yet. The same scene then gets its atlas and is loaded a second time.
        RefPtr<skeleton::SkeletonNode> half = read<skeleton::SkeletonNode>();
        ASSERT_TRUE(half);
        EXPECT_FALSE(half->hasSkeleton());
        EXPECT_EQ(half->getDataFile(), "arm.skel");

        addText("atlasFile", Type::SpineAtlas, "arm.atlas");
        add("skin", Type::SpineSkin).set_stringvalue("gold");
        for (const char* editorOnly : {"autoPlay", "debugBones", "debugSlots", "debugBoundingRect"}) {
            add(editorOnly, Type::Check).set_boolvalue(true);
        }
        // Left unfilled, the frame names no animation, which is why track 0 is expected to be
        // empty below.
        add("frame", Type::SkelFrame);
        RefPtr<skeleton::SkeletonNode> whole = read<skeleton::SkeletonNode>();
        ASSERT_TRUE(whole && whole->hasSkeleton());
        // Covers both kinds in one line: SkeletonAnimation has to be V3, and SkeletonAnimation4
        // must not be.
        EXPECT_EQ(whole->version() == skeleton::SkeletonNode::Version::V3, std::string(kind) == "SkeletonAnimation");
        EXPECT_EQ(whole->getSkeleton()->getSkin()->name, "gold");
        EXPECT_EQ(whole->getCurrent(0), nullptr);
    }
    EXPECT_THAT(log.lines(), testing::IsEmpty());
}

TEST_F(NodeKinds, AnEmitterTakesValuesWithTheirVariances) {
    make("ParticleSystemQuad");
    // The pair holds the value in x and the variance in y, and reaches the emitter as the single
    // vector (100, 20).
    auto& speed = *add("speed", Type::FloatVar).mutable_vec2();
    speed.set_x(100), speed.set_y(20);
    // All eight numbers differ, so swapped channels, or a value taken for a variance, would show.
    auto& color = *add("startColor", Type::Color4FVar).mutable_color4fvar();
    color.set_r(0.1f), color.set_g(0.2f), color.set_b(0.3f), color.set_a(0.4f);
    color.set_rvar(0.5f), color.set_gvar(0.6f), color.set_bvar(0.7f), color.set_avar(0.8f);
    auto& gravity = *add("gravity", Type::Point).mutable_vec2();
    gravity.set_x(0), gravity.set_y(-50);
    add("totalParticles", Type::Integer).set_intvalue(7);

    RefPtr<ParticleSystemQuad> emitter = read<ParticleSystemQuad>();
    ASSERT_TRUE(emitter);
    EXPECT_EQ(emitter->params().speed, Vec2(100, 20));
    EXPECT_EQ(emitter->params().colors.start, Vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(emitter->params().colors.startVar, Vec4(0.5f, 0.6f, 0.7f, 0.8f));
    EXPECT_EQ(emitter->params().gravity, Vec2(0, -50));
    EXPECT_EQ(emitter->getTotalParticles(), 7);
    EXPECT_THAT(log.lines(), testing::IsEmpty());
}

TEST_F(NodeKinds, ABakedNodeRunsEveryFrameAndKeepsItsPictureWhenAFrameIsMissing) {
    skeleton::fixture::writeArmAssets();
    make("VuzBakeNode");
    // Two properties share one name: the file gives the picture, and the frame read after it must
    // not take it away.
    addText("texture", Type::Texture, "arm.png");
    add("texture", Type::SpriteFrame);  // names no frame
    // This local is the loaded node and hides the fixture's member of the same name, which is the
    // scene's record.
    RefPtr<bake::VuzBakeNode> node = read<bake::VuzBakeNode>();
    ASSERT_TRUE(node);
    ASSERT_NE(node->getTexture(), nullptr);
    EXPECT_THAT(node->getTexture()->getPath(), testing::EndsWith("arm.png"));
    EXPECT_TRUE(node->isFrameUpdateScheduled());
}

}  // namespace
}  // namespace sandove
