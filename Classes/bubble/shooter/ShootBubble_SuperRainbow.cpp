/*
 * Finds the cells whose bubbles share the colour aimed at, in double mode those of a second colour
 * too, and bursts them with laser beams. Aiming and firing both get their groups from `_search`;
 * the preview only lights up the groups that belong to the bubble aimed at. `fire` turns the
 * groups into one timetable of beams, group after group. Then it plays the release, strikes the
 * target cells and holds the round until the last beam has ended and the aftermath is over.
 */
#include "bubble/shooter/ShootBubble_SuperRainbow.h"

#include <algorithm>

#include "audio/Sound.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsColorUtils.h"
#include "bubble/data/SuperPropsModule.h"
#include "bubble/level/widgets/GamePowerSelectHighlight.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

// Distance per second: a cell 500 away is reached in 0.5 s.
constexpr float kLaserSpeed = 1000;
constexpr float kGroupPause = 0.5f;
/// The element kind whose burst leaves its neighbours alone.
constexpr int kQuietKind = 54;

// Colours are bit sets, so one common bit is enough: `sharing(2)` accepts a bubble of 1|2, as 3 &
// 2 is 2, and refuses 4.
auto sharing(int colors) {
    return [colors](int color) { return (color & colors) != 0; };
}

}  // namespace

ShootBubble_SuperRainbow::ShootBubble_SuperRainbow(BsBoardLayer* boardLayer, BsShooterCalculator* calculator,
                                                   GamePowerSelectHighlight* highlight, bool isDoubleMode)
    : ShootBubble_Laser(boardLayer, calculator, highlight, "道具_彩虹_射线"), _isDoubleMode(isDoubleMode) {
    _sceneLayer = _addScene(this, "道具_充能彩虹_动画", isDoubleMode ? "双倍_生成" : "常态_生成");
    if (isDoubleMode) _addScene(_sceneLayer, "ef_elm_super_flash", "1");
}

void ShootBubble_SuperRainbow::onDragAimLine(bool found, const Path&, const Vec2&, int reachIndex, AimHintState& hint) {
    _highlight->highlightClean();
    if (!found) return;
    // A result of 0 or less means that there is no colour to burst: the search then gives no
    // groups, nothing is highlighted and the hint forbids the shot.
    const int reached = _colorAt(reachIndex);
    hint = reached > 0 ? AimHintCanFire : AimHintCannotFire;

    // A second colour that is not part of the bubble aimed at comes as a surprise.
    std::vector<int> grids;
    for (const Group& group : _search(reached)) {
        if ((group.color & reached) != 0) grids.insert(grids.end(), group.grids.begin(), group.grids.end());
    }
    _highlight->highlightSet(grids);
}

void ShootBubble_SuperRainbow::fire(const Path&, const Vec2& landing, int reachIndex) {
    // Searched anew, as nothing is kept from the aiming.
    const Groups groups = _search(_colorAt(reachIndex));
    size_t total = 0;
    for (const Group& group : groups) total += group.grids.size();

    // Keyed by cell, so a cell is struck once, and the strikes below run in ascending order of
    // cell, not in that of the groups.
    std::map<int, std::pair<int, Beam>> targets;
    float groupStart = 0, firstPause = 0, laserTime = 0;
    for (const auto& [color, grids] : groups) {
        if (grids.empty()) continue;
        // A group gets as much of the spread time as it has of the cells: with groups of 30 and 10
        // cells the first gets three quarters. The float is multiplied first, so the division does
        // not truncate, and a group that gets here makes `total` more than 0.
        const float share = _spreadTime(total) * grids.size() / total;
        float lastDelay = 0;
        for (const int grid : grids) {
            const float travel = _distance(grid, landing) / kLaserSpeed;
            const Beam beam{_randomFraction() * share + groupStart, travel, travel};
            targets[grid] = {color, beam};
            lastDelay = std::max(lastDelay, beam.delay);
            laserTime = std::max(laserTime, beam.end());
        }
        groupStart += lastDelay + kGroupPause;
        // The first delay above 0 is kept. It is the moment when the last beam of that group
        // leaves, at which the double animation makes its pause.
        if (firstPause == 0) firstPause = lastDelay;
    }

    _playRelease(firstPause, laserTime);
    for (const auto& [grid, target] : targets) _strike(grid, target.first, target.second, laserTime);
    _holdRound(laserTime + kAftermath);
}

void ShootBubble_SuperRainbow::_playRelease(float firstPause, float laserTime) {
    // The callback keeps only the pointer, so `name` has to outlive the action, as the literals
    // used here do.
    const auto play = [this](const char* name) { return CallFunc::create([=, this] { _sceneLayer->playAnim(name); }); };
    const char* start = _isDoubleMode ? "双倍_释放_开始" : "常态_释放_开始";
    const char* end = _isDoubleMode ? "双倍_释放_结束" : "常态_释放_结束";
    FiniteTimeAction* firing = Spawn::create(DelayTime::create(laserTime), ScaleTo::create(kGrowTime, 1));
    // Replaces the plain firing phase, growth included. With a `firstPause` of 0.4 and a
    // `laserTime` of 2, the pause starts at 0.4 s, the second release at 0.9 s, and the end
    // timeline at 2.5 s.
    if (_isDoubleMode) {
        firing = Sequence::create(DelayTime::create(firstPause), play("双倍_释放_停顿"), DelayTime::create(kGroupPause),
                                  play(start), DelayTime::create(laserTime - firstPause));
    }
    auto* endSound = CallFunc::create([] { Sound::shared()->playEffect("Sound_Item_Fan"); });

    _sceneLayer->playAnim(start);
    // Has to come before `runAction`, or it would stop the new sequence as well.
    stopAllActions();
    runAction(Sequence::create(firing, play(end), endSound, DelayTime::create(_sceneLayer->getAnimTime(end)),
                               RemoveSelf::create()));
}

