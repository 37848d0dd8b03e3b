#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

/// An easing by a cubic Bézier timing curve from (0, 0) to (1, 1), as animation editors define it.
class EaseBezierByTime : public ActionEase {
public:
    using ActionEase::ActionEase;
    /// Null for no action. All four control values are 0 until they are set.
    static EaseBezierByTime* create(ActionInterval* inner);

    virtual void setBezierParamer(float p1x, float p1y, float p2x, float p2y);

    EaseBezierByTime* clone() const override;
    /// Carries the four control values in reverse order.
    EaseBezierByTime* reverse() const override;
    void update(float t) override;

private:
    float _p1x = 0, _p1y = 0, _p2x = 0, _p2y = 0;
};

}  // namespace engine
