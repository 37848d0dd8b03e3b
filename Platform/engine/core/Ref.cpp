#include "engine/core/Ref.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

/// The count of an object being destroyed, so that a destructor may retain and release it harmlessly.
constexpr unsigned kDying = 1u << 30;

/// Never destroyed: at exit, what is still in it may depend on things that are gone.
std::vector<const Ref*>& pool() {
    thread_local auto* objects = new std::vector<const Ref*>;
    return *objects;
}

}  // namespace

Ref::~Ref() = default;

void Ref::release() const {
    if (--_referenceCount > 0) return;
    _referenceCount = kDying;
    _lifetime.reset();
    delete this;
}

void Ref::autorelease() const {
    pool().push_back(this);
}

std::weak_ptr<const void> Ref::lifetime() const {
    if (!_lifetime && _referenceCount < kDying) _lifetime = std::make_shared<char>();
    return _lifetime;
}

void drainAutoreleasePool() {
    auto& objects = pool();
    // Destructors may add to the pool, or drain it themselves.
    for (size_t i = 0; i < objects.size(); ++i) {
        if (const Ref* object = std::exchange(objects[i], nullptr)) object->release();
    }
    objects.clear();
}

}  // namespace engine
