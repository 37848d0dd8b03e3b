// The after-round sequence: judges the round, makes the queue ready for the next, or leads to the level's end.

#include "bubble/HomeUI/results/MoreStepUI.h"
#include "bubble/HomeUI/video/MAddStepVideo.h"
#include "bubble/SkillsModule/SkillsBarUI.h"
#include "bubble/SkillsModule/SkillsBtnRainbow.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsKind.h"
#include "bubble/data/SuperPropsModule.h"
#include "bubble/level/BsGameChecker.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/LevelPlayData.h"
#include "bubble/level/combo/MComboLayer.h"
#include "bubble/level/combo/RolePanda.h"
#include "bubble/level/rounds/ClearStates.h"
#include "bubble/shooter/MShooterUI.h"
#include "bubble/shooter/ShootBubble.h"
#include "bubble/shooter/ShootColorGenerator.h"
#include "bubble/shooter/ShooterLayer.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"

using namespace engine;

namespace {

// Runs the steps between a settled round and the next shot, or the end of the level. Each step
// receives a continuation that starts the following one, so it can finish at once or hold the
// sequence during a delay, an animation or a popup. The steps share _status: the first sets it
// from the checker, an accepted offer of moves turns a loss back into kPlaying, and later steps
// skip their work by it. After the last step the state machine learns whether the level is
// finished.
constexpr int kRepairedSlots = 3;
/// With this many moves or fewer, the mascot worries.
constexpr int kTenseMoves = 9;
// At this spacing the 101st bubble falls 0.1 after the first, so the board empties almost at once.
constexpr float kVictoryDropInterval = 0.001f;

/// The colours worth shooting: those in the visible rows, rocks aside.
int colorsInPlay(const BsBoard& board) {
    // Colours are bits and one int holds a set of them: elements of colours 1 and 4 give 5.
    int colors = 0;
    for (const BsBubbleObj* bubble : board.getAttachedBubbles()) {
        if (!board.isWithinMaxVisibleRow(bubble->getGrid())) continue;
        for (const BsElementObj* element : bubble->getElements()) {
            if (element->getTid() != BsKind::kRock) colors |= element->getAttribute(BsAttr::kColor).asInt();
        }
    }
    return colors;
}

}  // namespace

// The pre-increment relies on kIdle lying one below the first index. A step has to call its
// continuation exactly once: a second call would run later steps twice, and a missing one would
// leave the index off kIdle, which blocks the next start.
void BsGameLayer::_processAfterRound() {
    // The verdict comes first because the other steps read it. The offer stands before the queue
    // steps, so that a level saved by it still gets its queue repaired.
    static constexpr Step kSteps[] = {
        &BsGameLayer::_checkStatus, &BsGameLayer::_countCombo,     &BsGameLayer::_closeBoosters,
        &BsGameLayer::_awaitScroll, &BsGameLayer::_offerMoreSteps, &BsGameLayer::_repairQueue,
        &BsGameLayer::_refillQueue, &BsGameLayer::_celebrate,      &BsGameLayer::_endLevel,
    };
    if (++_afterRoundStep < std::ssize(kSteps)) {
        const auto step = kSteps[_afterRoundStep];
        (this->*step)([this] { _processAfterRound(); });
        return;
    }
    // Back to idle before the event goes out, so that whatever the event sets off can start the
    // sequence again.
    _afterRoundStep = kIdle;
    _stateMachine->sendEvent(ClearState::kRoundPassed, BsValueMap{{ClearState::kLevelFinished, _status != kPlaying}});
}

void BsGameLayer::_checkStatus(const Next& next) {
    const auto verdict = _checker->check(_shooterUI->getStepCount());
    _status = verdict == BsGameChecker::kPlaying ? kPlaying : verdict == BsGameChecker::kWon ? kWon : kLost;
    next();
}

void BsGameLayer::_countCombo(const Next& next) {
    const int cleared = static_cast<int>(_roundClearWeight);
    // A round without a clear sets the count to 1, not 0: after 3, a clear gives 4, a miss gives 1
    // and the next clear 2.
    _playData->setComboCount(_roundClearWeight > 0 ? _playData->getComboCount() + 1 : 1);
    if (_comboLayer) {
        const auto combo = _comboLayer->comboLogic(cleared, _status == kWon, gridToScreen(_lastShotGrid));
        if (_rolePanda) _reactToRound(combo.atmosphere);
    }
    _colorGenerator->processAfterRound(cleared);
    // With a bar, the bar receives the continuation and decides when the sequence goes on.
    if (!_skillsBar) return next();
    const std::unordered_map<int, float> weights(_roundColorWeights.begin(), _roundColorWeights.end());
    _skillsBar->onComboEvent(_roundClearWeight, weights, next);
}

