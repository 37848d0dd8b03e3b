#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace engine {

/// Hands out room for objects of one size from blocks of its own, so that objects made one after another lie one after
/// another, as a frame's walks visit them, and the walk reads memory in order. Freed room is handed out again first.
/// Blocks are never given back. Main thread only, like the walks that use it.
template <size_t Size, size_t Alignment>
class BlockPool {
public:
    void* allocate() {
        if (_free) return std::exchange(_free, _free->next);
        if (_usedInLast == kPerBlock) {
            _blocks.push_back(std::make_unique<Room[]>(kPerBlock));
            _usedInLast = 0;
        }
        return &_blocks.back()[_usedInLast++];
    }

    void release(void* room) { _free = ::new (room) Room{.next = _free}; }

private:
    static constexpr size_t kPerBlock = 256;
    union alignas(Alignment) Room {
        Room* next;
        std::byte bytes[Size];
    };

    std::vector<std::unique_ptr<Room[]>> _blocks;
    size_t _usedInLast = kPerBlock;
    Room* _free = nullptr;
};

}  // namespace engine
