#pragma once

#include <functional>
#include <map>
#include <utility>

template <class Signature>
class BsCreatorTable;

/// Creators by id: what the factories of logic objects, views and actions have in common.
template <class Product, class... Args>
class BsCreatorTable<Product(Args...)> {
public:
    using Creator = std::function<Product(Args...)>;

    /// The first creator of an id stays until it is unregistered.
    void registerCreateFunc(int id, Creator creator) {
        if (creator) _creators.try_emplace(id, std::move(creator));
    }
    /// Empties any id, a high kind id such as 10033 as well: creators are kept by id rather than in a row as long as
    /// the ids stored, so no id lies past its end to be passed over, and a creator replaced by unregistering it first
    /// (as the element factory does) is replaced for every kind.
    void unregisterCreateFunc(int id) { _creators.erase(id); }
    bool existsCreateFunc(int id) const { return _creators.contains(id); }

protected:
    /// Null when the id has no creator.
    Product _create(int id, Args... args) const {
        const auto entry = _creators.find(id);
        return entry == _creators.end() ? nullptr : entry->second(args...);
    }

private:
    std::map<int, Creator> _creators;
};
