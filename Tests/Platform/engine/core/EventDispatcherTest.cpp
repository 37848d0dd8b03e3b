/*
 * Exercises the two ways of passing messages: events, heard in order of priority and owner, and
 * notifications, kept by target and name. Listeners append a letter to a string, so one comparison
 * checks both who heard and in what order. The tests also change the set of listeners while an
 * event is under way.
 */
#include "engine/core/EventDispatcher.h"

#include <gtest/gtest.h>

#include "engine/core/NotificationCenter.h"

using namespace engine;

namespace {

struct Owner final : ListenerOwner {
    int rank;
    explicit Owner(int place) : rank(place) {}
    bool isListening() const override { return rank >= 0; }
    // The cast holds because the owners used with this dispatcher are all of this type.
    bool hearsBefore(const ListenerOwner& other) const override { return rank < static_cast<const Owner&>(other).rank; }
};

}  // namespace

TEST(EventDispatcher, OrdersByPriorityAroundOwnersAndStopsWhenTold) {
    EventDispatcher events;
    std::string heard;
    const auto note = [&](char c) {
        return [&, c](CustomEvent& event) {
            heard += c;
            event.stopped = c == 'e';
        };
    };
    const Owner first(1), second(2), deaf(-1);
    events.addListener("x", note('d'));
    events.addListener("x", note('c'), second);
    events.addListener("x", note('!'), deaf);
    events.addListener("x", note('b'), first);
    events.addListener("x", note('e'));
    events.addListener("x", note('!'), 2);
    events.addListener("x", note('a'), -1);
    events.dispatch("x");
    // Priority -1 comes first, then the owners by rank, then the plain listeners as added. 'e'
    // stops the event before priority 2, and the deaf owner is passed over.
    EXPECT_EQ(heard, "abcde");
}

TEST(EventDispatcher, AListenerMayRemoveAddAndDispatch) {
    EventDispatcher events;
    std::string heard;
    // The callback removes itself while running, yet still reads its captured `name` afterwards,
    // so the dispatcher has to keep it alive until it returns.
    events.addListener("x", [&, name = std::string(100, 'a')](CustomEvent&) {
        events.removeListeners("x");
        events.addListener("x", [&](CustomEvent& event) { heard += *static_cast<char*>(event.userData); });
        char inner = 'b';
        events.dispatch("x", &inner);
        heard += name[0];
    });
    events.addListener("x", [&](CustomEvent&) { heard += '!'; });
    events.dispatch("x");
    EXPECT_EQ(heard, "ba");
}

TEST(NotificationCenter, KeepsOneObserverPerTargetAndName) {
    NotificationCenter center;
    int sum = 0;
    for (const char* name : {"x", "x", "y"})
        center.addObserver(&sum, name, [&](const Value& value) { sum += value.asInt(); });
    center.postNotification("x", 1);
    center.removeObserver(&sum, "x");
    center.postNotification("x", 10);
    center.postNotification("y", 100);
    center.removeAllObservers(&sum);
    center.postNotification("y", 1000);
    // 1 from "x", counted once though added twice, and 100 from "y"; 10 and 1000 are posted after
    // the removals.
    EXPECT_EQ(sum, 101);
}
