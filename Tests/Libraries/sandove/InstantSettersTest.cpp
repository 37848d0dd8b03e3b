/*
 * Drives actions that change a node's state in one step: a video's playback, a control's enabled
 * flag and a sprite's material flag. Each check builds an action, passes it with a node to fire,
 * and reads the node's state back. Where a test fires an action at a node of a kind it does not
 * drive, there is nothing to compare, and the call only has to return.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/VideoPlayer.h"
#include "sandove/actions/InstantSetters.h"

namespace sandove {
namespace {

using namespace engine;

// Does by hand what a running action would get: the target first, then a single update at 1, the
// end of the action's progress.
void fire(ActionInstant* action, Node* node) {
    action->startWithTarget(node);
    action->update(1);
}

TEST(VideoActionInstant, StopsOrRestartsByTheEditorsTimelineName) {
    const struct {
        const char* command;
        bool playing;
        float startTime;
    } cases[] = {
        {"", false, 0},                   // stopped
        {"NULL", false, 0},               // stopped
        {"NULL 空时间线", false, 0},      // stopped
        {"DEFAULT 默认时间线", true, 0},  // from the start
        {"DEFAULT", true, 5},             // left alone
        {"walk", true, 5},                // left alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        auto* video = VideoPlayer::create();
        video->setFileName("clip.mp4");
        // The video plays from 5 before the action runs, which tells the outcomes apart: stopped
        // at 0, playing from 0, or still playing from 5.
        video->seekTo(5);
        video->play();
        fire(VideoActionInstant::create(c.command, 2, false), video);
        EXPECT_EQ(video->isPlaying(), c.playing);
        EXPECT_EQ(video->getStartTime(), c.startTime);
    }
    // Another kind of node is left alone.
    fire(VideoActionInstant::create("", 0, true), Sprite::create());
}

TEST(VideoActionInstant, CopiesKeepAllItsData) {
    auto* action = VideoActionInstant::create("DEFAULT 默认时间线", 1.5f, false);
    for (auto* copy :
         {dynamic_cast<VideoActionInstant*>(action->clone()), dynamic_cast<VideoActionInstant*>(action->reverse())}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getCommand(), "DEFAULT 默认时间线");
        EXPECT_EQ(copy->getTime(), 1.5f);
        EXPECT_FALSE(copy->isLoop());
    }
}

TEST(SwitchActions, SwitchAndTheirReversesSwitchBack) {
    const auto control = makeRef<Control>();
    fire(Disable::create(), control.get());
    EXPECT_FALSE(control->isEnabled());
    // Relies on the control being left disabled by the step before; on a fresh control this check
    // could pass without the action doing anything.
    fire(Disable::create()->reverse(), control.get());
    EXPECT_TRUE(control->isEnabled());

    auto* sprite = Sprite::create();
    fire(EnableMaterial::create(), sprite);
    EXPECT_TRUE(sprite->getMaterialEnable());
    fire(EnableMaterial::create()->reverse(), sprite);
    EXPECT_FALSE(sprite->getMaterialEnable());
    // The other switch leaves a node of another kind alone.
    fire(Enable::create(), sprite);
    fire(DisableMaterial::create(), control.get());
}

}  // namespace
}  // namespace sandove
