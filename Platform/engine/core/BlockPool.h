#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "base/Sanitizers.h"

namespace engine {

/// Hands out room for objects of one size from blocks of its own, so that objects made one after another lie one after
/// another, as the walks that visit them all go, and such a walk reads memory in order. Freed room is handed out again
/// first. Blocks are never given back. Not locked: the walks that use one run on one thread.
///
/// Under the address sanitizer each room comes from the system allocator, which is the only one whose misuse it sees.
class BlockPool {
public:
    /// Room of at least `size` bytes, each starting at a multiple of `alignment`, a power of two. With `largePages`, a
    /// pool that has filled 2 MB goes on in blocks of 2 MB on large pages, where the system gives them: a walk over
    /// many thousands of objects then meets a new page every 2 MB instead of every 4 KB.
    BlockPool(size_t size, size_t alignment, bool largePages = false)
        : _alignment(std::max(alignment, alignof(Room))),
          _size((std::max(size, sizeof(Room)) + _alignment - 1) / _alignment * _alignment),
          _largePages(largePages && _size <= kLargeBlockBytes && _alignment <= kLargeBlockBytes) {}
    /// Its room is handed out by address, so a pool stays where it is.
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    void* allocate() {
#ifdef BUBBLE_ADDRESS_SANITIZER
        return ::operator new(_size, std::align_val_t(_alignment));
#else
        if (_free) return std::exchange(_free, _free->next);
        if (_usedInLast == _roomsInLast) _grow();
        return _blocks.back().get() + _size * _usedInLast++;
#endif
    }

    void release(void* room) {
#ifdef BUBBLE_ADDRESS_SANITIZER
        ::operator delete(room, std::align_val_t(_alignment));
#else
        _free = ::new (room) Room{.next = _free};
#endif
    }

private:
    static constexpr size_t kBlockBytes = 64 * 1024;
    static constexpr size_t kLargeBlockBytes = 2 * 1024 * 1024;
    /// How many small blocks (2 MB) a pool with large pages fills first: the many pools that stay small keep to them,
    /// and a large block, whose pages the system fills whole, at most doubles what a pool holds.
    static constexpr size_t kSmallBlocksFirst = 32;

    struct Room {
        Room* next;
    };
    /// Gives a block back: mapped ones to the system, the others to the allocator.
    struct FreeBlock {
        size_t alignment;
        /// Zero for a block from the allocator.
        size_t mappedBytes;
        void operator()(std::byte* block) const;
    };

    void _grow();

    size_t _alignment;
    size_t _size;
    bool _largePages;
    std::vector<std::unique_ptr<std::byte, FreeBlock>> _blocks;
    size_t _roomsInLast = 0;
    size_t _usedInLast = 0;
    Room* _free = nullptr;
};

/// Ends an object made in a pool's room, and gives the room back.
template <typename T>
struct PoolDelete {
    BlockPool* pool;
    void operator()(T* object) const {
        object->~T();
        pool->release(object);
    }
};

template <typename T>
using PoolPtr = std::unique_ptr<T, PoolDelete<T>>;

/// Makes a T in room from `pool`, which must outlive it.
template <typename T, typename... Args>
PoolPtr<T> makeInPool(BlockPool& pool, Args&&... args) {
    void* room = pool.allocate();
    try {
        return PoolPtr<T>(::new (room) T(std::forward<Args>(args)...), PoolDelete<T>{&pool});
    } catch (...) {
        pool.release(room);
        throw;
    }
}

}  // namespace engine
