/*
 * Draws the lightning for the chain that the bomb's logic has put in the answer. The events of
 * that skill are read in order, and each becomes a bolt from the cell before it to the cell of its
 * target, the first one starting at the bomb.
 */
#include "bubble/elements/bombs/BsElm00038_Anim.h"

#include <algorithm>
#include <ranges>

#include "bubble/elements/bombs/BsElmBomb.h"
#include "bubble/elements/cannons/DirectionWord.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

using engine::Vec2;

void BsElm00038_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_38");
    playRandomIdle("常态_随机");
}

void BsElm00038_Anim::onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (!BsElmBomb::setsOff(type)) return;
    // Searched from the back, so the last of several NewSkills results is taken.
    const auto chain = std::ranges::find(answer.results | std::views::reverse, BsResponseType::NewSkills,
                                         &std::pair<BsResponseType, BsValue>::first);
    if (chain == (answer.results | std::views::reverse).end()) return;
    playLocalEffect("ef_elm_38", "爆炸");

    // A copy, because the answer is const and the shot may have to be removed.
    auto links = chain->second.as<BSR_NewSkills_Data>().events;
    if (type == BsEventType::Collision) {
        // The logic puts the shot's explosion into the same list as the jumps. Left in, it would
        // get a bolt of its own.
        std::erase_if(links, [shot = data.as<BSE_Collision_Data>().bubbleId](const BsEvent& link) {
            return link.target == shot;
        });
    }
    _applySkillEffect(BsGrid::indexToGrid(element->getGridIndex()), time, links);
}

void BsElm00038_Anim::_applySkillEffect(Vec2 cell, float time, const std::vector<BsEvent>& links) const {
    float delay = 0;
    for (const BsEvent& link : links) {
        // Each target must still be on the board here, as its cell is read without a check.
        const Vec2 next = board()->getBubble(link.target)->getGrid();
        _playExplodeEffect(next - cell, board()->getLayout()->gridToBoard(cell), delay);
        cell = next;
        // Set after the bolt is played, so a bolt starts when the bubble before it explodes.
        // Events 0.1, 0.2 and 0.3 s after the start give bolts at 0, 0.1 and 0.2 s.
        delay = link.time - time;
    }
}

void BsElm00038_Anim::_playExplodeEffect(const Vec2& direction, const Vec2& position, float delay) const {
    playSound("Sound_Bubble_38");
    QCoreLayer* bolt = QCoreLayer::Layer("ef_elm_38_1");
    if (!bolt) return;
    // The bolt hangs in the board's foreground layer and not under this node, which is why its
    // position is in board coordinates.
    boardLayer()->getBubbleForegroundLayer()->addChild(bolt);
    bolt->setPosition(position);
    bolt->playAnim(directionWord(direction), {}, true, delay);
}
