/*
 * Drives the scheduler by hand, frame by frame, and checks what fires, when and in what order.
 * Callbacks append letters to `calls`, so a string shows the whole sequence. Within a step come
 * updates by priority, then timers as they were armed, then posted work, which is also how pool
 * tasks report back to the main thread. Several tests cancel, rearm or pause while callbacks run,
 * the cases where entries could be lost or used after their end.
 */
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/TaskPool.h"
#include "support/Time.h"

using namespace engine;
using support::step;

struct SchedulerTest : testing::Test {
    Scheduler& scheduler = *Scheduler::getInstance();
    std::string calls;
    // Only their addresses matter: they are the targets that timers belong to.
    int a = 0, b = 0;

    auto note(char c) {
        // Takes any arguments, so it fits timers and updates, which are passed a time, as well as
        // posts, which are passed none.
        return [this, c](auto...) { calls += c; };
    }
};

TEST_F(SchedulerTest, FiresOnTheExpectedFrames) {
    const struct {
        Scheduler::Timing timing;
        std::vector<int> frames;
    } cases[] = {
        {{.repeat = 0}, {1}},
        {{.interval = 0.1f, .repeat = 0}, {6}},
        {{.interval = 0.5f}, {30, 60, 90}},
        {{.interval = 0.1f, .repeat = 2, .delay = 0.05f}, {3, 9, 15}},
        {{.interval = 0.025f, .repeat = 3}, {2, 3, 5, 6}},
    };
    for (const auto& c : cases) {
        std::vector<int> frames;
        int frame = 1;
        // Using the same key again replaces the timer of the previous case. The 0.5 s one has no
        // end of its own, and its callback refers to a vector that is gone by then.
        scheduler.schedule(
            &a, "t", [&](float) { frames.push_back(frame); }, c.timing);
        for (; frame <= 100; ++frame) step();
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(SchedulerTest, ATimerShorterThanAFrameFiresOnceInEach) {
    scheduler.schedule(&a, "t", note('t'), 0.016f);
    support::runFor(10);
    // Ten seconds hold 625 intervals of 0.016 s but 600 frames; the surplus is dropped and not
    // caught up.
    EXPECT_EQ(calls.size(), 600u);
}

TEST_F(SchedulerTest, RunsUpdatesByPriorityThenTimersThenPostsAndNewWorkNextStep) {
    scheduler.post(note('p'));
    scheduler.scheduleOnce(
        &a, "t",
        [&](float) {
            calls += 't';
            // A one-shot timer is already off the books when its callback runs, which is why it
            // can arm its own key again.
            EXPECT_FALSE(scheduler.isScheduled(&a, "t"));
            scheduler.scheduleOnce(&a, "t", note('T'), 0);
            scheduler.post(note('P'));
        },
        0);
    scheduler.scheduleUpdate(&a, note('2'), 5);
    scheduler.scheduleUpdate(&b, note('1'), -5);
    step();
    // 'T' and 'P' were added during this step with no delay, yet they wait for the next; otherwise
    // work that renews itself could keep one step going forever.
    EXPECT_EQ(calls, "12tp");
    step();
    EXPECT_EQ(calls, "12tp12TP");
}

TEST_F(SchedulerTest, ACallbackMayCancelItselfAndOthers) {
    // Cancels its own entry and then reads `name`, so the callback must outlive its cancellation
    // until it returns.
    scheduler.schedule(&a, "first", [this, name = std::string(100, 'f')](float) {
        scheduler.unscheduleAll(&a);
        calls += name[0];
    });
    scheduler.schedule(&a, "second", note('s'));
    // The deleter runs even for a null pointer, once the last copy goes. Letting go of "third"
    // thus calls back into the scheduler.
    std::shared_ptr<void> cancelsOnDeath(nullptr, [this](void*) { scheduler.unscheduleAll(&b); });
    scheduler.schedule(&a, "third", [captured = std::move(cancelsOnDeath)](float) {});
    scheduler.schedule(&b, "first", note('b'));
    support::runFor(2 * support::kFrame);
    // "second" is cancelled before its turn. 'b' fires in the first frame and is gone by the
    // second, cancelled by the death of "third".
    EXPECT_EQ(calls, "fb");
}

TEST_F(SchedulerTest, TimersArmedAndCancelledWithoutAStepAreLetGoAndTheRestFireInOrder) {
    // Each cancelled entry keeps a copy of `token` in its callback for as long as the scheduler holds the entry.
    const auto token = std::make_shared<int>();
    const std::string key(40, 'k');
    int c = 0;
    long mostHeld = 0;
    scheduler.schedule(&a, "first", note('1'));
    scheduler.scheduleUpdate(&b, note('u'));
    for (int i = 0; i < 100'000; ++i) {
        if (i == 50'000) scheduler.schedule(&a, "second", note('2'));
        if (i == 60'000) {
            // Let go while others are, it arms one more, which is then in order with the rest.
            std::shared_ptr<void> armsOnDeath(nullptr, [this](void*) { scheduler.schedule(&a, "third", note('3')); });
            scheduler.schedule(&c, key, [captured = std::move(armsOnDeath)](float) {});
            scheduler.unscheduleAll(&c);
        }
        scheduler.schedule(&c, key, [token](float) {});
        scheduler.unschedule(&c, key);
        scheduler.scheduleUpdate(&c, [token](float) {});
        scheduler.unscheduleUpdate(&c);
        mostHeld = std::max(mostHeld, token.use_count());
    }
    // The loop cancels 200,000 entries without a step. Were they let go only in a step, the count
    // would climb far past this limit.
    EXPECT_LT(mostHeld, 10'000);
    step();
    EXPECT_EQ(calls, "u123");
    scheduler.unscheduleAll(&a);
    scheduler.unscheduleAll(&b);
    // Only the test's own copy is left, so no cancelled callback lingers.
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(SchedulerTest, PausingRearmingAndScalingChangeWhenItFires) {
    scheduler.scheduleOnce(&a, "t", note('x'), 1);
    step(0.9f);
    // Rearming the key replaces 'x' and starts the second afresh; the 0.9 s already passed do not
    // count.
    scheduler.scheduleOnce(&a, "t", note('y'), 1);
    scheduler.pauseTarget(&a);
    step(5);
    scheduler.resumeTarget(&a);
    scheduler.setTimeScale(2);
    step(0.45f);
    // The 5 s spent paused do not count, and 0.45 s at double speed is 0.9 s. The next 0.05 s adds
    // the missing 0.1 s.
    EXPECT_EQ(calls, "");
    step(0.05f);
    EXPECT_EQ(calls, "y");
}

TEST_F(SchedulerTest, TheTimeScaleStaysWithinWhatPlayTakes) {
    const float largest = Scheduler::kLargestTimeScale;
    for (const auto& [scale, kept] : {std::pair{0.5f, 0.5f},
                                      {largest, largest},
                                      {1e30f, largest},
                                      {INFINITY, largest},
                                      {-1.0f, 0.0f},
                                      {-INFINITY, 0.0f},
                                      {NAN, 0.0f}}) {
        // Negative scales and NaN become 0, and anything above the limit, infinity included,
        // becomes the limit.
        scheduler.setTimeScale(scale);
        EXPECT_EQ(scheduler.getTimeScale(), kept) << scale;
    }
    // A frame then brings a finite time, which a timer counts as any other.
    float passed = 0;
    scheduler.setTimeScale(1e30f);
    scheduler.scheduleUpdate(&a, [&](float dt) { passed += dt; });
    step(0.5f);
    scheduler.unscheduleAll(&a);
    scheduler.setTimeScale(1);
    EXPECT_FLOAT_EQ(passed, largest / 2);
}

TEST_F(SchedulerTest, WorkAddedToAPausedTargetWaitsWithIt) {
    scheduler.schedule(&a, "early", note('e'));
    scheduler.pauseTarget(&a);
    scheduler.schedule(&a, "late", note('l'));
    scheduler.scheduleUpdate(&a, note('u'));
    // Replaces the paused "early" timer and moves it behind "late", so 'E' follows 'l' below and
    // 'e' is not heard.
    scheduler.scheduleOnce(&a, "early", note('E'), 0);
    scheduler.schedule(&b, "other", note('b'));
    step();
    EXPECT_EQ(calls, "b");
    scheduler.resumeTarget(&a);
    step();
    EXPECT_EQ(calls, "bulEb");
}

TEST_F(SchedulerTest, PoolTasksRunInOrderAndCompleteOnTheMainThread) {
    const auto main = std::this_thread::get_id();
    std::string tasks;
    for (const char c : {'a', 'b', 'c'}) {
        TaskPool::getInstance()->enqueue(
            TaskPool::Queue::Other, [&, c] { tasks += std::this_thread::get_id() != main ? c : '!'; }, note(c));
    }
    TaskPool::getInstance()->finishPendingWork();
    // The work is done but no completion has been heard, since those wait for a step.
    EXPECT_EQ(tasks + "|" + calls, "abc|");
    step();
    EXPECT_EQ(calls, "abc");
}

TEST_F(SchedulerTest, MemberTimersAreKeysOfTheirOwnOnAPlainObject) {
    struct Clock {
        std::string calls;
        void tick(float) {
            calls += 't';
            // `tick` was armed first, so in the third frame it runs before `chime` and finds
            // exactly three letters. In the other order the count would skip from 2 to 4 and it
            // would not stop.
            if (calls.size() == 3) Scheduler::getInstance()->unschedule(this, &Clock::tick);
        }
        void chime(float) { calls += 'c'; }
    } clock;
    scheduler.schedule(&clock, &Clock::tick);
    scheduler.scheduleOnce(&clock, &Clock::chime, 0.05f);
    // The text "tick" and the member `tick` are different keys, so neither replaces the other.
    scheduler.schedule(&clock, "tick", note('k'), {.repeat = 0});
    EXPECT_TRUE(scheduler.isScheduled(&clock, &Clock::tick));
    for (int frame = 0; frame < 5; ++frame) step();
    EXPECT_EQ(clock.calls, "tttc");
    EXPECT_EQ(calls, "k");
    EXPECT_FALSE(scheduler.isScheduled(&clock, &Clock::tick));
    EXPECT_FALSE(scheduler.isScheduled(&clock, &Clock::chime));
}
