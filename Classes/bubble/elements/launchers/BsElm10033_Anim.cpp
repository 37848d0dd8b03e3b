/*
 * Draws the launcher and the flight of its bubbles. The view takes cells, colours and landing time
 * from the timer in the logic's answer, so it shows the throw that the logic chose and draws
 * nothing at random itself. Each flying picture removes itself on arrival, when that same timer
 * has the logic create the real bubble.
 */
#include "bubble/elements/launchers/BsElm10033_Anim.h"

#include <fmt/format.h>

#include "bubble/board/BsColorUtils.h"

#include "bubble/elements/launchers/BsElm10033.h"
#include "engine/actions/Actions.h"

using namespace engine;
using enum BsEventType;

namespace {

/// How far below its cell a thrown bubble starts.
constexpr float kBelow = 1000;

}  // namespace

void BsElm10033_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    // A scene for each of its colours.
    loadScene(fmt::format("elm_10033_{}", BsColorUtils::getColorIndex(element->getColor())), "常态");
    showBubbleMark();
}

void BsElm10033_Anim::onSkinsChanged() {
    showBubbleMark();
}

void BsElm10033_Anim::onEventResponsed(BsElementObj*, BsEventType type, float time, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    for (const auto& [kind, value] : answer.results) {
        if (kind != BsResponseType::Timer) continue;
        // A launch at time 10 carries a timer for 10.35, so the flight lasts 0.35 seconds.
        const auto timer = value.as<BSR_Timer_Data>();
        if (timer.name != BsElm10033::kTimer) continue;
        for (const BsValue& entry : timer.params.at("data").asValueArray())
            _playAnim(entry.at("grid").asInt(), entry.at("col").asInt(), timer.time - time);
        break;
    }
    // Drop and Dead end the launcher without this effect; Explode and its own timer play it.
    if (answer.destroy && type != Drop && type != Dead) playGameEffect("ef_elm_10033", "爆炸");
}

void BsElm10033_Anim::_playAnim(int grid, int color, float duration) const {
    Node* carrier = addThrownBubble(color);
    const Vec2 target = foregroundPositionOf(grid);
    carrier->setPosition({target.x, target.y - kBelow});
    carrier->runAction(Sequence::create(MoveTo::create(duration, target), RemoveSelf::create()));
}
