/*
 * Leads a level through its rounds: a shot, the turns of the kinds that act, the after-round
 * sequence, then the next shot or the end. Each state answers a named event with the state to
 * enter, or with an empty result to stay. States pace themselves by pushing Round events on the
 * board, and hand the scroll time on as entry data.
 */
#include "bubble/level/rounds/ClearStates.h"

#include "base/Strings.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsRecords.h"
#include "bubble_sdk/Utils/BsStrUtils.h"

using namespace ClearState;

namespace {

constexpr int kNobody = -1;

/// Makes the board report that it has settled, no sooner than after `delay`.
void pushRoundMarker(BsBoard& board, float delay) {
    board.pushEvent({kNobody, BsEventType::Round, board.getTime() + delay, BSE_Custom_Data().serialize()});
}

BsEventClearState::EventRet enter(const char* state, float scrollDuration = 0) {
    return BsEventClearState::EventRet::changeTo(state, {{kScrollDuration, scrollDuration}});
}

}  // namespace

BsEventClearState::EventRet ClearState_StageShoot::onEvent(const std::string& event, const BsValue& data) {
    if (event == kShotFired) _shotFired = true;
    // A settled report before any shot is ignored, so the player goes on aiming.
    if (event == kBoardSettled && _shotFired) return enter(kRound, data.at(kScrollDuration).asFloat());
    return {};
}

void ClearState_StageRound::onStateEnter(const BsValueMap& data) {
    _nextStep = 0;
    pushRoundMarker(*_board, requiredValue(data, kScrollDuration).asFloat());
}

BsEventClearState::EventRet ClearState_StageRound::onEvent(const std::string& event, const BsValue& data) {
    if (event != kBoardSettled) return {};
    // Checked ahead of the steps, so the movement of the last one has settled too before the state
    // is left.
    if (_nextStep >= _steps.size()) return enter(kAfterRound);

    const float scrollDuration = data.at(kScrollDuration).asFloat();
    while (_nextStep < _steps.size()) {
        // Steps that move nothing are run through in one go. If only the second of three moves
        // something, the first two run now and the third waits for the next report.
        if (_runStep(_steps[_nextStep++], scrollDuration) > 0) break;
    }
    // The state goes on only at a settled report, so one is asked for even when nothing moved.
    pushRoundMarker(*_board, 0);
    return {};
}

int ClearState_StageRound::_runStep(const std::string& step, float scrollDuration) {
    std::vector<std::string> tokens;
    BsStrUtils::parseTo(step, tokens, '|');
    int moved = 0;
    for (const std::string& token : tokens) {
        const bool custom = token.find('@') != std::string::npos;
        // Just the first character is dropped, so the "@" must lead its token.
        moved += custom ? _unit.processRoundCustom(token.substr(1), scrollDuration)
                        : _unit.processRound(base::toInt(token), scrollDuration);
    }
    return moved;
}

void ClearState_StageAfterRound::onStateEnter(const BsValueMap& data) {
    // The state is entered again each round. Flags left from the last one would end this one
    // early.
    _roundPassEnded = _suspendFinished = false;
    const float scrollDuration = requiredValue(data, kScrollDuration).asFloat();
    _enterCallback(scrollDuration);
    pushRoundMarker(*_board, scrollDuration);
}

BsEventClearState::EventRet ClearState_StageAfterRound::onEvent(const std::string& event, const BsValue& data) {
    if (event == kRoundPassed) {
        // A finished level leaves at once, without waiting for the board.
        if (data.at(kLevelFinished).asBool()) return enter(kLevelEnd);
        _roundPassEnded = true;
    }
    if (event == kBoardSettled) _suspendFinished = true;
    return _roundPassEnded && _suspendFinished ? enter(kShoot) : EventRet();
}
