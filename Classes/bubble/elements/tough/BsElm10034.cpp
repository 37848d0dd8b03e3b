/*
 * Draws a new colour on each round from those in the visible rows, and leaves matches and drops to
 * the shared defaults.
 */
#include "bubble/elements/tough/BsElm10034.h"

#include "bubble/board/BsUtils.h"
#include "bubble/elements/Area.h"

using enum BsEventType;

void BsElm10034::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    overrides.setOccArea(elements::areaOffsets(params, elements::kTriangleDown));
}

BsEventReturn BsElm10034::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    answer.destroy = type == Explode;
    // Every round that reaches its bubble, whichever kind it is for.
    if (type == Round) _recolor(answer);
    processDefaults({Drop, MatchColor, Dead}, type, time, data, answer);
    return answer;
}

void BsElm10034::_recolor(BsEventReturn& answer) const {
    const auto colors = BsColorUtils::getColors(BsUtils::getBoardVisibleRowsColor(board()));
    // With no colour in view the bubble keeps its own, and no index is drawn from an empty list.
    if (colors.empty()) return;
    // Nothing excludes the present colour, so a draw may repeat it.
    answer.add(BSR_UpdateAttribs_Data{{{BsAttr::kColor, static_cast<int>(colors[randomIndex(colors.size())])}}});
}
