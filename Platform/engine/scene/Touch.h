#pragma once

#include "engine/core/Math.h"

namespace engine {

/// One finger on the screen. View points are in design units from the top left; the plain getters give world points,
/// from the bottom left. All listeners share one object, so what one of them changes the later ones see.
class Touch {
public:
    /// Moves the touch to a view point. The first call also sets the start point and the previous one.
    void setTouchInfo(int id, float x, float y, float force = 0, float maxForce = 0);

    int getID() const { return _id; }

    Vec2 getLocationInView() const { return _point; }
    Vec2 getStartLocationInView() const { return _startPoint; }

    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }

private:
    int _id = 0;
    bool _started = false;
    Vec2 _startPoint{0};
    Vec2 _previousPoint{0};
    Vec2 _point{0};
    float _force = 0;
    float _maxForce = 0;
};

}  // namespace engine
