/*
 * Explodes the neighbours after a fuse that shortens along a chain. The generation travels in the
 * explode data, raised by one for each neighbour, so the next bomb of this kind reads a higher
 * number than this one did.
 */
#include "bubble/elements/bombs/BsElm00013.h"

#include <algorithm>

namespace {

constexpr char kGeneration[] = "round";
constexpr float kFirstFuse = 0.085f;
constexpr float kFuseSavedPerGeneration = 0.002f;
constexpr double kShortestFuse = 0.03;

}  // namespace

void BsElm00013::goOff(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) {
    BSR_NewSkills_Data blast = newSkill();
    explodeShot(type, time, data, blast.events);
    _generateSkillsEventList(time, data.get(kGeneration).asInt(), blast);
    answer.add(blast);
}

void BsElm00013::_generateSkillsEventList(float time, int generation, BSR_NewSkills_Data& blast) const {
    // Generation 0 waits 0.085 s and generation 10 waits 0.065 s; from 28 on the floor of 0.03 s
    // holds.
    const double fuse =
        std::max<double>(kFirstFuse - kFuseSavedPerGeneration * static_cast<float>(generation), kShortestFuse);
    for (int id : BsGrid::getAroundBubblesSpecific(board(), grid(), 1)) {
        blast.events.emplace_back(id, static_cast<float>(time + fuse),
                                  BSE_Explode_Data{{{kGeneration, generation + 1}}});
        blast.hangBubbles.push_back(id);
    }
}
