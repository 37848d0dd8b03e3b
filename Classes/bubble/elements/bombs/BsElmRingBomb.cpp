#include "bubble/elements/bombs/BsElmRingBomb.h"

namespace {

/// From going off to the ring's explosions.
constexpr float kFuse = 0.1f;

}  // namespace

void BsElmRingBomb::goOff(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) {
    BSR_NewSkills_Data blast = newSkill();
    explodeShot(type, time, data, blast.events);
    _generateSkillsEventList(time + kFuse, element()->getGridIndex(), blast);
    answer.add(blast);
}

void BsElmRingBomb::_generateSkillsEventList(float time, int grid, BSR_NewSkills_Data& blast) const {
    for (int id : BsGrid::getAroundBubblesSpecific(board(), BsGrid::indexToGrid(grid), _ring)) {
        blast.events.emplace_back(id, time, BSE_Explode_Data{});
        // Held, so that none of them falls before its explosion.
        blast.hangBubbles.push_back(id);
    }
}
