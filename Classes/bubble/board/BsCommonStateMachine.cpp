/*
 * Events go to the current state, and its answer decides whether the machine moves to another one.
 * A change finds or makes the target, leaves the old state, enters the new one and then tells the
 * owner. States stay in _states once made, so what they hold lasts from one entry to the next.
 */
#include "bubble/board/BsCommonStateMachine.h"

#include <utility>

#include "base/Log.h"
#include "base/Strings.h"

namespace {

constexpr char kChangeCommand[] = "change_to_state";
constexpr char kNameParam[] = "name";
constexpr char kDataParam[] = "data_to_state";

}  // namespace

BsEventClearState::EventRet BsEventClearState::EventRet::changeTo(const std::string& state, BsValueMap data) {
    return {kChangeCommand, {{kNameParam, state}, {kDataParam, std::move(data)}}};
}

void BsCommonStateMachine::startup(const std::string& name, const BsValueMap& data) {
    // If the first state is unknown, _current stays null and a later startup can try again.
    if (!_current) _changeToState(name, data);
}

void BsCommonStateMachine::sendEvent(const std::string& event, const BsValue& data) {
    _logPrint(base::format("发送事件:%s, 到状态:%s", event.c_str(), _currentName.c_str()));
    if (!_current) return base::logWarning("the event '{}' was sent while no state was current", event);
    const BsEventClearState::EventRet answer = _current->onEvent(event, data);
    if (answer.command != kChangeCommand) return;
    // Both keys are required, so an answer built without changeTo must give them too.
    _changeToState(requiredValue(answer.params, kNameParam).asString(),
                   requiredValue(answer.params, kDataParam).asValueMap());
}

BsEventClearState* BsCommonStateMachine::getState(const std::string& name) const {
    const auto entry = _states.find(name);
    return entry == _states.end() ? nullptr : entry->second.get();
}

std::unique_ptr<BsEventClearState> BsCommonStateMachine::_createState(const std::string& name) {
    const auto creator = _creators.find(name);
    std::unique_ptr<BsEventClearState> state = creator == _creators.end() ? nullptr : creator->second();
    // Runs once per state object, before it is stored: getState does not find it yet.
    if (state) state->onStateInit(this);
    return state;
}

void BsCommonStateMachine::_changeToState(std::string name, const BsValueMap& data) {
    _logPrint(base::format("切换到状态:%s", name.c_str()));
    BsEventClearState* next = getState(name);
    // A failed creation leaves a null entry, which getState reports as absent, so the creator is
    // looked up again next time.
    if (!next) next = (_states[name] = _createState(name)).get();
    // Returning before the exit below keeps the current state running when the target is unknown.
    if (!next) return base::logError("there is no state '{}'", name);

    const std::string previousName = _currentName;
    // _current is null during the exit, so an event sent from onStateExit is logged and dropped.
    // Changing to the state already current still exits and enters it.
    if (BsEventClearState* previous = std::exchange(_current, nullptr)) previous->onStateExit();
    _current = next;
    _currentName = name;
    next->onStateEnter(data);
    // On the first change previousName is empty.
    if (_owner) _owner->onAfterStateChanged(previousName, name);
}

void BsCommonStateMachine::_logPrint(const std::string& text) const {
    if (_log) _log(text);
}
