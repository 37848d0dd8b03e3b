#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

/// An entry of a Menu, which does the touch handling for it.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    bool init() override;

    void setCallback(Callback callback) { _callback = std::move(callback); }
    /// Runs the callback, unless the item is disabled.
    void activate();

    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setSelected(bool selected);
    bool isSelected() const { return _selected; }

protected:
    virtual void onStateChanged() {}

private:
    Callback _callback;
    bool _enabled = true;
    bool _selected = false;
};

}  // namespace engine
