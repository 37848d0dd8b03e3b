/*
 * Decides what tar does with hits and rounds. A blast or a match destroys it and is stopped there
 * unless it carries the piercing option, and a round that names a cell adds tar to the bubble in
 * it. The cell is read by the slime's spreadTarget, so both kinds depend on one payload format.
 */
#include "bubble/elements/spreaders/BsElm20002.h"

#include "bubble/elements/spreaders/BsElm00064.h"

using enum BsEventType;

namespace {

/// The option of a hit that goes on to the bubble beneath.
constexpr char kPiercing[] = "标记x";

}  // namespace

BsEventReturn BsElm20002::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    switch (type) {
        case Explode:
            answer.destroy = true;
            answer.stop = !data.as<BSE_Explode_Data>().options.contains(kPiercing);
            break;
        case MatchColor:
            answer.destroy = true;
            answer.stop = !data.as<BSE_MatchColor_Data>().params.contains(kPiercing);
            break;
        case Round:
            if (const auto cell = BsElm00064::spreadTarget(*board(), data)) _spread(*cell, answer);
            break;
        default: processCoverDefaults(type, time, data, answer);
    }
    return answer;
}

void BsElm20002::_spread(int cell, BsEventReturn& answer) const {
    BSR_NewElement_Data cover{board()->findBubble(cell)->getID(), newElement(element()->getTid(), cell)};
    // Lets the view tell tar that has spread from tar that was placed without this mark.
    cover.element.initParams.initialParams["anim"] = true;
    answer.add(cover);
}
