#pragma once

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

/// A map kept as one vector sorted by key, for the small maps that the board reads on every pass (an element's
/// attributes): a lookup touches one block of memory instead of a chain of tree nodes. It iterates in key order, as
/// std::map does. Unlike std::map, an insertion moves the entries, so it invalidates iterators and references.
template <class Key, class Value, class Compare = std::less<>>
class BsFlatMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    BsFlatMap() = default;
    /// Of equal keys the first counts, as in std::map.
    BsFlatMap(std::initializer_list<value_type> entries) {
        for (const value_type& entry : entries) try_emplace(entry.first, entry.second);
    }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }

    template <class K>
    iterator find(const K& key) {
        const auto entry = _lowerBound(_entries, key);
        return entry != _entries.end() && !Compare{}(key, entry->first) ? entry : _entries.end();
    }
    template <class K>
    const_iterator find(const K& key) const {
        const auto entry = _lowerBound(_entries, key);
        return entry != _entries.end() && !Compare{}(key, entry->first) ? entry : _entries.end();
    }
    template <class K>
    bool contains(const K& key) const {
        return find(key) != end();
    }
    /// Throws std::out_of_range for a missing key.
    template <class K>
    const Value& at(const K& key) const {
        const auto entry = find(key);
        if (entry == end()) throw std::out_of_range("BsFlatMap::at");
        return entry->second;
    }
    template <class K>
    Value& at(const K& key) {
        return const_cast<Value&>(std::as_const(*this).at(key));
    }

    /// Leaves an existing entry alone.
    template <class K, class... Args>
    std::pair<iterator, bool> try_emplace(K&& key, Args&&... args) {
        const auto entry = _lowerBound(_entries, key);
        if (entry != _entries.end() && !Compare{}(key, entry->first)) return {entry, false};
        return {_entries.emplace(entry, std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                                 std::forward_as_tuple(std::forward<Args>(args)...)),
                true};
    }
    std::pair<iterator, bool> insert(value_type entry) {
        return try_emplace(std::move(entry.first), std::move(entry.second));
    }
    template <class K>
    Value& operator[](K&& key) {
        return try_emplace(std::forward<K>(key)).first->second;
    }
    template <class K>
    size_t erase(const K& key) {
        const auto entry = find(key);
        if (entry == end()) return 0;
        _entries.erase(entry);
        return 1;
    }

    bool operator==(const BsFlatMap&) const = default;

private:
    template <class Entries, class K>
    static auto _lowerBound(Entries& entries, const K& key) {
        return std::lower_bound(entries.begin(), entries.end(), key, [](const value_type& entry, const K& wanted) {
            return Compare{}(entry.first, wanted);
        });
    }

    std::vector<value_type> _entries;
};
