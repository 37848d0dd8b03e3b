#include <optional>

#include "support/Figure.h"
#include "support/board/TestBoard.h"

using support::TestBoard;

namespace {

constexpr int kRowLength = 10;
/// Far enough away that no queued event is delivered while the pick is timed.
constexpr float kLater = 1e6f;

/// Rows of ten plain bubbles in four colours, with the kind's bubble `K` last.
std::string picture(int count) {
    std::string text;
    for (int i = 0; i < count - 1; ++i) {
        text += "rgby"[(i / 3) % 4];
        if (i % kRowLength == kRowLength - 1) text += '/';
    }
    return text + 'K';
}

/// The time of setting off the kind's bubble, on a board of `count` bubbles with as many events waiting in the
/// queue. The update delivers the explosion, in which the kind picks its targets, and applies the answer. It runs on
/// this thread alone, so its processor time counts, which leaves out the waits for a core.
double pickTime(const support::Stack& stack, int count) {
    std::optional<TestBoard> board;
    const std::string text = picture(count);
    return bench::secondsPerCall(
        [&] {
            board.emplace(text, support::Legend{{'K', stack}}, support::TestBoardOptions{.trace = false});
            const int anyone = board->at({0, 0})->getID();
            for (int i = 0; i < count; ++i) (*board)->pushEvent({anyone, kLater + i, BSE_Custom_Data{"wait"}});
        },
        [&] {
            board->explode({(count - 1) % kRowLength, (count - 1) / kRowLength});
            (*board)->update(0);
        },
        bench::Clock::Thread);
}

double growth(const support::Stack& stack) {
    return bench::ratioInTurns([&] { return pickTime(stack, 3000); }, [&] { return pickTime(stack, 300); });
}

const bench::Figure butterfly("butterfly's pick, 10 times the bubbles and queued events", bench::kLinear, [] {
    return growth({"red", "butterfly"});
});
const bench::Figure plane("paper plane's pick, 10 times the bubbles and queued events", bench::kLinear, [] {
    return growth({"red", "paper_plane"});
});
const bench::Figure splitter("splitter's pick, 10 times the bubbles and queued events", bench::kLinear, [] {
    return growth({"red", "splitter"});
});

}  // namespace
