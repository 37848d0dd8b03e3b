/*
 * Wraps a Bullet world so that the level handles bodies by number. Creation converts points to
 * physics units, stores the body under the next id and adds it to the world. Each frame the level
 * steps the world; if a callback is set, the contacts of the reporting bodies are then collected
 * and passed on.
 */
#include "bubble/level/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

using engine::Vec3;

namespace {

constexpr float kFixedStep = 1.0f / 60;
constexpr float kLongestFrame = 1.0f / 30;

btVector3 toBullet(const Vec3& v) {
    return {v.x, v.y, v.z};
}

Vec3 originOf(const btTransform& transform) {
    const btVector3& origin = transform.getOrigin();
    return {origin.x(), origin.y(), origin.z()};
}

btTransform uprightAt(const Vec3& position) {
    return btTransform(btQuaternion::getIdentity(), toBullet(position));
}

struct Contact {
    int reporter;
    int other;
    float distance;
};

/// Lists the contact points of one body.
class ContactCollector final : public btCollisionWorld::ContactResultCallback {
public:
    ContactCollector(int id, std::vector<Contact>& contacts) : _id(id), _contacts(contacts) {}

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Either may be the tested body, depending on the pair of shapes.
        const int first = a->getCollisionObject()->getUserIndex();
        // Keeps whichever of the pair isn't the tested body: for body 5, both the pair (3, 5) and
        // the pair (5, 3) give 3.
        _contacts.push_back({_id, first == _id ? b->getCollisionObject()->getUserIndex() : first, point.getDistance()});
        return 0;
    }

private:
    int _id;
    std::vector<Contact>& _contacts;
};

}  // namespace

