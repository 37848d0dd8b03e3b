/*
 * Covers bubbles with clouds in two steps joined by a timer. In its own round, while visible, the
 * launcher draws targets and writes their ids into a timer record. When the timer event comes
 * back, targetsOf reads the ids again, and the bubbles still on the board get their clouds. The
 * view calls targetsOf too, so a change to the record's name or format affects both sides.
 */
#include "bubble/elements/spawners/BsElm00035.h"

#include <fmt/format.h>
#include "bubble/board/BsKind.h"
#include "bubble_sdk/Utils/BsStrUtils.h"

using enum BsEventType;

namespace {

constexpr char kTimer[] = "create_cloud";
constexpr char kTargets[] = "bub_array";
constexpr int kCloudsPerRound = 2;
constexpr float kFlightTime = 1;

}  // namespace

std::vector<int> BsElm00035::targetsOf(const std::string& timer, const BsValueMap& params) {
    std::vector<int> ids;
    if (timer == kTimer) BsStrUtils::parseTo(requiredValue(params, kTargets).asString(), ids, ';');
    return ids;
}

BsEventReturn BsElm00035::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    if (type == Collision) answer.add(newSkill(explodeCollider(time, data)));
    answer.destroy = type == Explode || type == Collision;
    if (type == Round && isOwnRound(data) && isVisible()) _generateClouds(answer);
    if (type == Timer) _placeClouds(data.as<BSE_Timer_Data>(), answer);
    processBodyDefaults(type, time, data, answer);
    return answer;
}

void BsElm00035::_generateClouds(BsEventReturn& answer) const {
    std::set<int> chosen;
    const auto isClear = [&](const BsBubbleObj* bubble) {
        return !chosen.contains(bubble->getID()) && !bubble->isExistsElementByTid(BsKind::kCloud) &&
               !bubble->isExistsElementByTid(element()->getTid()) && board()->isWithinMaxVisibleRow(bubble->getGrid());
    };
    // A draw that finds nothing is not repeated, so a round may yield one target or none.
    for (int i = 0; i < kCloudsPerRound; ++i) {
        if (const int id = board()->randomBubble(isClear); id > 0) chosen.insert(id);
    }
    if (chosen.empty()) return;
    // The separator is the one that targetsOf splits at. The set puts the ids in ascending order:
    // 40 drawn before 12 gives "12;40".
    answer.add(BSR_Timer_Data{
        kTimer, board()->getTime() + kFlightTime, {{kTargets, fmt::format("{}", fmt::join(chosen, ";"))}}});
}

void BsElm00035::_placeClouds(const BSE_Timer_Data& timer, BsEventReturn& answer) const {
    for (int id : targetsOf(timer.name, timer.params)) {
        if (const BsBubbleObj* target = board()->getBubble(id)) {
            answer.add(BSR_NewElement_Data{id, newElement(BsKind::kCloud, target->randomBubbleGrid())});
        }
    }
}
