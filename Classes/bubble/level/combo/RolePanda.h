#pragma once

#include <string>

#include "engine/scene/Node.h"

class QCoreLayer;

/// The mascot beside the launcher. A wish is ignored while it is busy with something that matters more.
class RolePanda : public engine::Node {
public:
    enum class PandaState { Initial, Idle, Happy, Tense, TenseEnding, LookUp, LookUpEnding, Show, Victory };

    static RolePanda* create() { return engine::create<RolePanda>(); }
    bool init() override;

    PandaState getState() const { return _pandaState; }

    /// Idles, and shows off after a while.
    void wishIdle();
    /// Shows off.
    void wish表演();
    /// Cheers in the way of that number, or in a random one for 0.
    void wish开心(int variant);
    /// Celebrates the win, for good.
    void wish胜利();
    /// Worries, until `wish紧张结束`.
    void wish紧张();
    void wish紧张结束();
    /// Looks up at the board, for a little while at least and until `wish抬头结束`.
    void wish抬头();
    void wish抬头结束();

private:
    bool _isCelebrating() const;
    void _enter(PandaState state, const std::string& timeline, float extraSeconds = 0);
    void _wish抬头结束();
    /// Returns the timeline's length.
    float _playAnim(const std::string& name);
    void _update(float dt);

    PandaState _pandaState = PandaState::Initial;
    QCoreLayer* _pandaScene = nullptr;
    float _stateTimeLeft = 3600000;
    bool _lookUpEndRequested = false;
};
