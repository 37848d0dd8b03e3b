#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "bubble/board/BsValue.h"

class BsCommonStateMachine;

/// A state of a BsCommonStateMachine. It is made when first entered and used again on every later entry.
class BsEventClearState {
public:
    /// What a state asks of the machine after an event. The default asks nothing.
    struct EventRet {
        std::string command;
        BsValueMap params;

        static EventRet changeTo(const std::string& state, BsValueMap data = {});
    };

    virtual ~BsEventClearState() = default;

    virtual void onStateInit(BsCommonStateMachine* /*machine*/) {}
    virtual void onStateEnter(const BsValueMap& /*data*/) {}
    virtual void onStateExit() {}
    virtual EventRet onEvent(const std::string& /*event*/, const BsValue& /*data*/) { return {}; }
};

class BsCommonStateMachineInterface {
public:
    virtual ~BsCommonStateMachineInterface() = default;

    virtual void onAfterStateChanged(const std::string& previousState, const std::string& newState) = 0;
};

/// Named states driven by named events. An event without a current state, and a change to an unknown state, are logged
/// and ignored.
class BsCommonStateMachine {
public:
    using StateCreator = std::function<std::unique_ptr<BsEventClearState>()>;
    using LogFunction = std::function<void(const std::string&)>;

    /// Both may be null.
    BsCommonStateMachine(BsCommonStateMachineInterface* owner, LogFunction log) : _owner(owner), _log(std::move(log)) {}

    void registeStateCreator(const std::string& name, StateCreator creator) { _creators[name] = std::move(creator); }
    /// Enters the first state; does nothing once there is one.
    void startup(const std::string& name, const BsValueMap& data);
    void sendEvent(const std::string& event, const BsValue& data);

    /// Null until the state has been entered.
    BsEventClearState* getState(const std::string& name) const;
    const std::string& getStateNow() const { return _currentName; }

private:
    std::unique_ptr<BsEventClearState> _createState(const std::string& name);
    void _changeToState(std::string name, const BsValueMap& data);
    void _logPrint(const std::string& text) const;

    BsCommonStateMachineInterface* _owner;
    LogFunction _log;
    std::map<std::string, StateCreator> _creators;
    std::map<std::string, std::unique_ptr<BsEventClearState>> _states;
    BsEventClearState* _current = nullptr;
    std::string _currentName;
};
