/*
 * Shows the paint bomb and the splashes of its paint. Binding loads the scene and starts a random
 * idle. When an event uses the bomb up, one splash plays on its own position and one on each cell
 * that the logic listed in the answer.
 */
#include "bubble/elements/bombs/BsElm10015_Anim.h"

#include "bubble/elements/bombs/BsElm10015.h"
#include "bubble/elements/collectables/BsElmCollectable_Anim.h"
#include "bubble_sdk/Utils/ui/BsUtils_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

using namespace engine;

namespace {

constexpr char kEffect[] = "ef_elm_10015";
constexpr char kBlast[] = "爆炸";

}  // namespace

void BsElm10015_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_10015");
    playRandomIdle(BsElmCollectable_Anim::kIdlePrefix);
}

void BsElm10015_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    // An explosion that finds no colour to paint with leaves `destroy` unset, so it takes this way
    // out too and no paint flies.
    if (type == BsEventType::Drop || !answer.destroy) return playResultAnimation(answer);
    _splash(getPosition());
    const auto painted = answer.customAnimation.params.find(BsElm10015::kNeighbourCells);
    // The logic writes the list only when it replaced some neighbour, so a missing key means just
    // the bomb's own splash.
    if (painted == answer.customAnimation.params.end()) return;
    for (const BsValue& cell : painted->second.asValueArray())
        _splash(board()->getLayout()->gridToBoard(BsGrid::indexToGrid(cell.asInt())));
}

void BsElm10015_Anim::_splash(const Vec2& boardPosition) const {
    QCoreLayer* splash = QCoreLayer::Layer(kEffect);
    if (!splash) return;
    Node* layer = boardLayer()->getFixedForegroundLayer();
    splash->setPosition(layer->convertToNodeSpace(boardLayer()->boardToWorld(boardPosition)));
    layer->addChild(splash);
    splash->playAnim(kBlast);
    // The splash hangs on the foreground layer, not on this node, so it must remove itself once
    // its animation has run.
    BsUtils::delayNodeFunction([splash] { splash->removeFromParent(); }, splash, splash->getAnimTime(kBlast));
}
