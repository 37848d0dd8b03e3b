#pragma once

#include <string>

namespace engine {
class Node;
}

namespace sandove {

class NotifyDevelopmentWaiter;
class TesmorVuzManager;

/// A request of a tree to have the game update the programmer variables of a sub-scene.
struct UpdateSubTesmorVarsNotifyData {
    TesmorVuzManager* manager = nullptr;
    /// None when no sub-scene is registered under the request's path.
    TesmorVuzManager* subManager = nullptr;
    std::string displayName;
};

/// How the trees of a scene reach game code. The game's tree-hosting layer implements it and installs itself in the
/// managers of its scene.
class NotifyDevelopmentDelegate {
public:
    /// With `wait` the tree stays on the step until the game calls `notifyDevelopmentEnd` on the waiter, which stays
    /// valid until the step is replaced or the tree is gone. `node` may be none.
    virtual void onNotifyDevelopment(TesmorVuzManager* manager, NotifyDevelopmentWaiter* waiter,
                                     const std::string& name, const std::string& param, bool wait,
                                     engine::Node* node) = 0;
    virtual void onNotifyUpdateSubTesmorVariables(const UpdateSubTesmorVarsNotifyData& /*data*/) {}

protected:
    ~NotifyDevelopmentDelegate() = default;
};

}  // namespace sandove
