#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

class btCollisionShape;
class btMotionState;
class btRigidBody;

/// The rigid bodies of a level, behind ids that are never reused. Bodies are created in points; everything else
/// (gravity, impulses, positions read back, contact distances) is in physics units.
class PhysicsWorld {
public:
    static constexpr float kPointsPerUnit = 60;

    struct RigidParams {
        float mass = 0;  ///< 0 makes a static body
        float restitution = 0;
        float friction = 0;
        float rollingFriction = 0;
        uint16_t group = 0;
        uint16_t mask = 0;  ///< the groups that it collides with
        bool reportContacts = false;
    };

    class RigidBodyInfo {
    public:
        RigidBodyInfo(const engine::Vec3& position, std::unique_ptr<btCollisionShape> shape, const RigidParams& params);
        ~RigidBodyInfo();

        /// Where to draw the body. `angle` gets its turn about the y axis, in degrees.
        engine::Vec3 getPositionForMoationState(float* angle = nullptr) const;
        engine::Vec3 getPositionForRigidbody() const;
        /// Also undoes any rotation.
        void setPosition(const engine::Vec3& position);
        bool isSleeping() const;
        void applyCentralImpulse(const engine::Vec3& impulse);
        /// Replaces the world's gravity for this body.
        void setGravity(const engine::Vec3& gravity);

    private:
        friend class PhysicsWorld;

        std::unique_ptr<btMotionState> _motionState;
        std::unique_ptr<btCollisionShape> _shape;
        std::unique_ptr<btRigidBody> _body;
        bool _reportContacts;
    };

    /// Called for each contact point of a reporting body. The distance is negative while the two overlap.
    using CollisionCallback = std::function<void(int reporter, int other, float distance)>;

    explicit PhysicsWorld(const engine::Vec3& gravity);
    ~PhysicsWorld();

    int rigidBoxCreate(const engine::Vec3& position, const engine::Vec3& size, const RigidParams& params);
    int rigidSphereCreate(const engine::Vec3& position, float radius, const RigidParams& params);
    void rigidRemove(int id);
    /// Null for an id without a body, such as 0.
    RigidBodyInfo* getRigidBody(int id) const;

    /// Takes one fixed step at most, so that a long frame slows the world down and does not cost more.
    void stepSimulation(float dt);
    void setCollisionCallback(CollisionCallback callback) { _onCollision = std::move(callback); }

private:
    struct Pipeline;

    int _rigidCreate(const engine::Vec3& position, std::unique_ptr<btCollisionShape> shape, const RigidParams& params);
    void _reportContacts();

    std::unique_ptr<Pipeline> _pipeline;
    /// By id.
    std::vector<std::unique_ptr<RigidBodyInfo>> _bodies;
    CollisionCallback _onCollision;
};
