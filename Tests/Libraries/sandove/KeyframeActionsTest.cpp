#include "SceneTest.h"
#include "engine/actions/ActionInterval.h"
#include "sandove/timeline/VUZKeyframe.h"
#include "sandove/timeline/VUZNodePropertyHelper.h"

namespace sandove {
namespace {

using namespace engine;
using KeyframeActions = SceneTest;

// An animation file's tracks are turned into actions before there is a node to play them on: every property but a
// skeleton's or video's "frame", which depends on the kind of node, has its action then.
TEST_F(KeyframeActions, AreMadeWithoutANodeForEveryPropertyButFrame) {
    const ValueVector pair{1.0f, 2.0f};
    const std::pair<const char*, Value> cases[] = {
        {"position", pair},
        {"scale", pair},
        {"skew", pair},
        {"rotation", 10.0f},
        {"rotationX", 10.0f},
        {"rotationY", 10.0f},
        {"opacity", 300},
        {"color", ValueMap{{"r", 1}, {"g", 2}, {"b", 3}}},
        {"visible", true},
        {"displayFrame", ValueVector{"", "red.png"}},
        {"animation", 2},
        {"frameIndex", 3},
        {"enabled", false},
        {"string", "text"},
        {"useMaterial", true},
        {"bakeAnimation", ValueVector{"walk", 0.5f, true}},
        {"sandoveTimelineEvent", 1},
        {"skin", "gold"},
        {"polygonVerts", ValueVector{pair, pair, pair}},
        {"posVar", pair},
        {"gravity", pair},
        {"rotatePerSecond", pair},
        {"frame", ValueMap{{"animation", "walk"}, {"progress", 0.0f}, {"loop", true}}},
        {"size", pair},
    };
    const auto player = makeRef<VUZAnimationManager>();
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        const auto from = makeRef<VUZKeyframe>(0, value), to = makeRef<VUZKeyframe>(1, value);
        const ActionInterval* action = VUZNodePropertyHelper::getAction(*player, from.get(), *to, name, nullptr);
        EXPECT_EQ(action != nullptr, name != std::string("frame") && name != std::string("size"));
        if (action) {
            EXPECT_FLOAT_EQ(action->getDuration(), 1);
        }
    }
    EXPECT_EQ(log.count("Failed to create animation for property: size"), 1);
}

}  // namespace
}  // namespace sandove
