/*
 * Lends objects by name: borrowObject takes the first free entry or has the creator make one, and
 * returnObject marks it free again. Entries stay in their pool while lent.
 */
#include "bubble/board/BsObjectPool.h"

#include <algorithm>

BsObjectPool::Entry* BsObjectPool::_createFree(const std::string& name) {
    engine::Ref* object = _creator(name);
    // A std::map keeps the address of an entry valid when others are added, so the caller may hold
    // this pointer.
    return object ? &(_pools[name][object] = {object}) : nullptr;
}

void BsObjectPool::preload(const std::string& name, int count) {
    if (!_enabled || name.empty()) return;
    while (count-- > 0 && _createFree(name)) {
    }
}

engine::Ref* BsObjectPool::borrowObject(const std::string& name) {
    if (!_enabled) return _creator(name);
    auto& pool = _pools[name];
    const auto free = std::ranges::find_if(pool, [](const auto& item) { return !item.second.lent; });
    Entry* entry = free != pool.end() ? &free->second : _createFree(name);
    if (!entry) return nullptr;
    entry->lent = true;
    return entry->object;
}

void BsObjectPool::returnObject(const engine::Ref* object) {
    if (!_enabled) return;
    for (auto& [name, pool] : _pools) {
        if (const auto item = pool.find(object); item != pool.end()) item->second.lent = false;
    }
}

bool BsObjectPool::isObjectManaged(const engine::Ref* object) const {
    return std::ranges::any_of(_pools, [&](const auto& pool) { return pool.second.contains(object); });
}

// Borrowers must be done by then, since a later borrow can hand out what they still hold.
void BsObjectPool::forceSetAllObjectToFree() {
    for (auto& [name, pool] : _pools) {
        for (auto& [object, entry] : pool) entry.lent = false;
    }
}
