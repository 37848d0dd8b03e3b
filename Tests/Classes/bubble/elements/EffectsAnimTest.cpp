/*
 * Builds small staged boards, sends them events and checks what the element views then show: the
 * scene on a layer, its running sequence, its rotation or place, and whether it goes away. A test
 * first finds its scene by name in a view or an effect layer, then triggers the element and
 * advances the stage with step or run. The checks come after that advance, and the same scene
 * pointer is often read again to see one view change over time.
 */
#include <gmock/gmock.h>

#include "bubble/board/BsPaperPlaneAction.h"
#include "bubble/board/view/BsActionFactory.h"
#include "bubble/board/view/BsAimFollower.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "support/board/view/StagedBoard.h"

using namespace support;
using engine::Node;

namespace {

// Looks at direct children only and keeps their order, which the chain lightning test relies on.
// Callers take at(0), so a scene that is absent throws there instead of giving a bad pointer.
std::vector<QCoreLayer*> scenesOn(const Node* layer, const std::string& name) {
    std::vector<QCoreLayer*> scenes;
    for (const auto& child : layer->getChildren()) {
        auto* scene = dynamic_cast<QCoreLayer*>(child.get());
        if (scene && scene->getLayerName() == name) scenes.push_back(scene);
    }
    return scenes;
}

}  // namespace

TEST(CannonView, FollowsTheAimAndFiresAlongTheShot) {
    StagedBoard board(".C", {{'C', {"cannon_l"}}});
    auto* view = dynamic_cast<BsAimFollower*>(board.viewAt({1, 0}));
    const QCoreLayer* cannon = scenesOn(board.viewAt({1, 0}), "elm_33").at(0);
    view->handleAim(board.grid({0, 0}));
    board.stage.run(1.2);
    EXPECT_NEAR(cannon->getRotation(), 90, 0.01);
    EXPECT_EQ(cannon->getRunningSequenceName(), "被瞄准_循环");
    view->resetDirection();
    board.stage.run(1.2);
    // Turning back may end a full turn away, so the angle is folded first: 270 and -90 both give
    // -90.
    EXPECT_NEAR(std::remainder(cannon->getRotation(), 360), -90, 0.01);

    board.shoot({0, 1}, 'r');
    board.stage.step(2);
    EXPECT_EQ(scenesOn(board.layer()->getBubbleForegroundLayer(), "elm_33").at(0)->getRotation(), 30);
}

TEST(LineBlasterView, SwingsFromTheWayItPointedToTheWayItWasTurned) {
    StagedBoard board("bBg", {{'B', {"blaster_r"}}});
    const QCoreLayer* blaster = scenesOn(board.viewAt({1, 0}), "elm_40").at(0);
    EXPECT_EQ(blaster->getRunningSequenceName(), "右_常态_循环");
    // The rows build on each other: each swing starts at the side where the one before ended, so
    // their order matters.
    for (const auto& [sense, swing] : {std::pair{1, "右_旋转_右上"}, {0, "右上_旋转_右"}, {0, "右_旋转_左"}}) {
        board.send({1, 0}, BsEventType::Turn, sense);
        board.stage.step(2);
        EXPECT_EQ(blaster->getRunningSequenceName(), swing);
    }
    // An update that does not say where it points leaves it as it is.
    board.send({1, 0}, BSE_ModifyAttribs_Data{{}, {{BsAttr::kColor, 2}}});
    board.stage.step(2);
    EXPECT_EQ(blaster->getRunningSequenceName(), "右_旋转_左");
}

TEST(ChainLightningView, DrawsItsArcsInChainOrderAndRemovesThem) {
    StagedBoard board("gbr/..L", {{'L', {"chain_lightning"}}});
    const Node* effects = board.layer()->getBubbleForegroundLayer();
    board.explode({2, 1});
    board.stage.run(0.3);
    std::string arcs;
    // Names are joined in child order, so arcs added out of chain order would fail: one up-left to
    // the row above, then two left along it.
    for (const QCoreLayer* arc : scenesOn(effects, "ef_elm_38_1")) arcs += arc->getRunningSequenceName() + " ";
    EXPECT_EQ(arcs, "左上 左 左 ");
    board.stage.run(2);
    EXPECT_TRUE(effects->getChildren().empty());
}

TEST(WalkerView, FacesEachNewHeading) {
    StagedBoard board("W", {{'W', {"walker_l"}}});
    const Node* head = scenesOn(board.viewAt({0, 0}), "elm_57").at(0)->getOutletByName("rotate");
    EXPECT_EQ(head->getScaleX(), -1);
    board.send({0, 0}, BsEventType::Turn, 1);
    board.stage.step(2);
    EXPECT_EQ(head->getRotation(), -60);
}

TEST(ButterflyView, HoversWhereItSatThenFliesAndGoes) {
    BsActionFactory::getInstance()->registerCreateFunc(7, [](const BsActionAnimation& flight, const BsActionRunData&) {
        return BsPaperPlaneAction::createAction(flight.params);
    });
    StagedBoard board("..F.....b", {{'F', {"red", "butterfly"}}});
    const Node* fixed = board.layer()->getFixedForegroundLayer();
    // Taken before the explosion, while the cell still has its view.
    const engine::Vec2 seat = CoreFunc::getWorldPosition(board.viewAt({2, 0}));
    board.explode({2, 0});
    board.stage.step();
    // The reference keeps the node alive once its layer lets go of it, so that its parent can
    // still be asked for at the end.
    const engine::RefPtr<Node> flyer = fixed->getChildren().at(0);
    EXPECT_LT(glm::distance(CoreFunc::getWorldPosition(flyer.get()), seat), 0.1f);
    board.stage.step(6);
    // By now the flyer has changed layers, and the next check shows that it did not jump in doing
    // so.
    EXPECT_EQ(flyer->getParent(), board.layer()->getBubbleForegroundLayer());
    EXPECT_LT(glm::distance(CoreFunc::getWorldPosition(flyer.get()), seat), 10);
    board.stage.run(3);
    EXPECT_EQ(flyer->getParent(), nullptr);
    EXPECT_EQ(board.picture(), "");
}

TEST(FixedEffects, StartWhereTheirElementWasAndEnd) {
    for (const auto& [stack, effect] :
         {std::pair<Stack, std::string>{{"red", "bat"}, "ef_elm_48"}, {{"big_ball"}, "ef_ball_245"}}) {
        SCOPED_TRACE(effect);
        StagedBoard board;
        const Node* fixed = board.layer()->getFixedForegroundLayer();
        const int id = board.add({3, 1}, stack)->getID();
        // Both events are queued for the same bubble, so one body serves both stacks.
        board->pushEvent({id, 0, BSE_Explode_Data{}});
        board->pushEvent({id, 0, BSE_Drop_Data{}});
        board.stage.step(2);
        const engine::Vec2 start = CoreFunc::getWorldPosition(scenesOn(fixed, effect).at(0));
        EXPECT_LT(glm::distance(start, board.layer()->gridToWorld(board.grid({3, 1}))), 0.1f);
        board.stage.run(3);
        EXPECT_TRUE(fixed->getChildren().empty());
    }
}
