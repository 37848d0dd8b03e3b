#include "bubble/elements/winged/BsElm00050.h"

#include <utility>

#include "bubble/board/BsMethod_MatchColor.h"
#include "bubble/board/BsPaperPlaneAction.h"

using engine::Vec2;
using enum BsEventType;

namespace {

constexpr char kArrival[] = "fly_end";
constexpr int kSmallestTurnRadius = 60;
constexpr int kTurnRadiusCount = 60;
constexpr float kExitBeyondWall = 100;
constexpr float kExitRise = 120;

}  // namespace

void BsElm00050::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    if (const BsValue& preset = optionalValue(params, "preset_att_grid"); !preset.isNull())
        _presetGrid = preset.asInt();
}

BsEventReturn BsElm00050::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    switch (type) {
        case Custom: _onCustom(data.as<BSE_Custom_Data>(), time, answer); break;
        case Explode:
        case MatchColor: _invoke(answer); break;
        case AttribsChanged:
            if (BsValue mark; !bubble()->getAttribute(BsAttr::kMain, mark)) _invoke(answer);
            break;
        case ModifyAttribs:
            if (!_released) def_ProcessEvent_ModifyAttribs(time, data, answer);
            break;
        default: processBodyDefaults(type, time, data, answer);
    }
    return answer;
}

void BsElm00050::_invoke(BsEventReturn& answer) {
    if (std::exchange(_released, true)) return;
    game()->invokeMethod("func_butterfly_invoke", {});
    answer.add(BSR_BubbleAndGrid_Data{.detach = true});
    answer.add(BSR_UpdateAttribs_Data{{{BsAttr::kSuspended, 1}}});
}

void BsElm00050::_onCustom(const BSE_Custom_Data& call, float time, BsEventReturn& answer) {
    if (call.name == "suspend_end" && _released) {
        _flyAnim(answer, optionalValue(call.params, "scr_move_duration").asFloat(), time);
        answer.add(BSR_UpdateAttribs_Data{{{BsAttr::kSuspended, 0}}});
    } else if (call.name == kArrival) {
        const BsBubbleObj* target = board()->getBubble(optionalValue(call.params, "target").asInt());
        target ? _arrive(*target, time, answer) : _flyAnim(answer, 0, time);
    }
}

void BsElm00050::_flyAnim(BsEventReturn& answer, float screenMoveTime, float time) {
    const BsBoardLayout& layout = *board()->getLayout();
    const BsBubbleObj* target = _pickTarget(std::exchange(_presetGrid, kNoPreset));
    const Vec2 start = layout.gridToBoard(grid());
    const Vec2 end = layout.gridToBoard(target ? target->getGrid() : _pickExit(start));
    const auto radius = static_cast<float>(kSmallestTurnRadius + randomIndex(kTurnRadiusCount));
    const float duration = BsPaperPlaneAction::getDuration(radius, start, end);
    answer.actionAnimation = {kFlightAction,
                              duration,
                              {{"startX", start.x},
                               {"startY", start.y},
                               {"endX", end.x},
                               {"endY", end.y},
                               {"radius", radius},
                               {"duration", duration},
                               {"scr_move_time", screenMoveTime}}};
    if (!target) return;

    BSR_NewSkills_Data flight = newSkill();
    flight.events.emplace_back(element()->getBubble(), screenMoveTime + time + duration,
                               BSE_Custom_Data{kArrival, {{"target", target->getID()}}});
    answer.add(flight);
}

void BsElm00050::_arrive(const BsBubbleObj& target, float time, BsEventReturn& answer) const {
    answer.destroy = true;
    const auto colors = BsColorUtils::getColors(target.getColor());
    if (colors.empty()) return;
    const int color = colors[randomIndex(colors.size())];
    BSR_NewSkills_Data burst = newSkill();
    BsMethod_MatchColor::generateSkillsEventList(board(), burst.skillId, time, target.randomBubbleGrid(), color, 1,
                                                 burst.events, burst.hangBubbles);
    answer.add(burst);
}

const BsBubbleObj* BsElm00050::_pickTarget(int presetGrid) const {
    if (const BsBubbleObj* preset = presetGrid >= 0 ? board()->findBubble(presetGrid) : nullptr) return preset;
    const std::set<BsEventType> doom = {Explode, Collision, Drop, MatchColor, NeighborMatchColor, Dead};
    const int lowestRow = -board()->getRowCount();
    return board()->getBubble(board()->randomBubble([&](BsBubbleObj* other) {
        return other->getID() != element()->getBubble() && other->getColor() != 0 &&
               board()->isWithinMaxVisibleRow(other->getGrid(), lowestRow) &&
               !board()->isExistsEventForBubble(other->getID(), doom);
    }));
}

Vec2 BsElm00050::_pickExit(const Vec2& start) const {
    const BsBoardLayout& layout = *board()->getLayout();
    const float width = layout.getBubbleRadius() * static_cast<float>(layout.getColumnCount()) * 2;
    return layout.boardToGrid({randomIndex(2) == 1 ? -kExitBeyondWall : width + kExitBeyondWall, start.y + kExitRise});
}
