#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

/// The base of reference-counted objects. A new object has a count of one, which its factory hands to the autorelease
/// pool: unless something retains it, it goes at the end of the frame. Counts are not atomic, so an object belongs to
/// one thread at a time.
class Ref {
public:
    virtual ~Ref();

    void retain() const { ++_referenceCount; }
    void release() const;
    /// Gives one reference to the calling thread's pool.
    void autorelease() const;
    unsigned getReferenceCount() const { return _referenceCount; }

    /// Expires as soon as the object's destruction begins. WeakRef is built on it.
    std::weak_ptr<const void> lifetime() const;

protected:
    Ref() = default;
    /// A copy is a new object, with its own count and lifetime.
    Ref(const Ref&) {}
    Ref& operator=(const Ref&) { return *this; }

private:
    mutable unsigned _referenceCount = 1;
    mutable std::shared_ptr<const void> _lifetime;
};

/// Releases everything autoreleased on this thread so far. The director calls it after each frame.
void drainAutoreleasePool();

/// A pointer that retains its object.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : _object(object) {
        if (_object) _object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other._object) {}
    RefPtr(RefPtr&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(_object, other._object);
        return *this;
    }

    /// Takes over a reference that the caller holds, such as the one from `new`.
    static RefPtr adopt(T* object) {
        RefPtr pointer;
        pointer._object = object;
        return pointer;
    }

    void reset() {
        if (T* object = std::exchange(_object, nullptr)) object->release();
    }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    operator T*() const { return _object; }

private:
    T* _object = nullptr;
};

/// A handle that reads as null once its object is gone, for callbacks that may outlive it.
template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* object) : _object(object) {
        if (object) _lifetime = object->lifetime();
    }
    WeakRef(const RefPtr<T>& object) : WeakRef(object.get()) {}

    T* get() const { return _lifetime.expired() ? nullptr : _object; }
    RefPtr<T> lock() const { return get(); }
    void reset() { *this = nullptr; }

    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* _object = nullptr;
    std::weak_ptr<const void> _lifetime;
};

/// Hands a new object to the pool: `return autoreleased(new Thing(...));`
template <typename T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

/// A new object that only the returned pointer owns. It needs no pool, so it also serves on worker threads.
template <typename T, typename... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

/// The usual body of a `create` function: constructs, calls `init(args...)`, and gives the autoreleased object, or null
/// when `init` fails.
template <typename T, typename... Args>
T* create(Args&&... args) {
    T* object = autoreleased(new T());
    return object->init(std::forward<Args>(args)...) ? object : nullptr;
}

}  // namespace engine
