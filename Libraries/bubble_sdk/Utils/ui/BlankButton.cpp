#include "bubble_sdk/Utils/ui/BlankButton.h"

bool BlankButton::init() {
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return _onBgTouchBegan(); };
    addInputListener(_listener);
    return true;
}

bool BlankButton::_onBgTouchBegan() {
    // A copy, as the predicate may replace itself.
    const Predicate predicate = _predicate;
    return predicate && predicate(this);
}
