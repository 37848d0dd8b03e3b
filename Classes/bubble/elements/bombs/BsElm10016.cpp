/*
 * Sets off the star bomb on an explosion or a collision. It draws its targets at random, schedules
 * an explosion for each at the moment its star lands, and hands the view the same delay, flight
 * time and cell. The two must agree, or bubbles would burst before or after their star arrives.
 */
#include "bubble/elements/bombs/BsElm10016.h"

#include <algorithm>

using enum BsEventType;

BsEventReturn BsElm10016::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    if (type == Collision) {
        BsEvent burst = explodeCollider(time, data);
        // The shot gets an explosion with default data in place of whatever `explodeCollider`
        // filled in.
        burst.data = BSE_Explode_Data{}.serialize();
        answer.add(newSkill(std::move(burst)));
    }
    if (type == Explode || type == Collision) _goOff(time, answer);
    processDefaults({Drop, Dead, SetGrid}, type, time, data, answer);
    return answer;
}

void BsElm10016::_goOff(float time, BsEventReturn& answer) const {
    std::vector<int> targets;
    _findTarget(kTargets, targets);
    // With no other bubble in range the bomb is not used up and no stars are sent.
    if (targets.empty()) return;
    BsValueArray stars;
    for (int cell : targets) {
        const BsBubbleObj* target = board()->findBubble(cell);
        if (!target) continue;
        // Not held: a target that leaves before the star lands is spared.
        answer.add(newSkill({target->getID(), time + kStarDelay + kFlight, BSE_Explode_Data{}}));
        stars.emplace_back(BsValueMap{{kDelayKey, kStarDelay}, {kFlightKey, kFlight}, {kTargetKey, cell}});
    }
    answer.customAnimation.duration = 0;
    answer.customAnimation.params[kStars] = std::move(stars);
    answer.destroy = true;
}

void BsElm10016::_findTarget(int count, std::vector<int>& cells) const {
    const int lowest = static_cast<int>(board()->getLeftBottomGrid().y);
    std::vector<int> candidates;
    // Rows count down from 0 at the top: with the lowest at -14 the bounds are -4 and -14, and
    // with it at -6 the sum of 4 is capped to 0.
    board()->getLayout()->getValidGrids(std::min(lowest + kRowsAbove, 0), lowest, candidates);
    std::erase_if(candidates,
                  [this](int cell) { return cell == element()->getGridIndex() || !board()->findBubble(cell); });
    for (int i = 0; i < count && !candidates.empty(); ++i) {
        const auto pick = candidates.begin() + static_cast<std::ptrdiff_t>(randomIndex(candidates.size()));
        cells.push_back(*pick);
        // Erasing the pick keeps a cell from being drawn twice.
        candidates.erase(pick);
    }
}