void ShootBubble_SuperRainbow::_strike(int grid, int color, const Beam& beam, float laserTime) {
    // Not checked for null: the cell must come from a search of the board as it is now.
    const BsBubbleObj* bubble = _board->findBubble(grid);
    _sendLaser(color, grid, beam);
    _markTarget(grid, "道具_充能彩虹_选中特效", "循环", beam, laserTime);
    _explode(bubble->getID(), laserTime);
    if (bubble->isExistsElementByTid(kQuietKind)) return;
    // The neighbours hear of the burst at the common `laserTime`, not when their own beam arrives,
    // so all reactions start together.
    for (const int id : BsGrid::getAroundBubblesSpecific(_board, BsGrid::indexToGrid(grid), 1))
        _board->pushEvent(
            {id, _board->getTime() + laserTime, BSE_NeighborMatchColor_Data{color, bubble->getColor(), -1}});
}

ShootBubble_SuperRainbow::Groups ShootBubble_SuperRainbow::_search(int reached) const {
    if (reached <= 0) return {};
    // Here the bubble must have every colour of the one aimed at: for 1|2 that takes in 1|2 and
    // 1|2|4, but not 1 alone.
    if (!_isDoubleMode) {
        return {{BsColorUtils::getFirstColor(reached),
                 _gridsWithColor([reached](int color) { return (color & reached) == reached; })}};
    }
    return SuperPropsModule::getInstance()->getSuperRainbowMode() != 0 ? _searchGrids1(reached) : _searchGrids(reached);
}

// Takes any bubble that shares a colour with the one aimed at. `taken` spans the groups, so a
// bubble of two of the colours goes to the more frequent one and is not hit again for the other.
ShootBubble_SuperRainbow::Groups ShootBubble_SuperRainbow::_searchGrids(int reached) const {
    Groups groups;
    std::set<int> taken;
    for (const int color : _byFrequency(reached))
        groups.push_back({color, _takeBubbles(_gridsWithColor(sharing(color)), taken)});
    // Reached with a single colour aimed at. The second colour is then sought among the cells that
    // have nothing in common with it.
    if (groups.size() < 2) _addCommonestColor(_gridsWithColor(std::not_fn(sharing(reached))), groups);
    return groups;
}

// Stricter about mixes than `_searchGrids`: with two colours aimed at, say 1|2 with 1 the more
// frequent, the cells of exactly 1 or 1|2 form the first group and those of exactly 2 the second.
// A bubble of 1|4 is in neither.
ShootBubble_SuperRainbow::Groups ShootBubble_SuperRainbow::_searchGrids1(int reached) const {
    std::set<int> taken;
    const std::vector<int> colors = _byFrequency(reached);
    if (colors.size() == 1) {
        Groups groups{{reached, _takeBubbles(_gridsWithColor(sharing(reached)), taken)}};
        _addCommonestColor(
            _gridsWithColor([&](int color) { return color != reached && BsColorUtils::getColorCount(color) == 1; }),
            groups);
        return groups;
    }
    const auto first = _gridsWithColor([&](int color) { return color == colors[0] || color == reached; });
    return {{colors[0], _takeBubbles(first, taken)},
            {colors[1], _gridsWithColor([&](int color) { return color == colors[1]; })}};
}

std::vector<int> ShootBubble_SuperRainbow::_byFrequency(int colors) const {
    const auto bits = BsColorUtils::getColors(colors);
    std::vector<int> sorted(bits.begin(), bits.end());
    // Stable, so colours on equally many cells keep the order in which `getColors` gives them.
    std::ranges::stable_sort(sorted, std::greater(), [this](int bit) { return _gridsWithColor(sharing(bit)).size(); });
    return sorted;
}

std::vector<int> ShootBubble_SuperRainbow::_takeBubbles(std::vector<int> grids, std::set<int>& taken) const {
    std::erase_if(grids, [&](int grid) { return !taken.insert(_board->findBubble(grid)->getID()).second; });
    return grids;
}

// Counts bubbles by id, not cells, so a bubble over several cells counts once for a colour, while
// a mixed one counts for each of its colours. On a tie the lowest colour wins, being first in the
// map.
void ShootBubble_SuperRainbow::_addCommonestColor(const std::vector<int>& grids, Groups& groups) const {
    std::map<int, std::set<int>> bubblesByColor;
    for (const int grid : grids) {
        for (const int color : BsColorUtils::getColors(_colorAt(grid)))
            bubblesByColor[color].insert(_board->findBubble(grid)->getID());
    }
    const auto most =
        std::ranges::max_element(bubblesByColor, {}, [](const auto& entry) { return entry.second.size(); });
    // No cells to choose from: the groups stay as they are.
    if (most == bubblesByColor.end()) return;
    groups.push_back({most->first, {}});
    // One cell stands for the whole bubble. This runs during aiming too, not just for the shot.
    for (const int id : most->second) groups.back().grids.push_back(_board->getBubble(id)->randomBubbleGrid());
}
