/*
 * Explodes the bubbles within ten cells to either side, the nearer ones earlier. Empty cells are
 * passed over and do not stop the sweep. The wind-up read in onInit delays the sweep, while
 * explodeShot is given the time without it.
 */
#include "bubble/elements/bombs/BsElm00014.h"

#include <cmath>

namespace {

constexpr int kReach = 10;
constexpr float kSecondsPerCell = 0.065f;

}  // namespace

void BsElm00014::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    _windUp = requiredValue(params, "爆炸前摇时长").asFloat();
}

void BsElm00014::goOff(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) {
    BSR_NewSkills_Data blast = newSkill();
    explodeShot(type, time, data, blast.events);
    _generateSkillsEventList(time + _windUp, blast);
    answer.add(blast);
}

void BsElm00014::_generateSkillsEventList(float time, BSR_NewSkills_Data& blast) const {
    // A wide bubble is hit once for each of its cells, all at the time of the farthest.
    std::map<int, float> distances;
    for (int distance = 1; distance <= kReach; ++distance) {
        for (const engine::Vec2& side : {Grid_Left, Grid_Right}) {
            if (const BsBubbleObj* target = board()->findBubble(grid() + side * static_cast<float>(distance))) {
                blast.hangBubbles.push_back(target->getID());
                // Distances only rise in this loop, so the last write for a bubble is its farthest
                // cell.
                distances[target->getID()] = static_cast<float>(distance);
            }
        }
    }
    for (int id : blast.hangBubbles) {
        // With a wind-up of 0.5 s and a start at 2 s, a bubble four cells away explodes at 2 + 0.5
        // + 4 * 0.065 = 2.76 s.
        blast.events.emplace_back(id, BsEventType::Explode, std::fma(distances[id], kSecondsPerCell, time));
    }
}
