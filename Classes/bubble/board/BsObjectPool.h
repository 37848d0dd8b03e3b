#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Ref.h"

/// Keeps engine objects by name, so that short effects need not build their scene each time. The pool retains what it
/// made, also while it is lent; a borrower gets no reference of its own.
class BsObjectPool {
public:
    using Creator = std::function<engine::Ref*(const std::string& name)>;

    explicit BsObjectPool(Creator creator) : _creator(std::move(creator)) {}

    /// A disabled pool keeps what it has, but lends new objects and takes none back.
    void setEnable(bool enabled) { _enabled = enabled; }
    bool isEnable() const { return _enabled; }

    void preload(const std::string& name, int count);
    /// Null when the creator gives null.
    engine::Ref* borrowObject(const std::string& name);
    void returnObject(const engine::Ref* object);
    bool isObjectManaged(const engine::Ref* object) const;
    void forceSetAllObjectToFree();
    /// Lets go of the free and the lent objects.
    void release(const std::string& name) { _pools.erase(name); }
    void releaseAll() { _pools.clear(); }

private:
    struct Entry {
        engine::RefPtr<engine::Ref> object;
        bool lent = false;
    };

    Entry* _createFree(const std::string& name);

    bool _enabled = true;
    Creator _creator;
    std::map<std::string, std::map<const engine::Ref*, Entry>> _pools;
};
