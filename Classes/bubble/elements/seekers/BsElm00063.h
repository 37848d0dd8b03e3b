#pragma once

#include "bubble/board/BsElmBase.h"

/// The flying bat. Instead of bursting or falling it carries its bubble off to a random cell, clears the cells around,
/// fills them with copies of what it carried, and leaves.
class BsElm00063 : public BsElmBase {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    enum class State { Resting, Waiting, Landing };

    /// The bat takes off at one of the events when its bubble consists of exactly these kinds.
    struct _Condition {
        std::set<int> kinds;
        std::set<BsEventType> events;
    };

    static const std::vector<_Condition>& _conditions();
    bool _checkFly(BsEventType type) const;
    void _flyStart(BsEventReturn& answer);
    void _chooseLanding(float time, BsEventReturn& answer);
    void _flyTo(int cell, float time, BsEventReturn& answer) const;
    void _land(float time, BsEventReturn& answer);
    /// Appends the death of every bubble on a cell and its neighbours.
    void _clearAround(int cell, float time, std::vector<BsEvent>& events) const;
    /// Whether a copy set down on the cell would share it: with a bubble that stays, or one about to land there.
    bool _isClaimed(int cell, const std::vector<BsEvent>& dying) const;
    static bool _isLandingAgent(const BsBubbleObj& bubble);

    State _state = State::Resting;
};
