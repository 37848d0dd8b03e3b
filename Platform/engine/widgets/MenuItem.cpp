#include "engine/widgets/MenuItem.h"

namespace engine {

bool MenuItem::init() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return Node::init();
}

void MenuItem::activate() {
    // A copy, since the callback may replace itself or destroy the item.
    if (const Callback callback = _callback; callback && _enabled) callback(this);
}

void MenuItem::setEnabled(bool enabled) {
    _enabled = enabled;
    onStateChanged();
}

void MenuItem::setSelected(bool selected) {
    _selected = selected;
    onStateChanged();
}

}  // namespace engine
