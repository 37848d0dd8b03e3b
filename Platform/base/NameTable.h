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
/// of a short name touches two places, a 4-byte slot and the entry that holds both the value and the name; a longer
/// name's bytes lie apart in one shared buffer. All of it sits in flat arrays, so that ten thousand names stay in the
/// processor's cache where a node-based map would not.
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
        for (const Entry& entry : _entries) visit(_nameOf(entry), entry.value);
    }

private:
    /// A slot holds the entry's index + 1 in the bits below the table's size, and above them the name's hash bits that
    /// the slot's place does not already give; 0 is an empty slot. The hash bits rule out most other names without a
    /// look at the entry. An entry's first slot is found again from its name.
    using Slot = uint32_t;
    static constexpr size_t kNone = SIZE_MAX;
    static constexpr size_t kFirstSlots = 16;
    /// At most half the slots are taken. Then a name is nearly always in its first slot or the next, and the processor
    /// guesses the end of the search right, which lets the memory reads of consecutive look-ups overlap: with 3 in 4
    /// taken, a look-up in ten thousand names took a third longer.
    static constexpr size_t kLoadNumerator = 1, kLoadDenominator = 2;

    /// The bytes for a name inside its entry: at least a dozen, and as many more as fill the entry to a multiple of 16
    /// bytes, so that entries pack evenly into the processor's cache lines.
    static constexpr size_t kLeastInlineName = 12, kEntryGranule = 16;
    static constexpr size_t kEntryHead = sizeof(T) + sizeof(uint32_t);
    static constexpr size_t kInlineName =
        (kEntryHead + kLeastInlineName + kEntryGranule - 1) / kEntryGranule * kEntryGranule - kEntryHead;

    struct Entry {
        T value;
        uint32_t nameLength;
        /// The name itself when it fits, else where it starts in `_names`.
        union {
            char bytes[kInlineName];
            uint32_t start;
        } name;
    };

    static uint32_t _hashOf(std::string_view name) {
        return static_cast<uint32_t>(std::hash<std::string_view>{}(name));
    }
    static bool _isInline(size_t length) { return length <= kInlineName; }

    Slot _mask() const { return static_cast<Slot>(_slots.size() - 1); }
    size_t _indexIn(Slot slot) const { return (slot & _mask()) - 1; }
    Slot _slotFor(uint32_t hash, size_t index) const { return (hash & ~_mask()) | static_cast<Slot>(index + 1); }
    std::string_view _nameOf(const Entry& entry) const {
        const char* bytes = _isInline(entry.nameLength) ? entry.name.bytes : _names.data() + entry.name.start;
        return {bytes, entry.nameLength};
    }
    size_t _firstSlotOf(size_t index) const { return _hashOf(_nameOf(_entries[index])) & _mask(); }

    size_t _findSlot(std::string_view name) const {
        if (_entries.empty()) return kNone;
        const uint32_t hash = _hashOf(name);
        const Slot hashBits = hash & ~_mask();
        for (size_t slot = hash & _mask();; slot = (slot + 1) & _mask()) {
            const Slot taken = _slots[slot];
            if (taken == 0) return kNone;
            if ((taken & ~_mask()) == hashBits && _nameOf(_entries[_indexIn(taken)]) == name) return slot;
        }
    }
    /// The slot that holds the entry of that index.
    size_t _slotOf(size_t index) const {
        for (size_t slot = _firstSlotOf(index);; slot = (slot + 1) & _mask()) {
            if (_indexIn(_slots[slot]) == index) return slot;
        }
    }
    void _place(uint32_t hash, size_t index) {
        size_t slot = hash & _mask();
        while (_slots[slot] != 0) slot = (slot + 1) & _mask();
        _slots[slot] = _slotFor(hash, index);
    }

    /// The name may be a part of one that the table holds, so it is read in full before the entries can move; and an
    /// entry is only kept once its name is, so that a failed allocation leaves the table as it was.
    T& _add(std::string_view name, T value) {
        if ((_entries.size() + 1) * kLoadDenominator > _slots.size() * kLoadNumerator) _grow();
        const uint32_t hash = _hashOf(name);
        Entry entry{std::move(value), static_cast<uint32_t>(name.size()), {}};
        const size_t namesBefore = _names.size();
        if (_isInline(name.size())) {
            std::copy(name.begin(), name.end(), entry.name.bytes);
        } else {
            entry.name.start = static_cast<uint32_t>(namesBefore);
            _names += name;
        }
        try {
            _entries.push_back(std::move(entry));
        } catch (...) {
            _names.resize(namesBefore);
            throw;
        }
        _place(hash, _entries.size() - 1);
        return _entries.back().value;
    }
    /// The slots keep too few hash bits to be moved to a larger table, so each entry is placed again from its name.
    void _grow() {
        _slots.assign(_slots.empty() ? kFirstSlots : _slots.size() * 2, 0);
        for (size_t index = 0; index < _entries.size(); ++index) _place(_hashOf(_nameOf(_entries[index])), index);
    }

    void _eraseAt(size_t slot) {
        const size_t index = _indexIn(_slots[slot]);
        _emptySlot(slot);
        if (!_isInline(_entries[index].nameLength)) _unusedNameBytes += _entries[index].nameLength;
        const size_t last = _entries.size() - 1;
        if (index != last) {
            Slot& lastSlot = _slots[_slotOf(last)];
            lastSlot = (lastSlot & ~_mask()) | static_cast<Slot>(index + 1);
            _entries[index] = std::move(_entries[last]);
        }
        _entries.pop_back();
        _dropUnusedNames();
    }
    /// Empties a slot and moves later slots of its run back, so that every name stays reachable from its first slot
    /// without marks for erased entries.
    void _emptySlot(size_t hole) {
        for (size_t slot = (hole + 1) & _mask(); _slots[slot] != 0; slot = (slot + 1) & _mask()) {
            const size_t first = _firstSlotOf(_indexIn(_slots[slot]));
            // It may move back when the hole lies between its first slot and where it is now.
            if (((slot - first) & _mask()) >= ((slot - hole) & _mask())) {
                _slots[hole] = _slots[slot];
                hole = slot;
            }
        }
        _slots[hole] = 0;
    }
    /// Erased long names leave their bytes behind; once they are most of the buffer, the buffer is written anew. With
    /// none left behind there is nothing to drop, though the buffer be empty: a table of short names only would
    /// otherwise walk all its entries on every erasure.
    void _dropUnusedNames() {
        if (_unusedNameBytes == 0 || _unusedNameBytes * 2 < _names.size()) return;
        std::string names;
        names.reserve(_names.size() - _unusedNameBytes);
        for (Entry& entry : _entries) {
            if (_isInline(entry.nameLength)) continue;
            const std::string_view name = _nameOf(entry);
            entry.name.start = static_cast<uint32_t>(names.size());
            names += name;
        }
        _names = std::move(names);
        _unusedNameBytes = 0;
    }

    std::vector<Slot> _slots;
    std::vector<Entry> _entries;
    /// The names too long for their entries, one after another, and those of erased ones until they are dropped.
    std::string _names;
    size_t _unusedNameBytes = 0;
};

}  // namespace base
