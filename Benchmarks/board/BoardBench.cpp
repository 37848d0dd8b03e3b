#include <optional>

#include "support/Figure.h"
#include "support/board/TestBoard.h"
#include "support/reference/ReferenceFrame.h"

using support::TestBoard;

namespace {

constexpr int kRowLength = 10;

/// Rows of ten, of which the lowest `redCount` bubbles are red and the others green.
std::string picture(int count, int redCount) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += i < count - redCount ? 'g' : 'r';
        if (i % kRowLength == kRowLength - 1) text += '/';
    }
    return text;
}

/// The time of `work` on a fresh board.
double timeOn(const std::string& picture, const std::function<void(TestBoard&)>& work,
              bench::Clock clock = bench::Clock::Wall) {
    std::optional<TestBoard> board;
    return bench::secondsPerCall(
        [&] { board.emplace(picture, support::Legend{}, support::TestBoardOptions{.trace = false}); },
        [&] { work(*board); }, clock);
}

/// Timed by this thread's processor time, which leaves out the waits for a core, as the board runs on it alone.
double growth(double (*time)(int count, bench::Clock clock)) {
    return bench::ratioInTurns([time] { return time(3000, bench::Clock::Thread); },
                               [time] { return time(300, bench::Clock::Thread); });
}

const bench::Figure fill("filling, 10 times the bubbles", bench::kLinear, [] {
    return growth([](int count, bench::Clock clock) {
        return timeOn(
            "", [text = picture(count, count)](TestBoard& board) { board.fill(text); }, clock);
    });
});

// In one long update: frame by frame, a taller board would also have more frames, each with its drop pass.
const bench::Figure burst("bursting one group, 10 times the bubbles", bench::kLinear, [] {
    return growth([](int count, bench::Clock clock) {
        return timeOn(
            picture(count, count),
            [count](TestBoard& board) {
                board.shoot({0, count / kRowLength}, 'r');
                board->update(1000);
            },
            clock);
    });
});

// Half of the board stays and half is told to fall. The update ends with the pass, before any fall is delivered.
const bench::Figure drop("drop pass, 10 times the bubbles", bench::kLinear, [] {
    return growth([](int count, bench::Clock clock) {
        return timeOn(
            picture(count / 2, 0) + "r/" + picture(count / 2, 0),
            [count](TestBoard& board) {
                board.explode({0, count / 2 / kRowLength});
                board->update(0);
            },
            clock);
    });
});

// Frame by frame: the shot bursts 21 bubbles, and the 10 that hung below them fall.
const bench::Figure shot("a shot on 150 bubbles, in reference frames", bench::atMost(1), [] {
    const double seconds = timeOn(picture(140, 20) + picture(10, 0), [](TestBoard& board) {
        board.shoot({10, 12}, 'r');
        board.runUntilIdle();
    });
    return seconds / bench::referenceFrameSeconds();
});

}  // namespace
