/*
 * Targets bubbles by the colour of the one reached and, when fired, sends a laser to each bubble
 * of just that colour in the lowest rows. onDragAimLine and fire both take their cells from
 * _searchGrids, so what is marked while aiming follows the same rule as what is dyed. The lasers
 * start at random moments, but the colour changes are all queued for one moment, when the last
 * laser ends.
 */
#include "bubble/shooter/ShootBubble_Dye.h"

#include "audio/Sound.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsColorUtils.h"
#include "bubble/data/SuperPropsModule.h"
#include "bubble/level/widgets/GamePowerSelectHighlight.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

constexpr float kLaserSpeed = 1500;
constexpr float kHoldTime = 0.4f;

struct Look {
    const char* scene;
    Color3B tint;
};

int luckyColor() {
    return SuperPropsModule::getInstance()->getLuckyColor();
}

Look lookOf(int color) {
    switch (color) {
        case BsBubColor_Blue: return {"道具_染色_蓝色", {103, 164, 243}};
        case BsBubColor_Red: return {"道具_染色_红色", {243, 80, 67}};
        case BsBubColor_Yellow: return {"道具_染色_黄色", {243, 223, 88}};
        case BsBubColor_Green: return {"道具_染色_绿色", {115, 249, 118}};
        case BsBubColor_Pink: return {"道具_染色_粉色", {246, 130, 237}};
        // Any colour without a scene of its own is shown in white.
        default: return {"道具_染色_白色", Color3B::kWhite};
    }
}

}  // namespace

ShootBubble_Dye::ShootBubble_Dye(BsBoardLayer* boardLayer, BsShooterCalculator* calculator,
                                 GamePowerSelectHighlight* highlight)
    : ShootBubble_Laser(boardLayer, calculator, highlight, "道具_染色_射线") {
    _sceneLayer = _addScene(this, lookOf(luckyColor()).scene, "进入");
}

int ShootBubble_Dye::getAimLineStyle() const {
    return BsColorUtils::getColorIndex(luckyColor());
}

// Old marks go first, so that none stay when the line finds nothing. In that case the hint is left
// as the caller set it.
void ShootBubble_Dye::onDragAimLine(bool found, const Path&, const Vec2&, int reachIndex, AimHintState& hint) {
    _highlight->highlightClean();
    if (!found) return;
    const std::vector<int> grids = _searchGrids(reachIndex);
    hint = grids.empty() ? AimHintCannotFire : AimHintCanFire;
    _highlight->highlightSet(grids);
}

void ShootBubble_Dye::fire(const Path&, const Vec2& landing, int reachIndex) {
    const int color = luckyColor();
    const std::vector<int> grids = _searchGrids(reachIndex);
    std::map<int, Beam> beams;
    float laserTime = 0;
    for (const int grid : grids) {
        // A target 600 units away whose random start is 0.2 s is reached 0.4 s later, at 0.6 s,
        // and its beam ends at 1.0 s.
        beams[grid] = {_spreadTime(grids.size()) * _randomFraction(), _distance(grid, landing) / kLaserSpeed,
                       kHoldTime};
        laserTime = std::max(laserTime, beams[grid].end());
    }

    CoreFunc::delayNodeFunction([] { Sound::shared()->playEffect("sg_prop_Paint_out"); }, this, laserTime);
    _sceneLayer->playAnim(kReleaseTimeline);
    stopAllActions();
    // The node must outlast the lasers, because each one reads the node's position and parent only
    // when it starts.
    runAction(Sequence::create(DelayTime::create(_sceneLayer->getAnimTime(kReleaseTimeline)),
                               Spawn::create(DelayTime::create(laserTime), ScaleTo::create(kGrowTime, 1)),
                               RemoveSelf::create()));

    for (const auto& [grid, beam] : beams) {
        _sendLaser(color, grid, beam);
        if (Node* splash = _markTarget(grid, "道具_染色_选中特效", "进入", beam, laserTime)->getOutletByName("sp"))
            splash->setColor(lookOf(color).tint);
        // findBubble has a bubble to give here, as a cell without one counts as colour 0 and is
        // never a target.
        _board->pushEvent({_board->findBubble(grid)->getID(), _board->getTime() + laserTime,
                           BSE_ModifyAttribs_Data{.values = {{BsAttr::kColor, color}}}});
    }
    _holdRound(laserTime + kAftermath);
}

// Empty when the lucky colour itself is reached, and also for an empty cell: that gives 0, which
// _gridsWithColor drops whatever the test says.
std::vector<int> ShootBubble_Dye::_searchGrids(int reachIndex) const {
    const int reached = _colorAt(reachIndex);
    if (reached == luckyColor()) return {};
    return _gridsWithColor([reached](int color) { return color == reached; });
}
