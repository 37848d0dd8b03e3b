/*
 * Flies to a cell, puts a star on each bubble of the groups around it, and then bursts them all
 * together. _searchGrids floods from the neighbours of the landing cell and serves both the marks
 * while aiming and the shot. The step counts it returns delay the stars, so that they spread
 * outwards, and the last star to finish growing sets the time of the bursts. The stars belong to
 * the foreground layer, so the projectile keeps references to remove them at the end.
 */
#include "bubble/shooter/ShootBubble_Rainbow.h"

#include <algorithm>

#include "audio/Sound.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsBoardLayout.h"
#include "bubble/board/BsColorUtils.h"
#include "bubble/board/BsGameInterface.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble/level/widgets/GamePowerSelectHighlight.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "bubble_sdk/Utils/ui/QCoreSpine.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

// Seconds per step: a bubble three steps from its start gets its star 0.18 s after the arrival.
constexpr float kStepDelay = 0.06f;
constexpr float kCleanUpDelay = 0.1f;
/// By colour index.
constexpr Color3B kShellTints[] = {{67, 129, 213}, {217, 72, 64},  {233, 208, 100}, {127, 210, 60},
                                   {229, 83, 129}, {172, 57, 233}, {242, 139, 62},  {65, 198, 208}};

void playShellSound(const char* name) {
    constexpr int kIntervalMs = 599;
    Sound::shared()->playEffect(name, kIntervalMs);
}

}  // namespace

ShootBubble_Rainbow::ShootBubble_Rainbow(BsBoardLayer* boardLayer, BsShooterCalculator* calculator,
                                         GamePowerSelectHighlight* highlight)
    : ShootBubble_Booster(boardLayer, calculator, highlight) {
    _sceneLayer = _addScene(this, "道具_彩虹", kReadyTimeline);
}

// The hint allows firing even when no cell is found; it forbids it only for a cell with no
// coloured bubble around to burst.
void ShootBubble_Rainbow::onDragAimLine(bool found, const Path&, const Vec2& landing, int, AimHintState& hint) {
    hint = AimHintCanFire;
    _highlight->highlightClean();
    if (!found) return;
    const Reach reach = _searchGrids(landing);
    if (reach.grids.empty()) hint = AimHintCannotFire;
    _highlight->highlightSet(reach.grids);
}

void ShootBubble_Rainbow::fire(const Path& path, const Vec2& landing, int) {
    Sequence* flight = _flightTo(path, landing);
    // The flight ends with the growth, so taking that off leaves the time of the move alone.
    const float arrival = flight->getDuration() - kGrowTime;
    runAction(Sequence::create(flight, CallFunc::create([this] {
                                   _sceneLayer->setVisible(false);
                                   _addScene(this, "道具_彩虹_释放", kReleaseTimeline);
                               })));

    Reach reach = _searchGrids(landing);
    float burstDelay = 0;
    // With an arrival at 0.2 s, a furthest bubble 5 steps away and 0.5 s of growth, the bursts
    // come at 0.2 + 0.3 + 0.5 = 1.0 s.
    for (const int grid : reach.grids)
        burstDelay = std::max(burstDelay, _createShell(grid, arrival + reach.steps[grid] * kStepDelay));
    for (const int grid : reach.grids) _explode(_board->findBubble(grid)->getID(), burstDelay);
    _holdRound(burstDelay);

    const auto cleanUp = [this] {
        // The projectile goes last, because it holds the list being walked.
        for (Node* shell : _shells) shell->removeFromParent();
        removeFromParent();
    };
    CoreFunc::delayNodeFunction(cleanUp, this, burstDelay + kCleanUpDelay);
}

ShootBubble_Rainbow::Reach ShootBubble_Rainbow::_searchGrids(const Vec2& landing) const {
    std::vector<int> starts;
    BsGrid::getAroundGrids(landing, 1, starts);
    Reach reach;
    // Neighbours of one group each start a flood of it, but _flood adds a cell to the list only
    // once.
    for (const int start : starts) {
        if (_colorAt(start) > 0) _flood(start, reach);
    }
    return reach;
}

// Works through a growing queue, nearest cells first. Cells are compared with the colour of the
// start, not of the cell before: from colour 1 the flood enters a bubble of colour 3, which shares
// a bit, but does not go on to one of colour 2.
void ShootBubble_Rainbow::_flood(int start, Reach& reach) const {
    const int color = _colorAt(start);
    std::vector<int> queue{start};
    std::set<int> visited;
    reach.steps[start] = 0;
    for (size_t next = 0; next < queue.size(); ++next) {
        const int grid = queue[next];
        // A cell may be queued twice before it is visited, and the second time is skipped. One
        // beyond the visible rows neither joins nor passes the flood on.
        if (!visited.insert(grid).second || !_board->isWithinMaxVisibleRow(BsGrid::indexToGrid(grid))) continue;
        // The visited set is new for each flood, so a bubble of two colours can link two groups;
        // this check keeps it from being listed, and burst, twice.
        if (std::ranges::find(reach.grids, grid) == reach.grids.end()) reach.grids.push_back(grid);

        std::vector<int> around;
        BsGrid::getAroundGrids(BsGrid::indexToGrid(grid), 1, around);
        for (const int neighbour : around) {
            if (visited.contains(neighbour) || (_colorAt(neighbour) & color) == 0) continue;
            queue.push_back(neighbour);
            reach.steps[neighbour] = reach.steps[grid] + 1;
        }
    }
}

float ShootBubble_Rainbow::_createShell(int grid, float delay) {
    QCoreSpine* shell = QCoreSpine::createSpine("spine_prop_star_exp.skel", "spine_prop.atlas");
    const float growTime = shell->getAnimDuration("in");
    shell->setCascadeOpacityEnabled(true);
    _boardLayer->getBubbleForegroundLayer()->addChild(shell);
    shell->setVisible(false);
    shell->setPosition(_board->getLayout()->gridToBoard(BsGrid::indexToGrid(grid)));
    _shells.push_back(shell);

    const auto colors = BsColorUtils::getColors(_colorAt(grid));
    // A bubble of several colours gets the tint of one of them, drawn from the game's own random
    // source. A negative index means no tint of its own, hence white.
    const int index = BsColorUtils::getColorIndex(colors[_board->getGameDelegate()->getRandom() % colors.size()]);
    const Color3B tint = index >= 0 ? kShellTints[index] : Color3B::kWhite;
    shell->setColor(tint);

    auto* show = CallFunc::create([shell, tint] {
        shell->setVisible(true);
        shell->play("in", false, 0);
        shell->playQueued("idle", true, 0);
        playShellSound("sg_prop_star_exp1.mp3");
        if (Node* sparks = _addScene(shell, "道具_彩虹_选中特效")->getOutletByName("par")) sparks->setColor(tint);
    });
    // The second sound comes when the star has grown, which is also the time returned.
    shell->runAction(Sequence::create(DelayTime::create(delay), show, DelayTime::create(growTime),
                                      CallFunc::create([] { playShellSound("sg_prop_star_exp2.mp3"); })));
    return delay + growTime;
}
