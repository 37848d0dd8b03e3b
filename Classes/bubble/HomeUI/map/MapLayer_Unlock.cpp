/*
 * Moves the map's current level, either at once or as a timed chain of actions. unlockToLevel
 * picks one of two styles; each stores the new level and visible limit first, then builds a list
 * of steps that _run plays and measures. The steps look their cells up again when they run,
 * because the table may have scrolled or recycled a cell since the list was built.
 */
#include "bubble/HomeUI/map/MapLayer.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"

using engine::CallFunc;
using engine::DelayTime;
using State = MapLayerCell::State;

namespace {

constexpr int kNoLimit = 99999;
constexpr int kBlockLevels = 20;
/// How far the map scrolls beyond the first hidden level.
constexpr float kCloudMargin = 300;

// Seconds.
constexpr float kLeadIn = 0.6f;
constexpr float kStarTime = 1.0f;
constexpr float kJumpTime = 0.35f;
constexpr float kRevealInterval = 0.1f;
constexpr float kAfterReveal = 0.3f;

}  // namespace

float MapLayer::unlockToLevel(int level, bool immediate) {
    return AbTestMgr::getInstance()->isNewMapStyle() ? _unlockToLevel_Animate(level, immediate)
                                                     : _unlockToLevel_Normal(level, immediate);
}

float MapLayer::_unlockToLevel_Normal(int level, bool immediate) {
    const int oldLevel = std::exchange(_unlockedLevel, level);
    // The exchange stands left of the || so that the limit is lifted on every call, whether or not
    // the level changed.
    if (std::exchange(_visibleLimit, kNoLimit) != kNoLimit || oldLevel != level) _table->reloadData();

    // When animated, the map and avatar start at the old level, and the steps below carry the
    // avatar on from there.
    const int shownLevel = immediate ? level : oldLevel;
    moveToLevel(shownLevel, false);
    _icon_SetToLevel(shownLevel, false, 0);
    if (oldLevel < level) _setLevelState(oldLevel, State::Passed);
    if (immediate) {
        _setLevelState(level, State::Current);
        return 0;
    }
    // A real advance takes 0.6 + 1.0 + 0.35 = 1.95 seconds; without one only the lead-in of 0.6 is
    // left.
    Steps steps{DelayTime::create(kLeadIn)};
    _addAdvance(steps, oldLevel, level);
    return _run(std::move(steps));
}

float MapLayer::_unlockToLevel_Animate(int level, bool immediate) {
    const int oldLevel = std::exchange(_unlockedLevel, level);
    // The last level of the block that holds the level: 19 gives 19, and 20 gives (1 + 1) * 20 - 1
    // = 39.
    const int oldLimit = std::exchange(_visibleLimit, (level / kBlockLevels + 1) * kBlockLevels - 1);
    const int firstHidden = _visibleLimit + 1;
    const auto fitHeight = [=, this] { _setContainerHeight(getLevelNodeHeight(firstHidden).first + kCloudMargin); };
    const auto placeClouds = [=, this] {
        _cloud_Appear();
        _cloud_SetToLevel(firstHidden);
    };

    if (immediate) {
        // The height comes before the move, which can only scroll as far as the map's ends. The
        // cells are refreshed after it, when those in sight are the ones around the level.
        fitHeight();
        placeClouds();
        moveToLevel(level, false);
        for (MapLayerCell* cell : _shownCells()) cell->refresh(cell->getLevelFrom(), level, _visibleLimit);
        _icon_SetToLevel(level, false, 0);
        return 0;
    }

    if (oldLevel < level) _setLevelState(oldLevel, State::Passed);
    Steps steps{DelayTime::create(kLeadIn)};
    // Only a level in another block parts the clouds: going from 19 to 20 lifts the limit from 19
    // to 39 and reveals levels 20 to 39.
    if (oldLimit != _visibleLimit) {
        steps.push_back(CallFunc::create([=, this] {
            if (_clouds) fitHeight();
            moveToLevel(level, true);
            _cloud_Disappear();
        }));
        if (_clouds) {
            // The length is read here, while the list is built, because _cloud_Disappear runs only
            // later, inside a step.
            steps.push_back(DelayTime::create(_clouds->getAnimTime("散开")));
            // The reveal plays as a sequence of its own. This chain waits just kAfterReveal for
            // it, so the avatar may jump while later nodes are still appearing.
            steps.push_back(CallFunc::create([=, this] { _showLevelNode(oldLimit + 1, oldLimit + kBlockLevels); }));
            steps.push_back(DelayTime::create(kAfterReveal));
        }
    }
    _addAdvance(steps, oldLevel, level);
    // Last, so that the clouds settle at the new edge after the avatar has landed.
    steps.push_back(CallFunc::create(placeClouds));
    return _run(std::move(steps));
}

void MapLayer::_addAdvance(Steps& steps, int from, int to) {
    if (from >= to) return;
    steps.push_back(CallFunc::create([=, this] {
        if (MapLayerCell* cell = getCellOfLevel(from)) cell->showStar(from, 0, 3);
    }));
    steps.push_back(DelayTime::create(kStarTime));
    steps.push_back(CallFunc::create([=, this] { _icon_SetToLevel(to, true, kJumpTime); }));
    steps.push_back(DelayTime::create(kJumpTime));
    steps.push_back(CallFunc::create([=, this] { _setLevelState(to, State::Current); }));
}

float MapLayer::_showLevelNode(int from, int to) {
    Steps steps;
    for (int level = from; level <= to; ++level) {
        // Levels out of sight get no step and cost no time: eight in sight take 0.8 seconds.
        if (!getCellOfLevel(level)) continue;
        steps.push_back(CallFunc::create([=, this] {
            if (MapLayerCell* cell = getCellOfLevel(level)) cell->showLevelNode(level);
        }));
        steps.push_back(DelayTime::create(kRevealInterval));
    }
    return _run(std::move(steps));
}

float MapLayer::_run(Steps steps) {
    // The steps run on a node of their own that removes itself at the end, so several chains can
    // play side by side. This step also keeps the sequence from being empty.
    steps.push_back(engine::RemoveSelf::create());
    auto* sequence = engine::Sequence::create(steps);
    Node* runner = Node::create();
    addChild(runner);
    runner->runAction(sequence);
    return sequence->getDuration();
}

void MapLayer::_setLevelState(int level, State state) {
    if (MapLayerCell* cell = getCellOfLevel(level)) cell->setStatus(level, state);
}

void MapLayer::_icon_SetToLevel(int level, bool jump, float duration) {
    constexpr float kJumpHeight = 60;
    const MapLayerCell* cell = getCellOfLevel(level);
    // With the level's cell out of sight there is no place to read, and the avatar stays where it
    // is.
    if (!cell) return;
    const engine::Vec2 place = _avatar->getParent()->convertToNodeSpace(cell->getLevelNodeWorldPos(level));
    if (jump) {
        _avatar->runAction(engine::JumpTo::create(duration, place, kJumpHeight, 1));
    } else {
        _avatar->setPosition(place);
    }
}

void MapLayer::_cloud_SetToLevel(int level) {
    if (_clouds) _clouds->setPosition(0, getLevelNodeHeight(level).first);
}

void MapLayer::_cloud_Appear() {
    if (_clouds) _clouds->playAnim("常态");
}

float MapLayer::_cloud_Disappear() {
    if (!_clouds) return 0;
    _clouds->playAnim("散开");
    return _clouds->getAnimTime("散开");
}