void BsGameLayer::_reactToRound(int atmosphere) {
    if (atmosphere == 2) {
        _rolePanda->wish开心(1);
    } else if (atmosphere == 1) {
        _rolePanda->wish开心(2);
    } else if (_shooterUI->getStepCount() > kTenseMoves) {
        // Reached with no atmosphere of 1 or 2: at 10 moves the tension ends, at 9 it begins,
        // unless the mascot is tense already.
        _rolePanda->wish紧张结束();
    } else if (_rolePanda->getState() != RolePanda::PandaState::Tense) {
        _rolePanda->wish紧张();
    }
}

void BsGameLayer::_closeBoosters(const Next& next) {
    _shooterLayer->setTouchEnable(false);
    if (_skillsBar) _skillsBar->setModeSkillsEnd();
    if (_shooterUI->isPropActive() && !_shooterUI->propBubbleGet()) _shooterUI->propBubbleClose();
    next();
}

void BsGameLayer::_awaitScroll(const Next& next) {
    // The exchange leaves 0 behind, so one scroll is waited for once.
    CoreFunc::delayNodeFunction(next, this, std::exchange(_pendingScrollDuration, 0));
}

void BsGameLayer::_offerMoreSteps(const Next& next) {
    if (_status != kLost) return next();
    auto* offer = MoreStepUI::create(this);
    // Without its scene the offer is left out, and the level is lost.
    if (!offer) return next();
    addToTop(offer);
    offer->show([this, offer, next](bool taken) {
        if (taken) _status = kPlaying;
        offer->close();
        next();
    });
}

void BsGameLayer::_repairQueue(const Next& next) {
    if (_status != kPlaying) return next();
    const int colors = colorsInPlay(*_board);
    for (int slot = 0; slot < kRepairedSlots; ++slot) {
        const int color = _shooterUI->commonBubbleGetColor(slot);
        // With visible colours 5, a slot of colour 2 is replaced (2 & 5 is 0) and one of colour 4
        // stays. A slot without a colour is left alone.
        if (color == 0 || (color & colors) != 0) continue;
        const int fresh = _colorGenerator->getShootingColor();
        _shooterUI->commonBubbleReplace(slot, ShootBubble::kNormal, {{"color", fresh}});
    }
    if (!_addStepVideo) {
        _addStepVideo = MAddStepVideo::create(this);
        addToTop(_addStepVideo);
    }
    _addStepVideo->logic(_shooterUI->getStepCount());
    next();
}

void BsGameLayer::_refillQueue(const Next& next) {
    _shooterUI->pushBubble({});
    // Read after the push, so the mirrors follow slot 0 as it stands in the refilled queue.
    _refreshMirror(_shooterUI->commonBubbleGetColor(0));
    SkillsBtnRainbow* rainbow = _skillsBar ? _skillsBar->getRainbowBtn() : nullptr;
    if (!rainbow || !SuperPropsModule::getInstance()->isRainbowUnlock(getLevel())) return next();
    // _onBubbleFired sets this flag at the shot and a "match_miss" clears it, so here it tells how
    // the shot went.
    if (!rainbow->isActive()) {
        rainbow->onEliminate(0);
        return next();
    }
    rainbow->onEliminate(1);
    _skillsBar->releaseRainbowSkills(next);
}

void BsGameLayer::_celebrate(const Next& next) {
    if (_status != kWon) return next();
    if (_rolePanda) {
        _rolePanda->getState() == RolePanda::PandaState::Happy ? _rolePanda->wishIdle() : _rolePanda->wish胜利();
    }
    // The generator holds the continuation, so the level's end waits for it, while dropping the
    // bubbles merely queues events.
    _dropFruits ? _generateAndDropAllFruits(next) : _generateAndDropAllGoldBubble(next);
    _dropAllBubbles(kVictoryDropInterval);
}

void BsGameLayer::_endLevel(const Next& next) {
    if (_status != kPlaying) {
        // The counters read the moves and the attached bubbles, so they come before the processing
        // that ends the level.
        _raiseEndCounters();
        _status == kWon ? _processGameSuccess() : _processGameFailed();
    }
    next();
}
