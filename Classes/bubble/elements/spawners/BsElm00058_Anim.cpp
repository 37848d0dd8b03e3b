/*
 * Shows the spitter by reading the custom animation that its logic puts into the answer.
 * Parameters with cells mean a spit, a round mark means the wind-up, and a destroying answer
 * without cells plays the death effect unless the event was a drop. The thrown bubbles are for
 * show: they fly in the bubble layer and vanish on landing, when the logic's timer is due to
 * create the real ones.
 */
#include "bubble/elements/spawners/BsElm00058_Anim.h"

#include "bubble/elements/spawners/BsElm00058.h"
#include "bubble_sdk/Utils/ui/BsTesmorLayer.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"

using namespace engine;
using enum BsEventType;

namespace {

constexpr int kAboveBubbles = 10000;
constexpr float kThrowHeight = 64;

}  // namespace

void BsElm00058_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    BsTesmorLayer* layer = BsTesmorLayer::create("elm_58", nullptr);
    _layer = layer;
    if (layer) addChild(layer);
    _act("待机");
}

void BsElm00058_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    const BsValueMap& params = answer.customAnimation.params;
    if (params.contains("grids")) {
        _act("吐球");
        // The logic writes the colour into the same map as the cells, so it is read without a
        // check.
        for (const BsValue& cell : params.at("grids").asValueArray())
            _throwBubble(cell.asInt(), params.at("color").asInt(), answer.customAnimation.duration);
    } else if (!answer.destroy && params.contains("round")) {
        _act("准备吐球");
    } else if (answer.destroy && type != Drop) {
        playLocalEffect("ef_elm_58", "死亡");
    }
}

// Does nothing when the layer could not be created or is gone.
void BsElm00058_Anim::_act(const std::string& function) const {
    // Each of the scene's trees plays the timeline of its name.
    if (BsTesmorLayer* layer = _layer.get()) layer->runTesmorWhitFunName(function, {}, {});
}

void BsElm00058_Anim::_throwBubble(int cell, int color, float duration) const {
    // The thrown node stays empty until the delay ends and this fills it. The lambda holds the
    // board layer and the colour but not this node, which may be gone by then.
    const auto fill = [boardLayer = boardLayer(), color](Node* thrown) {
        if (QCoreLayer* core = QCoreLayer::Layer("elm_8")) thrown->addChild(core);
        QCoreLayer* skin = QCoreLayer::Layer("ef_elm_58_1");
        if (!skin) return;
        thrown->addChild(skin);
        if (auto* sprite = skin->getOutletByName<Sprite>("sp")) boardLayer->paintThrownBubble(sprite, color);
    };
    Node* thrown = Node::create();
    thrown->setPosition(getPosition());
    boardLayer()->getBubbleLayer()->addChild(thrown, kAboveBubbles);
    const Vec2 goal = board()->getLayout()->gridToBoard(BsGrid::indexToGrid(cell));
    // With the logic's duration of 0.3 the bubble lands 0.3 + 0.3 = 0.6 seconds after the round.
    thrown->runAction(Sequence::create(DelayTime::create(BsElm00058::kStepTime), CallFuncN::create(fill),
                                       JumpTo::create(duration, goal, kThrowHeight, 1), RemoveSelf::create()));
}
