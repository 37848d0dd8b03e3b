#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace base {

/// A map from names to small values, for tables of many thousands of names that are looked up on every frame. A look-up
/// touches three places: an 8-byte slot, the entry, and the name's bytes, all kept in flat arrays, so that ten thousand
/// names stay in the processor's cache where a node-based map would not.
///
/// The order of the entries is no order: erasing one moves the last entry into its place. A pointer to a value lasts
/// until the table next changes.
template <typename T>
class NameTable {
public:
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    T* find(std::string_view name) {
        const size_t slot = _findSlot(name);
        return slot == kNone ? nullptr : &_entries[_indexIn(_slots[slot])].value;
    }
    const T* find(std::string_view name) const { return const_cast<NameTable*>(this)->find(name); }
    bool contains(std::string_view name) const { return _findSlot(name) != kNone; }

    /// The value of that name, entered as `T{}` when it is new.
    T& operator[](std::string_view name) {
        if (T* value = find(name)) return *value;
        return _add(name, T{});
    }
    /// Enters the value under that name, in place of any other.
    T& assign(std::string_view name, T value) {
        if (T* known = find(name)) return *known = std::move(value);
        return _add(name, std::move(value));
    }

    /// False when there was no such name.
    bool erase(std::string_view name) {
        const size_t slot = _findSlot(name);
        if (slot == kNone) return false;
        _eraseAt(slot);
        return true;
    }
    /// Empties the table, keeping its memory for what comes next.
    void clear() {
        std::fill(_slots.begin(), _slots.end(), 0);
        _entries.clear();
        _names.clear();
        _unusedNameBytes = 0;
    }

    /// Calls `visit(name, value)` for each entry.
    template <typename Visit>
    void forEach(Visit&& visit) const {
        for (size_t index = 0; index < _entries.size(); ++index) visit(_nameOf(index), _entries[index].value);
    }

private:
    /// A slot holds the low 32 bits of its name's hash above the entry's index + 1; 0 is an empty slot. The hash bits
    /// both rule out most other names and give the slot that the name would take in an empty table.
    using Slot = uint64_t;
    static constexpr size_t kNone = SIZE_MAX;
    static constexpr size_t kFirstSlots = 16;
    /// At most half the slots are taken. Then a name is nearly always in its first slot or the next, and the processor
    /// guesses the end of the search right, which lets the memory reads of consecutive look-ups overlap: with 3 in 4
    /// taken, a look-up in ten thousand names took a third longer.
    static constexpr size_t kLoadNumerator = 1, kLoadDenominator = 2;

    struct Entry {
        uint32_t nameStart;
        uint32_t nameLength;
        T value;
    };

    static uint32_t _hashOf(std::string_view name) {
        return static_cast<uint32_t>(std::hash<std::string_view>{}(name));
    }
    static uint32_t _hashIn(Slot slot) { return static_cast<uint32_t>(slot >> 32); }
    static size_t _indexIn(Slot slot) { return static_cast<uint32_t>(slot) - 1; }
    static Slot _slotFor(uint32_t hash, size_t index) { return Slot{hash} << 32 | (index + 1); }

    size_t _mask() const { return _slots.size() - 1; }
    std::string_view _nameOf(size_t index) const {
        return {_names.data() + _entries[index].nameStart, _entries[index].nameLength};
    }

    size_t _findSlot(std::string_view name) const {
        if (_entries.empty()) return kNone;
        const uint32_t hash = _hashOf(name);
        for (size_t slot = hash & _mask();; slot = (slot + 1) & _mask()) {
            const Slot taken = _slots[slot];
            if (taken == 0) return kNone;
            if (_hashIn(taken) == hash && _nameOf(_indexIn(taken)) == name) return slot;
        }
    }
    /// The slot that holds the entry of that index.
    size_t _slotOf(size_t index) const {
        for (size_t slot = _hashOf(_nameOf(index)) & _mask();; slot = (slot + 1) & _mask()) {
            if (_indexIn(_slots[slot]) == index) return slot;
        }
    }
    void _place(Slot entry) {
        size_t slot = _hashIn(entry) & _mask();
        while (_slots[slot] != 0) slot = (slot + 1) & _mask();
        _slots[slot] = entry;
    }

    T& _add(std::string_view name, T value) {
        if ((_entries.size() + 1) * kLoadDenominator > _slots.size() * kLoadNumerator) _grow();
        _entries.push_back(
            {static_cast<uint32_t>(_names.size()), static_cast<uint32_t>(name.size()), std::move(value)});
        _names += name;
        _place(_slotFor(_hashOf(name), _entries.size() - 1));
        return _entries.back().value;
    }
    void _grow() {
        std::vector<Slot> taken = std::move(_slots);
        _slots.assign(taken.empty() ? kFirstSlots : taken.size() * 2, 0);
        for (Slot entry : taken) {
            if (entry != 0) _place(entry);
        }
    }

    void _eraseAt(size_t slot) {
        const size_t index = _indexIn(_slots[slot]);
        _emptySlot(slot);
        _unusedNameBytes += _entries[index].nameLength;
        const size_t last = _entries.size() - 1;
        if (index != last) {
            _slots[_slotOf(last)] = _slotFor(_hashOf(_nameOf(last)), index);
            _entries[index] = std::move(_entries[last]);
        }
        _entries.pop_back();
        _dropUnusedNames();
    }
    /// Empties a slot and moves later slots of its run back, so that every name stays reachable from its first slot
    /// without marks for erased entries.
    void _emptySlot(size_t hole) {
        for (size_t slot = (hole + 1) & _mask(); _slots[slot] != 0; slot = (slot + 1) & _mask()) {
            const size_t first = _hashIn(_slots[slot]) & _mask();
            // It may move back when the hole lies between its first slot and where it is now.
            if (((slot - first) & _mask()) >= ((slot - hole) & _mask())) {
                _slots[hole] = _slots[slot];
                hole = slot;
            }
        }
        _slots[hole] = 0;
    }
    /// Erased names leave their bytes behind; once they are most of the buffer, the buffer is written anew.
    void _dropUnusedNames() {
        if (_unusedNameBytes * 2 < _names.size()) return;
        std::string names;
        names.reserve(_names.size() - _unusedNameBytes);
        for (Entry& entry : _entries) {
            const std::string_view name{_names.data() + entry.nameStart, entry.nameLength};
            entry.nameStart = static_cast<uint32_t>(names.size());
            names += name;
        }
        _names = std::move(names);
        _unusedNameBytes = 0;
    }

    std::vector<Slot> _slots;
    std::vector<Entry> _entries;
    /// The names of all entries, one after another, and those of erased ones until they are dropped.
    std::string _names;
    size_t _unusedNameBytes = 0;
};

}  // namespace base