// The order of the members matters: the world points to the other parts, so it is built last and
// destroyed first.
struct PhysicsWorld::Pipeline {
    btDefaultCollisionConfiguration configuration;
    btDbvtBroadphase broadphase;
    btCollisionDispatcher dispatcher{&configuration};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

PhysicsWorld::RigidBodyInfo::RigidBodyInfo(const Vec3& position, std::unique_ptr<btCollisionShape> shape,
                                           const RigidParams& params)
    : _motionState(std::make_unique<btDefaultMotionState>(uprightAt(position))),
      _shape(std::move(shape)),
      _reportContacts(params.reportContacts) {
    btVector3 inertia(0, 0, 0);
    // A static body keeps zero inertia, as Bullet expects for mass 0.
    if (params.mass > 0) _shape->calculateLocalInertia(params.mass, inertia);
    _body = std::make_unique<btRigidBody>(params.mass, _motionState.get(), _shape.get(), inertia);
    _body->setFriction(params.friction);
    _body->setRestitution(params.restitution);
    _body->setRollingFriction(params.rollingFriction);
}

// Defined here because the header only declares the Bullet types, and `unique_ptr` needs them
// complete to delete them.
PhysicsWorld::RigidBodyInfo::~RigidBodyInfo() = default;

Vec3 PhysicsWorld::RigidBodyInfo::getPositionForMoationState(float* angle) const {
    btTransform transform;
    _motionState->getWorldTransform(transform);
    if (angle) {
        // The arcsine covers -90 to 90 degrees only, so a turn of 120 degrees about y reads as 60.
        const btQuaternion q = transform.getRotation();
        // Rounding can take the sine just past 1.
        *angle = glm::degrees(std::asin(std::clamp(2 * (q.w() * q.y() - q.z() * q.x()), -1.0f, 1.0f)));
    }
    return originOf(transform);
}

// Gives the place at the last fixed step, whereas the motion state is interpolated between steps
// for smooth drawing.
Vec3 PhysicsWorld::RigidBodyInfo::getPositionForRigidbody() const {
    return originOf(_body->getWorldTransform());
}

void PhysicsWorld::RigidBodyInfo::setPosition(const Vec3& position) {
    // Leaves the velocity as it is. The motion state isn't touched either, so the drawn place lags
    // at least until the next step.
    _body->setWorldTransform(uprightAt(position));
}

bool PhysicsWorld::RigidBodyInfo::isSleeping() const {
    return _body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::RigidBodyInfo::applyCentralImpulse(const Vec3& impulse) {
    // Bullet doesn't wake a sleeping body for an impulse.
    _body->applyCentralImpulse(toBullet(impulse));
}

void PhysicsWorld::RigidBodyInfo::setGravity(const Vec3& gravity) {
    _body->setGravity(toBullet(gravity));
}

// Slot 0 stays empty, so ids start at 1 and 0 can stand for no body.
PhysicsWorld::PhysicsWorld(const Vec3& gravity) : _pipeline(std::make_unique<Pipeline>()), _bodies(1) {
    _pipeline->world.setGravity(toBullet(gravity));
}

PhysicsWorld::~PhysicsWorld() {
    // The world holds bare pointers to the bodies, and `_bodies` is destroyed before `_pipeline`,
    // so they must leave the world first.
    for (int id = 1; id < std::ssize(_bodies); ++id) rigidRemove(id);
}

int PhysicsWorld::rigidBoxCreate(const Vec3& position, const Vec3& size, const RigidParams& params) {
    // Bullet wants half extents: a side of 120 points becomes 1 unit.
    return _rigidCreate(position, std::make_unique<btBoxShape>(toBullet(size * 0.5f / kPointsPerUnit)), params);
}

int PhysicsWorld::rigidSphereCreate(const Vec3& position, float radius, const RigidParams& params) {
    return _rigidCreate(position, std::make_unique<btSphereShape>(radius / kPointsPerUnit), params);
}

int PhysicsWorld::_rigidCreate(const Vec3& position, std::unique_ptr<btCollisionShape> shape,
                               const RigidParams& params) {
    const int id = static_cast<int>(_bodies.size());
    _bodies.push_back(std::make_unique<RigidBodyInfo>(position / kPointsPerUnit, std::move(shape), params));
    btRigidBody* body = _bodies.back()->_body.get();
    // The way back from a Bullet object to its id, which `ContactCollector` relies on.
    body->setUserIndex(id);
    // Two bodies collide only if the mask of each includes the group of the other, so the default
    // of 0 for both meets nothing.
    _pipeline->world.addRigidBody(body, params.group, params.mask);
    return id;
}

void PhysicsWorld::rigidRemove(int id) {
    const RigidBodyInfo* info = getRigidBody(id);
    if (!info) return;
    _pipeline->world.removeRigidBody(info->_body.get());
    // Empties the slot but keeps it, so later ids don't shift.
    _bodies[id].reset();
}

PhysicsWorld::RigidBodyInfo* PhysicsWorld::getRigidBody(int id) const {
    return id > 0 && id < std::ssize(_bodies) ? _bodies[id].get() : nullptr;
}

void PhysicsWorld::stepSimulation(float dt) {
    // At 30 frames a second two steps are due and one is taken, so the world runs at half speed.
    // At 120, every other call takes a step.
    _pipeline->world.stepSimulation(std::clamp(dt, 0.0f, kLongestFrame), 1, kFixedStep);
    if (_onCollision) _reportContacts();
}

void PhysicsWorld::_reportContacts() {
    // Gathered first, so that the callback may add and remove bodies.
    std::vector<Contact> contacts;
    for (int id = 1; id < std::ssize(_bodies); ++id) {
        if (!_bodies[id] || !_bodies[id]->_reportContacts) continue;
        ContactCollector collector(id, contacts);
        _pipeline->world.contactTest(_bodies[id]->_body.get(), collector);
    }
    // Two touching bodies that both report are each named as reporter in turn. An earlier call may
    // have removed a body that a later contact names, so the callback must expect null from
    // `getRigidBody`.
    for (const Contact& contact : contacts) _onCollision(contact.reporter, contact.other, contact.distance);
}
