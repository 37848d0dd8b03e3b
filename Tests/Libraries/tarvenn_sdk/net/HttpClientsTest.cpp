#include "tarvenn_sdk/TarVennClass/net/HttpClients.h"

#include <fcntl.h>
#include <unistd.h>

#include "kvstore/Store.h"
#include "support/Sandbox.h"

namespace {

/// The number that the next descriptor would get: the lowest that is free.
int nextDescriptor() {
    const int probe = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    close(probe);
    return probe;
}

// Building the HTTP library's statics hands one end of a socket pair to a client, which must leave no descriptor open.
// A store flushed on a thread that started before they were built copies its descriptor into the lowest free number,
// the one that the client's end had, and closes that copy: with no order between the two threads, the thread checker
// reports the copy's closing as a race with the pair's making unless it saw the client's end closed.
TEST(HttpClients, TheirStaticsLeaveNoDescriptorForAStoreFlushedOnAnEarlierThread) {
    const auto store = kvstore::Store::open("early", support::scratchFolder());
    ASSERT_TRUE(store->setInt32("key", 1));
    // Relaxed, so that the flush is ordered after nothing that building the statics does.
    std::atomic<bool> built{false};
    bool flushed = false;
    std::thread flusher([&] {
        while (!built.load(std::memory_order_relaxed)) std::this_thread::yield();
        flushed = store->flush();
    });

    const int before = nextDescriptor();
    TRUtils::stopBeforeHttpTeardown([] {});
    built.store(true, std::memory_order_relaxed);
    flusher.join();
    EXPECT_TRUE(flushed);
    // Only now: the probe's own closing would be one that the checker sees.
    EXPECT_EQ(nextDescriptor(), before) << "building the statics left a descriptor open";
}

}  // namespace
