#include <gmock/gmock.h>

#include "bubble_sdk/Utils/ui/BsResourcesLoader.h"
#include "bubble_sdk/Utils/ui/BsRotateAroundAction.h"
#include "bubble_sdk/Utils/ui/MoveAlongCircularArc.h"
#include "bubble_sdk/Utils/ui/UIPopCommand.h"
#include "support/stage/Stage.h"

namespace {

using namespace engine;
using testing::ElementsAre;
using testing::Pair;

TEST(ArcActions, AQuarterTurnEndsAtTheSideFacingDown) {
    support::Stage stage;
    const Vec2 center{100, 100};
    for (const float side : {1.f, -1.f}) {
        SCOPED_TRACE(side);
        const Vec2 top = center + Vec2(0, 50);
        auto* flying = stage.add(create<Node>());
        auto* orbiting = stage.add(create<Node>());
        orbiting->setPosition(top);
        flying->runAction(MoveAlongCircularArc::create(1, true, {top, center, 90 * side}));
        orbiting->runAction(BsRotateAroundAction::create(1, center, 90 * side)->clone());
        stage.run(1.1);
        for (const Node* node : {flying, orbiting})
            EXPECT_LT(glm::distance(node->getPosition(), center + Vec2(50 * side, 0)), 0.01f);
        EXPECT_NEAR(std::abs(flying->getRotation()), 180, 0.1);
    }
}

TEST(PopupChain, KeepsItselfAndItsTargetUntilTheLastStep) {
    support::Stage stage;
    const WeakRef<Node> target(create<Node>());
    const WeakRef<UIPopCommand> chain(UIPopCommand::createWithTarget(target.get()));
    std::string order;
    chain->push([&] { order += 'a'; });
    chain->push([&] {
        order += 'b';
        chain->pop();  // A step with no popup to show passes on at once.
    });
    chain->push([&] { order += 'c'; });

    chain->pop();
    stage.step();
    EXPECT_EQ(order, "a");
    ASSERT_TRUE(chain.get() && target.get());

    chain->pop();
    EXPECT_EQ(order, "abc");
    EXPECT_FALSE(chain.get() || target.get());
}

TEST(ResourcesLoader, CountsEveryFileOnceAndStopsWhenDestroyed) {
    std::vector<std::pair<int, int>> reports;
    BsResourcesLoader loader({"a.txt", "b.txt"}, [&](int loaded, int total) { reports.emplace_back(loaded, total); });
    loader.startup();
    loader.startup();
    EXPECT_THAT(reports, ElementsAre(Pair(0, 2), Pair(1, 2), Pair(2, 2)));

    int last = -1;
    std::optional<BsResourcesLoader> doomed;
    doomed.emplace(std::vector<std::string>{"a.txt", "b.txt"}, [&](int loaded, int) {
        last = loaded;
        if (loaded == 1) doomed.reset();
    });
    doomed->startup();
    EXPECT_EQ(last, 1);
}

}  // namespace
