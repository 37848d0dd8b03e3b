/*
 * Checks when counted objects die: at the pool's drain unless a RefPtr holds them, with weak
 * handles expiring first.
 */
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Thing : Ref {
    std::function<void()> onDeath;
    bool init(bool works) { return works; }
    ~Thing() override {
        if (onDeath) onDeath();
    }
};

}  // namespace

TEST(Ref, LivesUntilThePoolDrainsUnlessRetained) {
    const WeakRef loose(create<Thing>(true));
    RefPtr kept = create<Thing>(true);
    const WeakRef watcher(kept);
    EXPECT_EQ(create<Thing>(false), nullptr);
    EXPECT_TRUE(loose);

    drainAutoreleasePool();
    EXPECT_FALSE(loose);
    EXPECT_EQ(watcher.get(), kept.get());
    kept = nullptr;
    EXPECT_FALSE(watcher);
}

TEST(Ref, ADestructorSeesItsHandlesExpiredAndMayUseThePool) {
    Thing* thing = create<Thing>(true);
    WeakRef<Thing> heir;
    int deaths = 0;
    thing->onDeath = [&, self = WeakRef(thing)] {
        ++deaths;
        EXPECT_FALSE(self);
        // Retaining and releasing a dying object must not destroy it again, hence one death below.
        const RefPtr guard(thing);
        // Made during the drain, it is gone by the end of that same drain.
        heir = create<Thing>(true);
    };
    drainAutoreleasePool();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(heir);
}
