/*
 * Loads the scene "kinds" and checks the nodes that come out of it: pictures, labels, controls,
 * callbacks, scroll views and tables. The fixture's constructor puts the scene on the stage before
 * a test's body runs, so the tests look nodes up by name and compare them with the values the
 * scene should give. Some tests go further and send touches, reload a table or take the scene down
 * again. The last one loads an altered copy of its own.
 */
#include "SceneTest.h"
#include "engine/render/LayerGradient.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/EditBox.h"
#include "engine/widgets/TableView.h"
#include "engine/widgets/VideoPlayer.h"
#include "engine_ext/nodes/VUZNodeButton.h"

namespace sandove {
namespace {

using namespace engine;

class Loaders : public SceneTest {
protected:
    // The font's name is replaced in the copy before load reads it, so the labels set in a font
    // file depend on DejaVu Sans being installed at this path.
    Loaders() {
        auto file = copyOf("kinds");
        rename(file, "font.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        scene = stage.add(load(file));
    }

    // A plain pointer that keeps nothing alive: after the scene is removed from the stage, as in
    // the table test, it must not be used.
    Host* scene;
};

TEST_F(Loaders, KnowEveryPropertyThatTheCompilerWrites) {
    // The base class's log exists before the constructor loads the scene, so it holds the lines of
    // that load too.
    EXPECT_EQ(log.count("Unexpected property"), 0);
    EXPECT_EQ(scene->getChildrenCount(), 17u);
}

TEST_F(Loaders, SetUpPictures) {
    const auto* gradient = scene->get<LayerGradient>("gradient");
    // The layer gives colour and opacity separately; joining them compares all four channels at
    // once.
    EXPECT_EQ(Color4B(gradient->getStartColor(), gradient->getStartOpacity()), Color4B(255, 0, 0, 10));
    EXPECT_EQ(Color4B(gradient->getEndColor(), gradient->getEndOpacity()), Color4B(0, 0, 255, 20));

    const auto* sprite = scene->get<Sprite>("sprite");
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    EXPECT_TRUE(sprite->isFlippedX() && !sprite->isFlippedY());
    EXPECT_EQ(sprite->getBlendFunc(), (BlendFunc{GL_ONE, GL_ONE}));
    EXPECT_EQ(sprite->getCustomMaterial(), nullptr);

    const auto* slices = scene->get<Scale9Sprite>("slices");
    EXPECT_EQ(slices->getContentSize(), Size(100, 60));
    EXPECT_EQ(Vec4(slices->getInsetLeft(), slices->getInsetTop(), slices->getInsetRight(), slices->getInsetBottom()),
              Vec4(4, 6, 8, 10));

    const auto* bar = scene->get<ProgressTimer>("bar");
    EXPECT_EQ(bar->getType(), ProgressTimer::Type::Bar);
    EXPECT_EQ(bar->getPercentage(), 25);
    EXPECT_EQ(bar->getContentSize(), Size(20, 10));
}

TEST_F(Loaders, SetUpLabelsEachInItsOwnKindOfFont) {
    const auto* label = scene->get<Label>("label");
    EXPECT_EQ(label->getKind(), Label::Kind::BitmapFont);
    EXPECT_EQ(label->getString(), "Hello");
    EXPECT_EQ(label->getContentSize().width, 80);
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::Left);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::Bottom);

    EXPECT_EQ(scene->get<Label>("fileFont")->getKind(), Label::Kind::TrueType);
    EXPECT_EQ(scene->get<Label>("fileFont")->getTTFConfig().fontSize, 30);
    // Read right after a label in a font file, a label that gives only its size still sizes its system font.
    EXPECT_EQ(scene->get<Label>("systemFont")->getKind(), Label::Kind::SystemFont);
    EXPECT_EQ(scene->get<Label>("systemFont")->getSystemFontSize(), 18);
    // A default TTFConfig is the yardstick: the size of 30 from "fileFont" must not turn up here.
    EXPECT_EQ(scene->get<Label>("systemFont")->getTTFConfig().fontSize, TTFConfig().fontSize);
}

TEST_F(Loaders, SetUpControls) {
    EXPECT_EQ(scene->get("button")->getName(), "onPress");
    EXPECT_EQ(scene->get<VUZNodeButton>("button")->getTouchMovedCancelDistance(), 7);
    EXPECT_FALSE(scene->get<VUZNodeButton>("button")->isTouchMovedCanceled());
    // The two states have different titles, so a loader that gave one title to both would fail.
    EXPECT_EQ(scene->get<ControlButton>("titled")->getTitleForState(Control::State::Disabled), "Wait");
    EXPECT_EQ(scene->get<ControlButton>("titled")->getTitleForState(Control::State::Highlighted), "Go");
    EXPECT_EQ(scene->get<Slider>("slider")->getPercent(), 40);
    EXPECT_EQ(scene->get<Slider>("slider")->getContentSize(), Size(200, 20));
    EXPECT_EQ(scene->get<EditBox>("edit")->getFontSize(), 17);
    EXPECT_TRUE(scene->get<VideoPlayer>("video")->isPlaying());
}

TEST_F(Loaders, BindCallbacksThatABlockerCanCover) {
    for (const char* name : {"button", "item", "box"}) stage.tap(scene->get(name));
    auto* edit = scene->get<EditBox>("edit");
    // The delegate is called directly, as the test types nothing into the box.
    edit->getDelegate()->editBoxTextChanged(edit, "x");
    edit->getDelegate()->editBoxReturn(edit);
    stage.touchDown({350, 700});
    // The three taps, the two delegate calls and the touch leave their letters in the order they
    // were made. Only the start of the string is compared, so further letters do no harm.
    EXPECT_THAT(scene->calls, testing::StartsWith("bmcers"));
    stage.touchUp({350, 700});

    // Emptied so that the check below sees only the next tap, which has to reach nothing while the
    // popup is visible.
    scene->calls.clear();
    scene->get("popup")->setVisible(true);
    stage.tap(scene->get("button"));
    EXPECT_EQ(scene->calls, "");
}

TEST_F(Loaders, FillScrollViewsAndTablesWithSubScenes) {
    const auto* scroll = scene->get<ScrollView>("scroll");
    EXPECT_EQ(scroll->getViewSize(), Size(90, 70));
    EXPECT_TRUE(dynamic_cast<Host*>(scroll->getContainer()));

    auto* table = scene->get<TableView>("table");
    table->reloadData();
    // A set drops duplicate pointers, so a size of 3 proves that the cells do not share one node.
    std::set<Node*> shown;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(table->cellAtIndex(i)->getChildrenCount(), 1u);
        shown.insert(table->cellAtIndex(i)->getChildren().front());
    }
    EXPECT_EQ(shown.size(), 3u);

    // Holds no reference, so it empties only if removing the scene also lets go of the table, its
    // cells and the nodes in them.
    const WeakRef cell(*shown.begin());
    scene->removeFromParent();
    stage.step(3);
    EXPECT_FALSE(cell);
}

TEST_F(Loaders, UseAsMuchOfAShortFrameSetAsThereIs) {
    auto file = copyOf("kinds");
    for (auto& child : *file.mutable_root()->mutable_children()) {
        for (auto& property : *child.mutable_properties()) {
            // Without this check, mutable_frameset() would create an empty frame set in a property
            // that has none. RemoveLast() in turn needs at least one frame in each set that is
            // there.
            if (property.value().has_frameset())
                property.mutable_value()->mutable_frameset()->mutable_frames()->RemoveLast();
        }
    }
    EXPECT_EQ(load(file)->get("box")->getContentSize(), Size(30, 30));
}

}  // namespace
}  // namespace sandove
