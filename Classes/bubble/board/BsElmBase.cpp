/*
 * Turns board events into answers for one element. The handlers leave the element as it is: they
 * read the payload and put results, an animation or the destroy flag into the caller's
 * BsEventReturn. The body and cover variants choose which defaults apply, and processDefaults
 * dispatches to them. The board is reached through the element pointer, so onInit has to run
 * first.
 */
#include "bubble/board/BsElmBase.h"

#include <algorithm>

#include "bubble/board/BsElementMetaMgr.h"
#include "bubble/board/BsKind.h"

using enum BsEventType;

void BsElmBase::onInit(BsElementObj* element, const BsValueMap&, BsPropertyOverride&) {
    _element = element;
}

BsElementCreateParams BsElmBase::newElement(int tid, int grid) const {
    return {tid, board()->createInstanceId(), grid, BsElementMetaMgr::getInstance()->getInitParams(tid)};
}

bool BsElmBase::isOwnRound(const BsValue& data) const {
    // The kind is compared, not the instance, so every element of a named kind gets true.
    return data.as<BSE_Round_Data>().kinds.contains(_element->getTid());
}

BSR_NewBubble_Data BsElmBase::newBubble(int tid, int grid) const {
    // Braces evaluate left to right, which fixes the order of the two id draws; plain call
    // arguments would not.
    return {board()->createInstanceId(), {newElement(tid, grid)}};
}

BSR_NewBubble_Data BsElmBase::newColoredBubble(int color, int grid) const {
    BSR_NewBubble_Data plain = newBubble(BsKind::kNormal, grid);
    // Replaces the template's colour entry, or adds one, and enables it. Only this bubble's copy
    // of the template changes.
    plain.elements[0].initParams.attributes[BsAttr::kColor] = {true, color};
    return plain;
}

BsEvent BsElmBase::explodeCollider(float time, const BsValue& data) {
    return {data.as<BSE_Collision_Data>().bubbleId, Explode, time};
}

bool BsElmBase::hasMainElement() const {
    BsValue mark;
    return bubble()->getAttribute(BsAttr::kMain, mark);
}

std::vector<engine::Vec2> BsElmBase::lineFrom(engine::Vec2 cell, const engine::Vec2& direction) const {
    std::vector<engine::Vec2> cells;
    if (std::ranges::count(BsGrid::kDirections, direction) == 0) return cells;
    const BsBoardLayout& layout = *board()->getLayout();
    // A step to the left or right never changes r, so only the column test can end such a line.
    // The start cell itself is left out.
    for (cell += direction; board()->isWithinMaxVisibleRow(cell); cell += direction) {
        const int column = static_cast<int>(layout.axialToOffset(cell).x);
        if (column < 0 || column > layout.getColumnCount()) break;
        cells.push_back(cell);
    }
    return cells;
}

void BsElmBase::suspend(BsEventReturn& answer) {
    // Results are applied in order, so the bubble leaves the grid before the element is marked as
    // suspended.
    answer.add(BSR_BubbleAndGrid_Data{true});
    answer.add(BSR_UpdateAttribs_Data{{{BsAttr::kSuspended, 1}}});
}

void BsElmBase::processDefaults(std::initializer_list<BsEventType> handled, BsEventType type, float time,
                                const BsValue& data, BsEventReturn& answer) const {
    // A type outside the list leaves the answer untouched. MatchColor is in neither the body nor
    // the cover list, so a kind that wants this default has to ask for it.
    if (std::ranges::find(handled, type) == handled.end()) return;
    switch (type) {
        case Drop: return def_processEvent_Drop(time, data, answer);
        case MatchColor: return def_ProcessEvent_MatchColor(_element->getColor(), time, data, answer);
        case Dead: return def_ProcessEvent_Dead(time, data, answer);
        case ModifyAttribs: return def_ProcessEvent_ModifyAttribs(time, data, answer);
        case AttribsChanged: return def_ProcessEvent_AttribsChanged(time, data, answer);
        case SetGrid: return def_ProcessEvent_SetGrid(time, data, answer);
        default: return;
    }
}

void BsElmBase::processBodyDefaults(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) const {
    processDefaults({Drop, Dead, ModifyAttribs, SetGrid}, type, time, data, answer);
}

void BsElmBase::processCoverDefaults(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) const {
    processDefaults({Drop, Dead, ModifyAttribs, SetGrid, AttribsChanged}, type, time, data, answer);
}

void BsElmBase::def_processEvent_Drop(float, const BsValue& data, BsEventReturn& answer) const {
    answer.actionAnimation = data.as<BSE_Drop_Data>().animation;
    answer.destroy = true;
}

void BsElmBase::def_ProcessEvent_Dead(float, const BsValue& data, BsEventReturn& answer) const {
    answer.actionAnimation = data.as<BSE_Dead_Data>().animation;
    answer.destroy = true;
}

void BsElmBase::def_ProcessEvent_SetGrid(float, const BsValue& data, BsEventReturn& answer) const {
    auto move = data.as<BSE_SetGrid_Data>();
    answer.actionAnimation = std::move(move.animation);
    answer.add(BSR_ChangeGrid_Data{move.grid, move.apply});
}

void BsElmBase::def_ProcessEvent_ModifyAttribs(float, const BsValue& data, BsEventReturn& answer) const {
    auto change = data.as<BSE_ModifyAttribs_Data>();
    answer.actionAnimation = std::move(change.animation);
    // Names that the element lacks or has disabled are dropped: with only the colour enabled,
    // colour 2 and hit points 3 shrink to colour 2. If nothing is left, the animation still
    // stands.
    std::erase_if(change.values, [this](const auto& entry) { return !_element->isAttributeEnabled(entry.first); });
    if (!change.values.empty()) answer.add(BSR_UpdateAttribs_Data{std::move(change.values)});
}

void BsElmBase::modifyAttribsButColor(const BsValue& data, BsEventReturn& answer) {
    auto change = data.as<BSE_ModifyAttribs_Data>();
    answer.actionAnimation = std::move(change.animation);
    change.values.erase(BsAttr::kColor);
    if (!change.values.empty()) answer.add(BSR_UpdateAttribs_Data{std::move(change.values)});
}

void BsElmBase::def_ProcessEvent_AttribsChanged(float, const BsValue&, BsEventReturn& answer) const {
    // An element without a bubble is kept. That test has to come first, because hasMainElement
    // uses the bubble unchecked.
    if (bubble() && !hasMainElement()) answer.destroy = true;
}

void BsElmBase::def_ProcessEvent_MatchColor(int ownColor, float time, const BsValue& data,
                                            BsEventReturn& answer) const {
    const auto match = data.as<BSE_MatchColor_Data>();
    if (BsColorUtils::getSameColor(ownColor, match.color) == 0) return;
    answer.destroy = true;
    // The skill is added even when it holds no events, as for a match colour below 1. The element
    // must have a bubble here, since its cell is the centre of the ring.
    BSR_NewSkills_Data skill = newSkill();
    def_PushNeighborMatchColorEvent(bubble()->getGrid(), match.matchId, match.color, ownColor, time, skill);
    answer.add(skill);
}

void BsElmBase::def_PushNeighborMatchColorEvent(const engine::Vec2& grid, int matchId, int matchColor, int ownColor,
                                                float time, BSR_NewSkills_Data& skill) const {
    if (matchColor < 1) return;
    // A neighbour that covers two cells of the ring is listed twice and gets two events.
    for (int id : BsGrid::getAroundBubblesSpecific(board(), grid, 1)) {
        skill.events.emplace_back(id, time, BSE_NeighborMatchColor_Data{matchColor, ownColor, matchId});
    }
}
