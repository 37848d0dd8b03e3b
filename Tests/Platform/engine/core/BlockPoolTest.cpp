#include "engine/core/BlockPool.h"

#include <cstdint>
#include <cstring>
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace engine;

namespace {

#ifdef __SANITIZE_ADDRESS__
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
        std::memset(room, i, kSize);
        rooms.insert(room);
    }
    ASSERT_EQ(rooms.size(), 200u);
    for (auto next = std::next(rooms.begin()); next != rooms.end(); ++next) {
        EXPECT_GE(*next - *std::prev(next), static_cast<ptrdiff_t>(kSize));
    }
    for (char* room : rooms) pool.release(room);
}

TEST(BlockPool, AnObjectMadeInAPoolGivesItsRoomBackWhenItEndsOrFailsToBegin) {
    struct Counted {
        explicit Counted(int& alive, bool fail = false) : alive(alive) {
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
        room = made.get();
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
    EXPECT_THROW(makeInPool<Counted>(pool, alive, true), std::runtime_error);
    if (kFromBlocks) {
        // Neither the ended object's room nor the failed one's is lost.
        const PoolPtr<Counted> again = makeInPool<Counted>(pool, alive);
        EXPECT_EQ(again.get(), room);
    }
}
