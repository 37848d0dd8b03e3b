/*
 * Plays a bubble level through the driver, as a player would with a finger. Before each shot it
 * waits until the level takes one and the board has stopped scrolling. It then sweeps the aim
 * angles, asks the shooter where each would land, rates the cells by what they would clear, and
 * touches at the best angle. Game time passes only in the driver's steps, and a step can end the
 * level, so the waiting code fetches the level from the scene each time it looks.
 */
#include "drive/GameBot.h"

#include <set>
#include <stdexcept>

#include "bubble/app/BsGameMgr.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsUtils.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/shooter/MShooterUI.h"
#include "bubble/shooter/ShooterLayer.h"
#include "bubble_sdk/Utils/ui/BsUtils_Nodes.h"
#include "drive/Driver.h"
#include "drive/SceneButtons.h"

using engine::Vec2;

namespace drive {
namespace {

// Game time, not real time: about 3600 frames.
constexpr double kPatienceSeconds = 60;
constexpr double kPauseSeconds = 0.3;
// Counts refusals in a row; each shot fired sets the count back to zero.
constexpr int kMaxRefusals = 40;
constexpr float kAngleStep = 0.5f;
/// From the launcher: clear of the swap area, and on screen at every angle.
constexpr float kFingerDistance = 260;
constexpr char kTutorialButton[] = "action_btn";

/// A cell, and a run of angles that all land in it.
struct Target {
    Vec2 cell;
    float firstAngle;
    float lastAngle;
};

struct Shot {
    float angle = 0;
    // Lower than the worth of any real shot, so the first target is always taken. With no target
    // at all the angle stays 0, straight up.
    float worth = -std::numeric_limits<float>::infinity();
};

BsGameScene* scene() {
    return BsGameMgr::getInstance()->getGameScene();
}

Vec2 aimPoint(const BsGameLayer& level, float degrees) {
    return level.getShooterLayer()->getLauncherPosition() + BsMathUtils::rotation2dir(degrees) * kFingerDistance;
}

std::vector<Target> findTargets(const BsGameLayer& level, const ShootBubble& projectile) {
    std::vector<Target> targets;
    for (float angle = kAngleStep - ShooterLayer::kMaxAimAngle; angle < ShooterLayer::kMaxAimAngle;
         angle += kAngleStep) {
        const auto cell = level.getShooterLayer()->predictLanding(projectile, aimPoint(level, angle));
        if (!cell) continue;
        // A new run starts when the cell changes, or when an angle in between landed nowhere.
        // After hits at 10 and 10.5 and none at 11, a hit at 11.5 in the same cell opens a second
        // run; otherwise the middle of the run could be an angle that misses.
        if (targets.empty() || targets.back().cell != *cell || targets.back().lastAngle + kAngleStep < angle)
            targets.push_back({*cell, angle, angle});
        targets.back().lastAngle = angle;
    }
    return targets;
}

/// How many bubbles are gone or hang from nothing once `burst` is taken away.
int countCleared(const BsBoard& board, const std::vector<int>& burst) {
    // Marking the burst as seen keeps it from serving as an anchor or as a link for what hangs
    // below it.
    std::set<int> seen(burst.begin(), burst.end());
    std::vector<const BsBubbleObj*> held;
    int total = 0;
    for (const BsBubbleObj* bubble : board.getAttachedBubbles()) {
        ++total;
        const bool anchored = bubble->getGrid().y == 0 || bubble->getAttribute(BsAttr::kCanHang).asInt() > 0;
        if (anchored && seen.insert(bubble->getID()).second) held.push_back(bubble);
    }
    // The list grows while it is walked, spreading from the anchors to all that hold on to them.
    // An index stays valid when the vector moves its contents; an iterator would not.
    for (size_t i = 0; i < held.size(); ++i) {
        for (const int id : BsGrid::getAroundBubblesSpecific(&board, held[i]->getGrid(), 1)) {
            if (seen.insert(id).second) held.push_back(board.getBubble(id));
        }
    }
    // Of 10 bubbles, with 3 burst and 2 that hung only from those, 5 are held and 5 count as
    // cleared.
    return total - static_cast<int>(held.size());
}

/// Roughly in bubbles cleared. A shot that bursts nothing should make a pair, set something off, or be out of the way.
float worthOf(const BsBoard& board, const Vec2& cell, int color) {
    std::vector<int> chain;
    BsUtils::getChainBubbleList(&board, cell, color, chain);
    // With two or more in the chain the shot counts as a burst, and is worth all that goes with
    // it, fallen bubbles included.
    if (chain.size() >= 2) return static_cast<float>(countCleared(board, chain));

    const auto around = BsGrid::getAroundBubblesSpecific(&board, cell, 1);
    // Below the top row, a cell with no neighbours has nothing to hold on to.
    if (around.empty() && cell.y != 0) return -1;
    // The chain weighs most, and the rest only separates similar cells. One match in row 8, next
    // to that bubble and one of colour 0, gives 1 + 0.08 - 0.05 + 0.2 = 1.23.
    float worth = static_cast<float>(chain.size()) + 0.01f * cell.y;
    for (const int id : around) worth += board.getBubble(id)->getColor() <= 0 ? 0.2f : -0.05f;
    return worth;
}

Shot bestShot(const BsBoard& board, const std::vector<Target>& targets, int color) {
    Shot best;
    for (const Target& target : targets) {
        // Of equal shots, the one with most room for error.
        const float worth = worthOf(board, target.cell, color) + 0.001f * (target.lastAngle - target.firstAngle);
        // Aims at the middle of the run, furthest from both edges: a run from 10 to 14 degrees is
        // shot at 12, and its width adds only 0.004 to the worth.
        if (worth > best.worth) best = {(target.firstAngle + target.lastAngle) / 2, worth};
    }
    return best;
}

Vec2 toScreen(const BsGameLayer& level, const Vec2& point) {
    return level.getShooterLayer()->worldPosToScreenPos(
        BsUtils::convertToWorldSpace(level.getBoardLayer(), {point, 0}));
}

}  // namespace

Vec2 GameBot::touchPointFor(const BsGameLayer& level, float degrees) {
    return toScreen(level, aimPoint(level, degrees));
}

void GameBot::play(std::optional<int> shots) {
    if (!scene()->getGameLayer()) throw std::runtime_error("no level is running");
    // Without a number of shots the comparison always holds, and play goes on until no turn comes.
    // The turn is awaited before the count is looked at, so after the last shot asked for, the
    // round still plays out before this returns.
    for (int fired = 0, refusals = 0; _awaitTurn() && fired != shots;) {
        if (_shoot()) {
            ++fired;
            refusals = 0;
        } else if (++refusals > kMaxRefusals) {
            throw std::runtime_error("the level takes no shot");
        }
    }
}

bool GameBot::_awaitTurn() {
    const auto isOver = [] {
        const BsGameLayer* level = scene()->getGameLayer();
        return !level || level->getStatus() != BsGameLayer::kPlaying;
    };
    // NaN equals nothing, not even itself, so the first look never passes. Two looks in a row must
    // find the same scroll position.
    Vec2 lastScroll(NAN);
    const auto isReady = [&] {
        const BsGameLayer* level = scene()->getGameLayer();
        // Uses the level without a test for null, so isOver() has to be asked first, as the wait
        // below does.
        if (scene()->isInTransition() || !level->isWaitingForShot()) return false;
        const Vec2 scroll = level->getBoardLayer()->getTransformLayer()->getPosition();
        return std::exchange(lastScroll, scroll) == scroll;
    };
    if (!_driver.waitUntil([&] { return isOver() || isReady(); }, kPatienceSeconds))
        throw std::runtime_error("the round did not end");
    // The wait ends for either reason, so the two are told apart here. A level still being played
    // but out of moves also ends the play.
    return !isOver() && scene()->getGameLayer()->getShooterUI()->getStepCount() > 0;
}

bool GameBot::_shoot() {
    _driver.wait(kPauseSeconds);
    if (findSceneButtons(scene()).contains(kTutorialButton)) {
        _driver.runLine(std::string("press ") + kTutorialButton);
        // Closing the tutorial is no shot. The caller counts it as a refusal, waits for the turn
        // again and comes back.
        return false;
    }

    const BsGameLayer& level = *scene()->getGameLayer();
    const MShooterUI& queue = *level.getShooterUI();
    // An active prop is fired in place of the bubble at the front of the queue.
    const ShootBubble* front = queue.isPropActive() ? queue.propBubbleGet() : queue.commonBubbleTop();
    if (!front) return false;
    // Found once, for the bubble in front, and then rated for the colours of both slots.
    const auto targets = findTargets(level, *front);
    const auto shotWith = [&](int slot) {
        return bestShot(*level.getBoard(), targets, queue.commonBubbleGetColor(slot));
    };
    // Swaps only for a strictly better shot, and never while a prop is active, since that is what
    // would be fired.
    if (!queue.isPropActive() && queue.commonBubbleGet(1) && shotWith(1).worth > shotWith(0).worth) {
        _driver.tap(toScreen(level, queue.getPosition()));
        _driver.wait(kPauseSeconds);
    }

    // Rated again rather than kept from above, because after a swap slot 0 holds another colour.
    const Vec2 point = touchPointFor(level, shotWith(0).angle);
    _driver.touchDown(point);
    _driver.touchUp(point);
    // The touch fired if the level no longer waits for a shot; otherwise play() counts a refusal.
    return !level.isWaitingForShot();
}

}  // namespace drive
