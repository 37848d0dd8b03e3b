/*
 * Decides what a plain coloured bubble does by filling one answer for each event. A landed shot
 * returns the burst of its group as a skill, together with a timer that reports a miss if the
 * bubble is still there to receive it. A turn moves the colour one step along a fixed cycle.
 * Events without a case of their own go to the body defaults.
 */
#include "bubble/elements/normal/BsElm00001.h"

#include <algorithm>
#include <array>

#include "bubble/board/BsKind.h"
#include "bubble/board/BsMethod_MatchColor.h"

namespace {

constexpr char kMissTimer[] = "_timer_tag_match_miss";
// The order of the entries is the order of turning, since _turn steps by index.
constexpr std::array<int, 4> kTurnCycle = {BsBubColor_Red, BsBubColor_Green, BsBubColor_Yellow, BsBubColor_Blue};
constexpr float kTurnDuration = 0.5f;

}  // namespace

BsEventReturn BsElm00001::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    switch (type) {
        case BsEventType::Explode: answer.destroy = true; break;
        case BsEventType::MatchColor: def_ProcessEvent_MatchColor(element()->getColor(), time, data, answer); break;
        case BsEventType::ShotLanded: _land(time, answer); break;
        case BsEventType::Turn: _turn(data.asInt(), answer); break;
        case BsEventType::Timer:
            if (data.as<BSE_Timer_Data>().name == kMissTimer) game()->invokeMethod("match_miss", {});
            break;
        default: processBodyDefaults(type, time, data, answer);
    }
    return answer;
}

void BsElm00001::_land(float time, BsEventReturn& answer) const {
    BSR_NewSkills_Data burst = newSkill();
    // One matching neighbour only opens the search; the group is then held to kMinimumGroup.
    // Without one the skill is still answered, but no events are generated for it.
    if (_hasMatchingNeighbor()) {
        BsMethod_MatchColor::generateSkillsEventList(board(), burst.skillId, time, element()->getGridIndex(),
                                                     bubble()->getColor(), BsMethod_MatchColor::kMinimumGroup,
                                                     burst.events, burst.hangBubbles);
    }
    answer.add(burst);
    answer.add(BSR_UpdateAttribs_Data{{{BsAttr::kShot, true}}});
    // Queued behind this bubble's own match event, so it arrives only when nothing burst.
    answer.add(BSR_Timer_Data{kMissTimer, time});
}

bool BsElm00001::_hasMatchingNeighbor() const {
    return std::ranges::any_of(BsGrid::getAroundBubblesSpecific(board(), bubble()->getGrid(), 1), [this](int id) {
        const BsBubbleObj* neighbor = board()->getBubble(id);
        // Colours are bit masks, so one shared bit is enough: a mask of 3 matches a mask of 2. An
        // empty cell or a bubble with a blocker never counts.
        return neighbor && (neighbor->getColor() & bubble()->getColor()) != 0 &&
               !neighbor->isExistsElementByTid(BsKind::kBlocker);
    });
}

void BsElm00001::_turn(int sense, BsEventReturn& answer) const {
    const auto current = std::ranges::find(kTurnCycle, element()->getColor());
    // A colour outside the cycle, such as a mask of two colours, doesn't turn.
    if (current == kTurnCycle.end()) return;
    // A sense below 1 steps forward, any other steps back. Back is written as 3 forward so that
    // the index can't go below 0: from red (0 + 3) % 4 gives blue, and from blue (3 + 1) % 4 gives
    // red.
    const size_t next = (current - kTurnCycle.begin() + (sense < 1 ? 1 : kTurnCycle.size() - 1)) % kTurnCycle.size();
    answer.add(BSR_UpdateAttribs_Data{{{BsAttr::kColor, kTurnCycle[next]}}});
    answer.actionAnimation = {BsActionId::kPop, kTurnDuration};
}
