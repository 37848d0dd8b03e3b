#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace engine {

/// Hands out room for objects of one size from blocks of its own, so that objects made one after another lie one after
/// another, as the walks that visit them all go, and such a walk reads memory in order. Freed room is handed out again
/// first. Blocks are never given back. Not locked: the walks that use one run on one thread.
///
/// Under the address sanitizer each room comes from the system allocator, which is the only one whose misuse it sees.
class BlockPool {
public:
    /// Room of at least `size` bytes, each starting at a multiple of `alignment`, a power of two.
    BlockPool(size_t size, size_t alignment)
        : _alignment(std::max(alignment, alignof(Room))),
          _size((std::max(size, sizeof(Room)) + _alignment - 1) / _alignment * _alignment),
          _perBlock(std::max<size_t>(1, kBlockBytes / _size)),
          _usedInLast(_perBlock) {}
    /// Its room is handed out by address, so a pool stays where it is.
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    void* allocate() {
#ifdef __SANITIZE_ADDRESS__
        return ::operator new(_size, std::align_val_t(_alignment));
#else
        if (_free) return std::exchange(_free, _free->next);
        if (_usedInLast == _perBlock) {
            _blocks.emplace_back(
                static_cast<std::byte*>(::operator new(_perBlock* _size, std::align_val_t(_alignment))),
                Unaligned{_alignment});
            _usedInLast = 0;
        }
        return _blocks.back().get() + _size * _usedInLast++;
#endif
    }

    void release(void* room) {
#ifdef __SANITIZE_ADDRESS__
        ::operator delete(room, std::align_val_t(_alignment));
#else
        _free = ::new (room) Room{.next = _free};
#endif
    }

private:
    static constexpr size_t kBlockBytes = 64 * 1024;
    struct Room {
        Room* next;
    };
    struct Unaligned {
        size_t alignment;
        void operator()(std::byte* block) const { ::operator delete(block, std::align_val_t(alignment)); }
    };

    size_t _alignment;
    size_t _size;
    size_t _perBlock;
    std::vector<std::unique_ptr<std::byte, Unaligned>> _blocks;
    size_t _usedInLast;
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
