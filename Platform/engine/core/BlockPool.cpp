#include "engine/core/BlockPool.h"

#include <sys/mman.h>

#include <cstdint>

namespace engine {
namespace {

/// A block of `bytes` that starts at a multiple of them, asked to lie on large pages; null if the system gives none.
std::byte* mapLargeBlock(size_t bytes) {
    // Twice the size, so that an aligned block lies within; the rest goes back at once.
    void* mapped = mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    auto* start = static_cast<std::byte*>(mapped);
    const uintptr_t address = reinterpret_cast<uintptr_t>(start);
    auto* block = start + ((bytes - address % bytes) % bytes);
    if (block != start) munmap(start, static_cast<size_t>(block - start));
    if (block + bytes != start + 2 * bytes)
        munmap(block + bytes, static_cast<size_t>(start + 2 * bytes - (block + bytes)));
    // Only a hint: without it the block is still sound, on small pages.
    madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

}  // namespace

void BlockPool::FreeBlock::operator()(std::byte* block) const {
    if (mappedBytes) {
        munmap(block, mappedBytes);
    } else {
        ::operator delete(block, std::align_val_t(alignment));
    }
}

void BlockPool::_grow() {
    _blocks.reserve(_blocks.size() + 1);
    if (_largePages && _blocks.size() >= kSmallBlocksFirst) {
        if (std::byte* block = mapLargeBlock(kLargeBlockBytes)) {
            _blocks.emplace_back(block, FreeBlock{_alignment, kLargeBlockBytes});
            _roomsInLast = kLargeBlockBytes / _size;
            _usedInLast = 0;
            return;
        }
    }
    const size_t rooms = std::max<size_t>(1, kBlockBytes / _size);
    _blocks.emplace_back(static_cast<std::byte*>(::operator new(rooms* _size, std::align_val_t(_alignment))),
                         FreeBlock{_alignment, 0});
    _roomsInLast = rooms;
    _usedInLast = 0;
}

}  // namespace engine
