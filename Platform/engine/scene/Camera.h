#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A viewpoint that looks along its own negative z axis. It needs no GL.
class Camera final : public Node {
public:
    static constexpr float kDefaultFieldOfView = 60;
    static constexpr float kDefaultNearPlane = 10;

    /// The running scene's camera; null when there is no scene.
    static Camera* getDefaultCamera();

    /// Places the camera above the window's centre, so that the plane z = 0 fills the window exactly.
    void initDefault();
    /// `fieldOfView` is vertical, in degrees. The camera stays where it is.
    void initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);

    Mat4 getViewMatrix() const { return getWorldToNodeTransform(); }
    Mat4 getViewProjectionMatrix() const { return _projection * getViewMatrix(); }

    /// Where a world point appears, in design units from the window's bottom left.
    Vec2 projectGL(const Vec3& point) const;
    /// The same for the centre of a node's content.
    Vec2 projectCenterOf(const Node& node) const;
    /// The line of sight through such a window point.
    Ray rayThrough(const Vec2& point) const;

private:
    Mat4 _projection{1};
};

}  // namespace engine
