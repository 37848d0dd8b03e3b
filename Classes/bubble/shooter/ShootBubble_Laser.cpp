/*
 * Shared work of the boosters that shoot lasers: choosing targets by colour, timing the beams and
 * drawing them. A subclass picks cells with _gridsWithColor, fills a Beam for each and passes it
 * to _sendLaser and _markTarget, which both count their times from the call. Beams and marks are
 * children of the board's foreground layer, not of the projectile, so they use the board's
 * coordinates.
 */
#include "bubble/shooter/ShootBubble_Laser.h"

#include <algorithm>

#include "audio/Sound.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsBoardLayout.h"
#include "bubble/board/BsColorUtils.h"
#include "bubble/board/BsGameInterface.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble_sdk/Utils/ui/BsUtils_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

constexpr int kRowsInReach = 11;
constexpr float kSpreadPerTarget = 0.05f;
constexpr float kLeastSpread = 0.3f;
constexpr float kMostSpread = 3.5f;

/// A laser of any other colour keeps the picture of its scene.
const std::map<int, const char*> kLaserPictures = {
    {BsBubColor_Blue, "道具_彩色发射线_0.png"},  {BsBubColor_Red, "道具_彩色发射线_1.png"},
    {BsBubColor_Green, "道具_彩色发射线_2.png"}, {BsBubColor_Yellow, "道具_彩色发射线_3.png"},
    {BsBubColor_Pink, "道具_彩色发射线_4.png"},
};

}  // namespace

ShootBubble_Laser::ShootBubble_Laser(BsBoardLayer* boardLayer, BsShooterCalculator* calculator,
                                     GamePowerSelectHighlight* highlight, const char* laserScene)
    : ShootBubble_Booster(boardLayer, calculator, highlight), _laserScene(laserScene) {
    _playArmSound();
}

// Rows count downwards from 0 into the negative. With 30 rows the search covers -30 to -20, which
// is 11 rows; with 5 rows it covers -5 to 0, as the upper end is capped at 0.
std::vector<int> ShootBubble_Laser::_gridsWithColor(const std::function<bool(int)>& passes) const {
    const int bottom = -_board->getRowCount();
    std::vector<int> grids;
    _board->getLayout()->getValidGrids(bottom, std::min(bottom + kRowsInReach - 1, 0), grids);
    // Colour 0 stands for no bubble or no colour, and is dropped even if the test would accept it.
    std::erase_if(grids, [&](int grid) {
        const int color = _colorAt(grid);
        return color == 0 || !passes(color);
    });
    return grids;
}

// Ten targets spread over 0.5 s. Four would give 0.2 s and are raised to 0.3 s; from 70 targets on
// it stays at 3.5 s.
float ShootBubble_Laser::_spreadTime(size_t targets) {
    return std::clamp(targets * kSpreadPerTarget, kLeastSpread, kMostSpread);
}

// The factor is 2 to the power of -31, so a draw of 2 to the power of 30 gives 0.5. Each call uses
// up one draw, so the number and order of calls matter to a replay.
float ShootBubble_Laser::_randomFraction() const {
    return static_cast<float>(_board->getGameDelegate()->getRandom()) * 0x1p-31f;
}

Vec2 ShootBubble_Laser::_positionOf(int grid) const {
    return _board->getLayout()->gridToBoard(BsGrid::indexToGrid(grid));
}

float ShootBubble_Laser::_distance(int grid, const Vec2& landing) const {
    return glm::distance(_positionOf(grid), _board->getLayout()->gridToBoard(landing));
}

void ShootBubble_Laser::_sendLaser(int color, int grid, const Beam& beam) {
    // Captures the beam by copy, since the caller's one may be gone when the delay is over. The
    // start point is worked out only then, from where the projectile is at that time, and goes
    // through world space because the beam has another parent.
    const auto send = [=, this] {
        const Vec3 source = BsUtils::convertToWorldSpace(getParent(), getPosition3D());
        const Vec2 from = BsUtils::convertToNodeSpace(_boardLayer->getBubbleForegroundLayer(), source);
        _createLaser(color, from, _positionOf(grid), beam.travel, beam.hold);
    };
    CoreFunc::delayNodeFunction(send, this, beam.delay);
}

void ShootBubble_Laser::_createLaser(int color, const Vec2& from, const Vec2& to, float growTime,
                                     float holdTime) const {
    Node* laser = Node::create();
    _boardLayer->getBubbleForegroundLayer()->addChild(laser);
    laser->setPosition(from);
    laser->setRotation(BsMathUtils::dir2rotation(to - from));

    QCoreLayer* scene = _addScene(laser, _laserScene, "发射_开始");
    const auto picture = kLaserPictures.find(color);
    for (const char* outlet : {"sp_0", "sp_1"}) {
        auto* sprite = scene->getOutletByName<Sprite>(outlet);
        if (sprite && picture != kLaserPictures.end()) sprite->setSpriteFrame(picture->second);
    }
    Sound::shared()->playEffect("Sound_Ray", 10);
    // Only the length is stretched, the width stays at 1: a distance of 600 with a scene 200 high
    // ends at a scale of 3, just as the travel time is over. The closing timeline then plays
    // during the hold.
    laser->runAction(
        Sequence::create(ScaleTo::create(growTime, 1, glm::distance(from, to) / scene->getContentSize().height),
                         CallFunc::create([scene] { scene->playAnim("发射_结束"); }), DelayTime::create(holdTime),
                         RemoveSelf::create()));
}

// `end` must not lie before the arrival, or the wait between them would be negative. With a delay
// of 0.1, a travel of 0.3 and an end of 1.0, the timeline starts at 0.4 s and runs 0.6 s until the
// exit. The scene is returned so that the caller can tint it.
QCoreLayer* ShootBubble_Laser::_markTarget(int grid, const char* scene, const char* timeline, const Beam& beam,
                                           float end) const {
    Node* holder = Node::create();
    _boardLayer->getBubbleForegroundLayer()->addChild(holder);
    holder->setPosition(_positionOf(grid));
    QCoreLayer* effect = _addScene(holder, scene);
    effect->setVisible(false);

    const auto play = [effect](const char* name) { return CallFunc::create([=] { effect->playAnim(name); }); };
    const float arrival = beam.delay + beam.travel;
    holder->runAction(Sequence::create(DelayTime::create(arrival), play(timeline), DelayTime::create(end - arrival),
                                       play("退出"), DelayTime::create(effect->getAnimTime("退出")),
                                       RemoveSelf::create()));
    return effect;
}
