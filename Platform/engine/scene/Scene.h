#pragma once

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"

namespace engine {

/// The root of what the director shows. Its camera is not one of its children.
class Scene : public Node {
public:
    static Scene* create() { return engine::create<Scene>(); }
    Scene();

    Camera* getDefaultCamera() const { return _camera; }
    /// Gives the scene the window's size, and its camera the default view.
    void fitToWindow();

private:
    RefPtr<Camera> _camera = makeRef<Camera>();
};

}  // namespace engine
