#pragma once

#include <vector>

#include "engine/core/Value.h"
#include "engine/scene/Node.h"

namespace sandove {

/// Outlets and callbacks, listed side by side, for a script that controls a scene to bind. Nothing in the scene runtime
/// acts on them.
struct ScriptBindings {
    engine::ValueVector outletNames;
    std::vector<engine::RefPtr<engine::Node>> outletNodes;
    engine::ValueVector callbackNames;
    std::vector<engine::RefPtr<engine::Node>> callbackNodes;
    engine::ValueVector callbackControlEvents;
};

}  // namespace sandove
