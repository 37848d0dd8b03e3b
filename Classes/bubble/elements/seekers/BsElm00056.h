#pragma once

#include "bubble/board/BsElmBase.h"

/// The paper plane. Freed from its bubble, it waits for a quiet board, then blows up a random bubble and its
/// neighbours.
class BsElm00056 : public BsElmBase {
public:
    static constexpr int kFlightAction = 7;

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _invoke(BsEventReturn& answer);
    void _fly(float time, BsEventReturn& answer) const;
    const BsBubbleObj* _chooseTarget() const;
    /// A cell's centre beyond one of the walls.
    engine::Vec2 _chooseExit(const engine::Vec2& start) const;
    void _generateSkillsEventList(float time, int grid, std::vector<BsEvent>& events) const;

    bool _invoked = false;
};
