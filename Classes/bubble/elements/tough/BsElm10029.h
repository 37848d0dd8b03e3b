#pragma once

#include <set>

#include "bubble/elements/tough/BsElmTough.h"

/// The double lantern. It takes two groups bursting beside it, one wear each however many bubbles touch it; an
/// explosion, or a group of only hanging things, ends it at once.
class BsElm10029 : public BsElmTough {
public:
    static constexpr int kHitPoints = 2;

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _wear(const BsValue& data, BsEventReturn& answer);

    int _hitPoints = kHitPoints;
    std::set<int> _wornBy;  ///< the skills of the groups that have worn it
};
