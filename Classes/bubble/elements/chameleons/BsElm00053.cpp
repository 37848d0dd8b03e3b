/*
 * On its own round, while visible, sends its bubble a skill event that sets a new colour, drawn
 * from the colours of attached bubbles in view. _repaint gathers the current colours and
 * _randomColor chooses as many again.
 */
#include "bubble/elements/chameleons/BsElm00053.h"

namespace {

constexpr float kPopSeconds = 0.5f;
constexpr int kMostColors = 2;

}  // namespace

BsEventReturn BsElm00053::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    if (type == BsEventType::Round && isOwnRound(data) && isVisible()) _repaint(time, answer);
    processCoverDefaults(type, time, data, answer);
    return answer;
}

void BsElm00053::_repaint(float time, BsEventReturn& answer) const {
    int current = 0;
    // Colours are bits, so the layers of the bubble add up by OR.
    for (const BsElementObj* layer : bubble()->getElements()) current |= layer->getAttribute(BsAttr::kColor).asInt();
    const int color = current == 0 ? 0 : _randomColor(current);
    if (color < 1) return;
    answer.add(newSkill({element()->getBubble(), time,
                         BSE_ModifyAttribs_Data{{BsActionId::kPop, kPopSeconds}, {{BsAttr::kColor, color}}}}));
}

int BsElm00053::_randomColor(int currentBits) const {
    const int lowestRow = -board()->getRowCount();
    int inView = 0;
    for (const BsBubbleObj* other : board()->getAttachedBubbles()) {
        if (board()->isWithinMaxVisibleRow(other->getGrid(), lowestRow)) inView |= other->getColor();
    }
    auto choices = BsColorUtils::getColors(inView);
    const int count = BsColorUtils::getColorCount(currentBits);
    if (choices.empty()) return 0;
    // With exactly as many colours in view as needed there is nothing to draw, and the current
    // ones are sent again.
    if (std::ssize(choices) == count) return currentBits;
    if (count > kMostColors) return 0;

    int color = 0;
    for (int i = 0; i < count && !choices.empty(); ++i) {
        const auto choice = choices.begin() + static_cast<int>(randomIndex(choices.size()));
        color |= *choice;
        // Taking the choice out keeps a colour from being drawn twice. From 1, 2 and 4 with a
        // count of 2, drawing 4 and then 1 gives 5.
        choices.erase(choice);
    }
    return color;
}
