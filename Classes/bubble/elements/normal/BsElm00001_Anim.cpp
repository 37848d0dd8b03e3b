/*
 * Draws a plain bubble and follows the colour of its element. _shownColor holds the colour last
 * drawn, and each event compares it with the element's, so a change is seen whichever event
 * brought it. The scene has a "from" and a "to" pair of sprites, and the timeline either rests or
 * blends between them. Bursts are left to the game, which gets a colour index and a position.
 */
#include "bubble/elements/normal/BsElm00001_Anim.h"

#include <utility>

#include "bubble/board/BsColorUtils.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/render/Sprite.h"

using engine::Sprite;

void BsElm00001_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_51");
    _shownColor = element->getColor();
    // Both pairs get the same colour, so there is no change to show at the start.
    _refreshUI(_shownColor, _shownColor, true);
}

void BsElm00001_Anim::onEventResponsed(BsElementObj* element, BsEventType type, float, const BsValue& data,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    const int color = element->getColor();
    // The exchange passes on the old colour and stores the new one in one step, so the next event
    // doesn't play the same change again.
    if (color != _shownColor) _refreshUI(std::exchange(_shownColor, color), color, false);

    switch (type) {
        case BsEventType::Explode: _playBurst(color); break;
        case BsEventType::MatchColor: {
            const int matched = data.as<BSE_MatchColor_Data>().color;
            // A matched colour that has no index of its own bursts in the bubble's colour instead.
            _playBurst(BsColorUtils::getColorIndex(matched) < 0 ? color : matched);
            break;
        }
        case BsEventType::Dead:
            if (!data.as<BSE_Dead_Data>().silent && color != 0) _playBurst(color);
            break;
        case BsEventType::Drop: playFallSound(type); break;
        case BsEventType::Timer:
            if (data.as<BSE_Timer_Data>().name == "AfterMatchColor") playSound("Sound_Bubble_Stick");
            break;
        default: break;
    }
}

void BsElm00001_Anim::_playBurst(int color) const {
    // A mask can hold several colours but the effect takes one index, so the first colour is used;
    // a negative index becomes 0.
    const int index = std::max(0, BsColorUtils::getColorIndex(BsColorUtils::getFirstColor(color)));
    game()->invokeMethod("fun_playElmNorExpEfx",
                         BsValueMap{{"cidx", index}, {"px", getPositionX()}, {"py", getPositionY()}});
}

void BsElm00001_Anim::_refreshUI(int fromColour, int toColour, bool idle) {
    if (!scene()) return;
    _setColor("from_sp_left", "from_sp_right", fromColour);
    _setColor("to_sp_left", "to_sp_right", toColour);
    playTimeline(idle ? "常态" : "变色");
}

// With two colours each sprite takes a half. Otherwise the left sprite shows the whole bubble and
// the right one is hidden, and it is shown again when a later colour has two halves.
void BsElm00001_Anim::_setColor(const char* leftOutlet, const char* rightOutlet, int color) {
    auto* left = scene()->getOutletByName<Sprite>(leftOutlet);
    auto* right = scene()->getOutletByName<Sprite>(rightOutlet);
    if (!left || !right) return;
    const bool negative = optionalValue(element()->getInitParams().initialParams, "negative").asInt() > 0;
    const auto halves = _getSpriteName(color, negative);
    left->setSpriteFrame(halves.empty() ? game()->getNormalBubSpriteName(color) : halves[0]);
    if (!halves.empty()) right->setSpriteFrame(halves[1]);
    right->setVisible(!halves.empty());
}

// Gives two names or none, which lets the caller read halves[1] whenever the list isn't empty. Of
// three colours or more only the first two are drawn.
std::vector<std::string> BsElm00001_Anim::_getSpriteName(int color, bool negative) const {
    auto colors = BsColorUtils::getColors(color);
    if (colors.size() < 2) return {};
    // Swapped before the names are asked for, because the right half has frames of its own.
    if (negative) std::swap(colors[0], colors[1]);
    return {game()->getNormalBubSpriteName(colors[0]),
            game()->invokeMethod("func_getBubRightColorSpriteName", int{colors[1]}).asString()};
}
