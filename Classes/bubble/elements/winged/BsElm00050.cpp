/*
 * Frees the butterfly, sends it to a target and bursts the group there. A release event suspends
 * it, and the suspend_end call starts the flight. Each flight with a target queues a fly_end call
 * for the moment of arrival, carrying the target's id. If that bubble is gone by then, the
 * butterfly picks another and flies on.
 */
#include "bubble/elements/winged/BsElm00050.h"

#include <utility>

#include "bubble/board/BsMethod_MatchColor.h"

using enum BsEventType;

namespace {

constexpr char kArrival[] = "fly_end";

}  // namespace

void BsElm00050::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    if (const BsValue& preset = optionalValue(params, "preset_att_grid"); !preset.isNull())
        _presetGrid = preset.asInt();
}

BsEventReturn BsElm00050::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    // Runs before the switch, so _released is already set when the same event is handled below.
    if (isRelease(type)) _invoke(answer);
    switch (type) {
        case Custom: _onCustom(data.as<BSE_Custom_Data>(), time, answer); break;
        case ModifyAttribs:
            // Once released, the butterfly takes no more attribute changes through this event.
            if (!_released) def_ProcessEvent_ModifyAttribs(time, data, answer);
            break;
        default: processBodyDefaults(type, time, data, answer);
    }
    return answer;
}

void BsElm00050::_invoke(BsEventReturn& answer) {
    // The exchange lets only the first release through; a later Explode or MatchColor neither
    // calls the game method nor suspends again.
    if (std::exchange(_released, true)) return;
    game()->invokeMethod("func_butterfly_invoke", {});
    suspend(answer);
}

void BsElm00050::_onCustom(const BSE_Custom_Data& call, float time, BsEventReturn& answer) {
    if (call.name == "suspend_end" && _released) {
        _flyAnim(answer, optionalValue(call.params, "scr_move_duration").asFloat(), time,
                 std::exchange(_presetGrid, kNoPreset));
        answer.add(BSR_UpdateAttribs_Data{{{BsAttr::kSuspended, 0}}});
    } else if (call.name == kArrival) {
        const BsBubbleObj* target = board()->getBubble(optionalValue(call.params, "target").asInt());
        target ? _arrive(*target, time, answer) : _flyAnim(answer, 0, time, std::exchange(_presetGrid, kNoPreset));
    }
}

void BsElm00050::_flyAnim(BsEventReturn& answer, float screenMoveTime, float time, int presetGrid) {
    // Index 0 is a valid preset. If the preset cell is empty, a coloured target is picked instead.
    const BsBubbleObj* target = presetGrid >= 0 ? board()->findBubble(presetGrid) : nullptr;
    if (!target) target = pickTarget(true);
    answer.actionAnimation = planFlight(target);
    answer.actionAnimation.params["scr_move_time"] = screenMoveTime;
    // Without a target the planned flight leads off the board, and there is no arrival to queue.
    if (!target) return;

    // The flight begins after the screen has moved: at time 10, a move of 0.5 and a flight of 1.2
    // give an arrival at 11.7.
    const float arrival = screenMoveTime + time + answer.actionAnimation.duration;
    answer.add(newSkill({element()->getBubble(), arrival, BSE_Custom_Data{kArrival, {{"target", target->getID()}}}}));
}

void BsElm00050::_arrive(const BsBubbleObj& target, float time, BsEventReturn& answer) const {
    answer.destroy = true;
    const auto colors = BsColorUtils::getColors(target.getColor());
    // A target with no colours has no group to match; the butterfly is still destroyed.
    if (colors.empty()) return;
    const int color = colors[randomIndex(colors.size())];
    BSR_NewSkills_Data burst = newSkill();
    BsMethod_MatchColor::generateSkillsEventList(board(), burst.skillId, time, target.randomBubbleGrid(), color, 1,
                                                 burst.events, burst.hangBubbles);
    answer.add(burst);
}
