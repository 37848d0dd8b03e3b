/*
 * Shows the air strike from the answers of its logic: a hit plays a local blast, and a Custom
 * event that destroys the element starts the bombs. The NewSkills record in that answer gives both
 * the targets and the fall times. A bomb flies on a carrier node in the board's foreground layer,
 * apart from this node, which the same answer marks for destruction.
 */
#include "bubble/elements/seekers/BsElm10017_Anim.h"

#include <algorithm>
#include <ranges>

#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"

using namespace engine;
using enum BsEventType;

namespace {

constexpr char kScene[] = "elm_10017";
constexpr char kEffect[] = "ef_elm_10017";
constexpr char kBlast[] = "爆炸";
constexpr char kShakeMethod[] = "晃动屏幕";
/// A falling bomb starts this far beyond the window's right edge, and this much larger.
constexpr float kBeyondEdge = 100;
constexpr float kStartScale = 3;

}  // namespace

void BsElm10017_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene(kScene, "常态");
}

void BsElm10017_Anim::onEventResponsed(BsElementObj*, BsEventType type, float time, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (type == Explode || type == Collision) playLocalEffect(kEffect, kBlast);
    if (type != Custom || !answer.destroy) return;
    // The search runs from the back, so the last NewSkills record is taken when the answer holds
    // several.
    const auto strike = std::ranges::find(answer.results | std::views::reverse, BsResponseType::NewSkills,
                                          [](const auto& result) { return result.first; });
    if (strike == (answer.results | std::views::reverse).end()) return;
    for (const BsEvent& hit : strike->second.as<BSR_NewSkills_Data>().events) {
        // The hit's time less the time of this event is the length of the fall: a hit at 12.5
        // announced at 11 falls for 1.5 seconds. A target no longer on the board gets no bomb.
        if (const BsBubbleObj* target = board()->getBubble(hit.target))
            _playBombDropAnim(target->randomBubbleGrid(), 0, hit.time - time);
    }
}

void BsElm10017_Anim::_playBombDropAnim(int grid, float delay, float duration) const {
    Node* carrier = Node::create();
    boardLayer()->getFixedForegroundLayer()->addChild(carrier);
    if (QCoreLayer* bomb = QCoreLayer::Layer(kScene)) {
        bomb->playAnim("常态");
        carrier->addChild(bomb);
    }
    carrier->setScale(kStartScale);
    const Size& window = Director::getInstance()->getWinSize();
    const float x = window.width + kBeyondEdge;
    // The start lies on the window's diagonal, prolonged past the corner: in a 1000 by 500 window
    // x is 1100 and y is 550. The conversion needs the parent, so the carrier is added to the
    // layer first.
    carrier->setPosition(carrier->getParent()->convertToNodeSpace({x, window.height / window.width * x}));
    const Vec2 cell = BsGrid::indexToGrid(grid);
    const Vec2 end = carrier->getParent()->convertToNodeSpace(boardLayer()->gridToWorld(cell));
    const Vec2 landing = board()->getLayout()->gridToBoard(cell);
    // The carrier lives in the board's layer, so the game is still there when it lands.
    const auto land = [game = game(), landing] {
        game->playEffect(landing, kEffect, kBlast);
        game->invokeMethod(kShakeMethod, {});
    };
    carrier->runAction(Sequence::create(DelayTime::create(delay),
                                        Spawn::create(MoveTo::create(duration, end), ScaleTo::create(duration, 1)),
                                        CallFunc::create(land), RemoveSelf::create()));
}
