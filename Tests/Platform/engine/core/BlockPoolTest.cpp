/*
 * Checks the pool's promises about room: alignment, spacing, no overlap, and reuse of what was
 * freed last. The tests fill rooms with bytes and compare addresses, first for small blocks, then
 * across the change to large pages. The last test puts objects on top, whose room must come back
 * both when they are destroyed and when their constructor throws. Checks on exact addresses depend
 * on `kFromBlocks`.
 */
#include "engine/core/BlockPool.h"

#include <cstdint>
#include <cstring>
#include <set>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "base/Sanitizers.h"

using namespace engine;

namespace {

#ifdef BUBBLE_ADDRESS_SANITIZER
// Under the address sanitizer neither spacing nor reuse of an address is expected, so those checks
// are skipped; alignment, separation and object lifetimes are still tested.
constexpr bool kFromBlocks = false;
#else
constexpr bool kFromBlocks = true;
#endif

}  // namespace

TEST(BlockPool, HandsOutAlignedRoomInOrderAndFreedRoomFirst) {
    struct Case {
        size_t size, alignment, stride;
    };
    // Room grows to the alignment, and to hold a pointer while it is free.
    for (const Case& c :
         {Case{1, 1, sizeof(void*)}, Case{40, 8, 40}, Case{100, 64, 128}, Case{576, 64, 576}, Case{20000, 64, 20032}}) {
        SCOPED_TRACE(c.size);
        BlockPool pool(c.size, c.alignment);
        auto* first = static_cast<char*>(pool.allocate());
        auto* second = static_cast<char*>(pool.allocate());
        EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % c.alignment, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % c.alignment, 0u);
        if (kFromBlocks) {
            EXPECT_EQ(second - first, static_cast<ptrdiff_t>(c.stride));
        }

        // Freed in the order first, second, the rooms come back second, first: the free rooms form
        // a stack.
        pool.release(first);
        pool.release(second);
        if (!kFromBlocks) continue;
        EXPECT_EQ(pool.allocate(), second);
        EXPECT_EQ(pool.allocate(), first);
    }
}

TEST(BlockPool, RoomFromManyBlocksNeverOverlaps) {
    constexpr size_t kSize = 3000;
    BlockPool pool(kSize, 64);
    std::set<char*> rooms;
    for (int i = 0; i < 200; ++i) {
        auto* room = static_cast<char*>(pool.allocate());
        // Filling the whole room makes a room that is too small spill over into whatever lies next
        // to it.
        std::memset(room, i, kSize);
        rooms.insert(room);
    }
    // The set drops duplicates, so a room handed out twice shows up here as a smaller count.
    ASSERT_EQ(rooms.size(), 200u);
    for (auto next = std::next(rooms.begin()); next != rooms.end(); ++next) {
        EXPECT_GE(*next - *std::prev(next), static_cast<ptrdiff_t>(kSize));
    }
    for (char* room : rooms) pool.release(room);
}

TEST(BlockPool, APoolOnLargePagesGoesOnFromItsSmallBlocksInto2MBBlocksInOrder) {
    // A node's size: 64 KB blocks hold 113, so 32 of them, 2 MB, hold 3,616, and a 2 MB block 3,640.
    constexpr size_t kSize = 576;
    constexpr size_t kInSmallBlocks = 32 * (64 * 1024 / kSize);
    constexpr size_t kLargeBlock = 2 * 1024 * 1024;
    BlockPool pool(kSize, 64, true);
    std::vector<char*> rooms;
    // 3,616 small rooms, two large blocks of 3,640 and 10 more make 10,906, so a third large block
    // is begun.
    for (size_t i = 0; i < kInSmallBlocks + 2 * (kLargeBlock / kSize) + 10; ++i) {
        auto* room = static_cast<char*>(pool.allocate());
        std::memset(room, static_cast<int>(i), kSize);
        rooms.push_back(room);
    }
    std::set<char*> sorted(rooms.begin(), rooms.end());
    ASSERT_EQ(sorted.size(), rooms.size());
    for (auto next = std::next(sorted.begin()); next != sorted.end(); ++next) {
        EXPECT_GE(*next - *std::prev(next), static_cast<ptrdiff_t>(kSize));
    }
    for (size_t i = 0; i < rooms.size(); ++i) {
        // The last byte still holds the low byte of the room's own number, so no later fill ran
        // into it. Neighbours in the order of allocation differ in that byte.
        EXPECT_EQ(static_cast<unsigned char>(rooms[i][kSize - 1]), static_cast<unsigned char>(i));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(rooms[i]) % 64, 0u);
    }
    if (kFromBlocks) {
        // The first large block begins where its first room does, and its rooms follow one another.
        const auto firstLarge = rooms.begin() + kInSmallBlocks;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(*firstLarge) % kLargeBlock, 0u);
        // Stops at the block's last pair, since the step from one block to the next may be of any
        // size.
        for (auto room = firstLarge; room + 1 != firstLarge + kLargeBlock / kSize; ++room) {
            ASSERT_EQ(room[1] - room[0], static_cast<ptrdiff_t>(kSize));
        }
        // Freed room, small or large, is handed out again first.
        pool.release(rooms.front());
        pool.release(rooms.back());
        EXPECT_EQ(pool.allocate(), rooms.back());
        EXPECT_EQ(pool.allocate(), rooms.front());
    }
    for (char* room : rooms) pool.release(room);
}

TEST(BlockPool, AnObjectMadeInAPoolGivesItsRoomBackWhenItEndsOrFailsToBegin) {
    struct Counted {
        explicit Counted(int& alive, bool fail = false) : alive(alive) {
            // Thrown before the count goes up. The destructor does not run for an object whose
            // constructor threw, so `alive` stays balanced.
            if (fail) throw std::runtime_error("no");
            ++alive;
        }
        ~Counted() { --alive; }
        int& alive;
    };
    BlockPool pool(sizeof(Counted), alignof(Counted));
    int alive = 0;
    void* room = nullptr;
    {
        const PoolPtr<Counted> made = makeInPool<Counted>(pool, alive);
        // Kept as a bare address to compare with later; the object itself ends with the scope.
        room = made.get();
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
    EXPECT_THROW(makeInPool<Counted>(pool, alive, true), std::runtime_error);
    if (kFromBlocks) {
        // Neither the ended object's room nor the failed one's is lost.
        const PoolPtr<Counted> again = makeInPool<Counted>(pool, alive);
        // The throwing attempt came in between, so getting the same address again shows that it
        // returned the room too.
        EXPECT_EQ(again.get(), room);
    }
}
