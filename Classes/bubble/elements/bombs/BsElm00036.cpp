/*
 * Walks outwards ring by ring and explodes what it finds on the six rays, after one fixed fuse for
 * the whole burst. A gap does not end a ray.
 */
#include "bubble/elements/bombs/BsElm00036.h"

#include <cmath>

namespace {

constexpr int kReach = 3;
constexpr double kFuse = 2.0 / 15;
constexpr float kSecondsPerCell = 0.065f;
constexpr std::array kRays = {Grid_LeftTop, Grid_RightTop, Grid_Left, Grid_Right, Grid_LeftBottom, Grid_RightBottom};

}  // namespace

void BsElm00036::goOff(BsEventType, float time, const BsValue&, BsEventReturn& answer) {
    BSR_NewSkills_Data blast = newSkill();
    _generateSkillsEventList(static_cast<float>(time + kFuse), blast.events);
    answer.add(blast);
}

void BsElm00036::_generateSkillsEventList(float time, std::vector<BsEvent>& events) const {
    for (int ring = 1; ring <= kReach; ++ring) {
        const auto distance = static_cast<float>(ring);
        for (const engine::Vec2& ray : kRays) {
            // A bubble that covers several of these cells gets an event for each, at that ring's
            // time.
            if (const BsBubbleObj* target = board()->findBubble(grid() + ray * distance)) {
                // Set off at 1 s, the first ring explodes at about 1.198 s and the third at about
                // 1.328 s.
                events.emplace_back(target->getID(), BsEventType::Explode, std::fma(distance, kSecondsPerCell, time));
            }
        }
    }
}
