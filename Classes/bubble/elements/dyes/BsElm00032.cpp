/*
 * Turns a hit or an explosion on the bomb into one skill with timed events for the cells around
 * it. A fixed table gives each cell its delay and splash angle. Coloured bubbles are repainted,
 * colourless dye holders are blown up, and other bubbles are left alone.
 */
#include "bubble/elements/dyes/BsElm00032.h"

#include <array>
#include "bubble/elements/dyes/Dye.h"

using engine::Vec2;
using enum BsEventType;

namespace dyes = elements::dyes;

namespace {

// The delay counts from the event in frames, 30 to the second; the angle goes to the splash.
struct Stroke {
    float delayFrames;
    int degrees;
};

/// A stroke for each cell, in the order in which the two rings are walked.
constexpr std::array<Stroke, 18> kSweep = {{{0, 180},
                                            {3, 200},
                                            {6, 240},
                                            {9, 340},
                                            {12, 350},
                                            {15, 20},
                                            {21, 130},
                                            {0, 220},
                                            {3, 220},
                                            {3, 220},
                                            {6, 260},
                                            {6, 280},
                                            {9, 350},
                                            {9, 360},
                                            {12, 350},
                                            {12, 360},
                                            {15, 360},
                                            {18, 80}}};
constexpr float kFramesPerSecond = 30;
constexpr double kWindUp = 7.0 / 30;
constexpr double kSplashTime = 0.3;
constexpr int kSplashAction = 8;

}  // namespace

void BsElm00032::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    _color = dyes::colorOf(*element);
}

BsEventReturn BsElm00032::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    if (type == Explode || type == Collision) {
        BSR_NewSkills_Data sweep = newSkill();
        _generateSkillsEventList(time, element()->getGridIndex(), sweep.events);
        // A shot that hits the bomb is blown up in the same skill; an explosion has no shot to
        // remove.
        if (type == Collision) sweep.events.push_back(explodeCollider(time, data));
        answer.add(sweep);
        answer.destroy = true;
    } else {
        processBodyDefaults(type, time, data, answer);
    }
    return answer;
}

void BsElm00032::_generateSkillsEventList(float time, int grid, std::vector<BsEvent>& events) const {
    std::vector<Vec2> cells;
    // Ring 1 must come before ring 2, because cells and strokes are paired by index. The loop
    // below reads 18 cells, so both rings together have to supply that many.
    for (int ring : {1, 2}) BsGrid::getAroundGrids(BsGrid::indexToGrid(grid), ring, cells);
    for (size_t i = 0; i < kSweep.size(); ++i) {
        const BsBubbleObj* target = board()->findBubble(cells[i]);
        if (!target) continue;
        // A stroke with a delay of 9 frames arrives 9/30 + 7/30 s after the event, about 0.53 s.
        const double reached = (kSweep[i].delayFrames / kFramesPerSecond + time) + kWindUp;
        if (target->getColor() != 0) {
            const Vec2 position = board()->getLayout()->gridToBoard(cells[i]);
            const BsValueMap splash{
                {"tar_pos_x", position.x}, {"tar_pos_y", position.y}, {"rotate", kSweep[i].degrees}, {"color", _color}};
            // The new colour comes 0.3 s after the stroke, at about 0.83 s in that example, which
            // leaves time for the splash.
            events.push_back(dyes::recolor(*target, static_cast<float>(reached + kSplashTime), _color,
                                           {kSplashAction, static_cast<float>(kSplashTime), splash}));
        } else if (dyes::holdsDye(*target)) {
            // A dye holder has no splash to wait for, so it goes off as soon as the stroke
            // arrives.
            events.emplace_back(target->getID(), Explode, static_cast<float>(reached));
        }
    }
}
