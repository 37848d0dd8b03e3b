/*
 * Spreads slime to the cell that a round event names: spreadTarget reads and checks the cell, and
 * processEvent adds an element of the same kind to the bubble there.
 */
#include "bubble/elements/spreaders/BsElm00064.h"

using enum BsEventType;

std::optional<int> BsElm00064::spreadTarget(const BsBoard& board, const BsValue& data) {
    // The rounds of other kinds on the same bubble name no cell.
    const BsValue cell = optionalValue(data.as<BSE_Round_Data>().params, "grid");
    if (cell.isNull() || !board.findBubble(cell.asInt())) return std::nullopt;
    return cell.asInt();
}

BsEventReturn BsElm00064::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    answer.destroy = type == Explode;
    if (const auto cell = type == Round ? spreadTarget(*board(), data) : std::nullopt) {
        // spreadTarget has just found a bubble in this cell, so the lookup is not checked again.
        answer.add(BSR_NewElement_Data{board()->findBubble(*cell)->getID(), newElement(element()->getTid(), *cell)});
    }
    processCoverDefaults(type, time, data, answer);
    return answer;
}
