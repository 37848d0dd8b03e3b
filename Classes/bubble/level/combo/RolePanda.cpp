/*
 * Runs the mascot as a state machine over one scene's timelines. Each accepted wish goes through
 * `_enter`, which plays a timeline, stores the state and sets a countdown; the scheduled `_update`
 * runs that countdown down and picks the follow-up. Left alone, it swings between idling and
 * showing off.
 */
#include "bubble/level/combo/RolePanda.h"

#include <cstdlib>

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

using enum RolePanda::PandaState;

namespace {

constexpr float kIdleSeconds = 10;
constexpr float kLookUpSeconds = 1.5f;

std::string anyOf(const std::string& prefix, int count) {
    return prefix + std::to_string(std::rand() % count + 1);
}

}  // namespace

bool RolePanda::init() {
    _pandaScene = QCoreLayer::Layer("关卡内_大熊猫");
    if (!_pandaScene) return false;
    addChild(_pandaScene);
    schedule("__pada_tick", [this](float dt) { _update(dt); });
    return true;
}

void RolePanda::wishIdle() {
    _enter(Idle, anyOf("待机", 4), kIdleSeconds);
}

void RolePanda::wish表演() {
    if (_pandaState != Victory) _enter(Show, anyOf("表演", 2));
}

// A variant below 1 picks 开心1 or 开心2 at random; a variant of 3 plays 开心3.
void RolePanda::wish开心(int variant) {
    if (_pandaState != Victory) _enter(Happy, variant >= 1 ? "开心" + std::to_string(variant) : anyOf("开心", 2));
}

void RolePanda::wish胜利() {
    _enter(Victory, "胜利");
}

void RolePanda::wish紧张() {
    if (!_isCelebrating()) _enter(Tense, "紧张_in");
}

void RolePanda::wish紧张结束() {
    if (_pandaState == Tense) _enter(TenseEnding, "紧张_out");
}

// A repeated wish adds 1.5 seconds without restarting the timeline.
void RolePanda::wish抬头() {
    if (_pandaState == LookUp) {
        _stateTimeLeft += kLookUpSeconds;
    } else if (!_isCelebrating()) {
        _lookUpEndRequested = false;
        _enter(LookUp, "抬头_in", kLookUpSeconds);
    }
}

// Only notes the request; `_update` plays the way out once the countdown has ended, so a short
// look is not cut off.
void RolePanda::wish抬头结束() {
    if (_pandaState == LookUp) _lookUpEndRequested = true;
}

void RolePanda::_wish抬头结束() {
    _enter(LookUpEnding, "抬头_out");
}

bool RolePanda::_isCelebrating() const {
    return _pandaState == Happy || _pandaState == Show || _pandaState == Victory;
}

// The countdown is the timeline's length plus the extra: a 2 second idle lasts 12 seconds.
void RolePanda::_enter(PandaState state, const std::string& timeline, float extraSeconds) {
    _stateTimeLeft = _playAnim(timeline) + extraSeconds;
    _pandaState = state;
}

float RolePanda::_playAnim(const std::string& name) {
    _pandaScene->playAnim(name);
    return _pandaScene->getAnimTime(name);
}

void RolePanda::_update(float dt) {
    _stateTimeLeft -= dt;
    if (_stateTimeLeft > 0) return;
    switch (_pandaState) {
        case Idle: return wish表演();
        case Happy:
        case TenseEnding:
        case LookUpEnding:
        case Show: return wishIdle();
        case LookUp:
            if (_lookUpEndRequested) _wish抬头结束();
            return;
        // These states have no follow-up of their own and stay until a wish replaces them.
        case Initial:
        case Tense:
        case Victory: return;
    }
}
