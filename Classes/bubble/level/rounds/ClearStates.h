#pragma once

#include "bubble/board/BsCommonStateMachine.h"
#include "bubble/board/rounds/BsElementRoundUnit.h"

/// The states of a round, and the events that lead from one to the next.
namespace ClearState {

inline constexpr char kShoot[] = "state_shoot";
inline constexpr char kRound[] = "state_round";
inline constexpr char kAfterRound[] = "state_after_round";
inline constexpr char kLevelEnd[] = "state_level_end";

inline constexpr char kShotFired[] = "bubble_shoot";
/// The board has nothing left to do. Carries `kScrollDuration`.
inline constexpr char kBoardSettled[] = "all_suspend_finished";
/// The after-round sequence is over. Carries `kLevelFinished`.
inline constexpr char kRoundPassed[] = "big_round_pass_end";

/// The seconds that the board still needs to scroll into place.
inline constexpr char kScrollDuration[] = "scr_move_duration";
inline constexpr char kLevelFinished[] = "is_level_finished";

}  // namespace ClearState

/// The player aims. The state ends when the board has settled after a shot.
class ClearState_StageShoot final : public BsEventClearState {
public:
    void onStateEnter(const BsValueMap&) override { _shotFired = false; }
    EventRet onEvent(const std::string& event, const BsValue& data) override;

private:
    bool _shotFired = false;
};

/// The kinds that act every round take their turns, with the board settling between them.
class ClearState_StageRound final : public BsEventClearState {
public:
    /// A step is kind ids and "@" names, joined by "|".
    ClearState_StageRound(BsBoard* board, std::vector<std::string> steps)
        : _board(board), _steps(std::move(steps)), _unit(board) {}

    void onStateEnter(const BsValueMap& data) override;
    EventRet onEvent(const std::string& event, const BsValue& data) override;

private:
    /// Returns how many elements it set in motion.
    int _runStep(const std::string& step, float scrollDuration);

    BsBoard* _board;
    std::vector<std::string> _steps;
    size_t _nextStep = 0;
    BsElementRoundUnit _unit;
};

/// Waits for the level's after-round sequence and for the board, in either order.
class ClearState_StageAfterRound final : public BsEventClearState {
public:
    /// The callback gets the scroll duration.
    ClearState_StageAfterRound(BsBoard* board, std::function<void(float)> enterCallback)
        : _board(board), _enterCallback(std::move(enterCallback)) {}

    void onStateEnter(const BsValueMap& data) override;
    EventRet onEvent(const std::string& event, const BsValue& data) override;

private:
    BsBoard* _board;
    std::function<void(float)> _enterCallback;
    bool _roundPassEnded = false;
    bool _suspendFinished = false;
};

/// The level is won or lost, and nothing leads on.
class ClearState_StageLevelEnd final : public BsEventClearState {};
