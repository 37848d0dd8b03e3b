#pragma once

#include "bubble/elements/winged/BsElmFlyer.h"

/// The paper plane. Freed from its bubble, it waits for a quiet board, then blows up a random bubble and its
/// neighbours.
class BsElm00056 : public BsElmFlyer {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _invoke(BsEventReturn& answer);
    void _fly(float time, BsEventReturn& answer) const;
    void _generateSkillsEventList(float time, int grid, std::vector<BsEvent>& events) const;

    bool _invoked = false;
};
