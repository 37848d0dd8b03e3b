#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>

/// A benchmark is a list of figures, each a ratio or a count with a bar to meet:
///
///     const bench::Figure drop("drop pass, 10 times the bubbles", bench::kLinear, [] {
///         return timeDropPass(3000) / timeDropPass(300);
///     });
///
/// Each figure is measured in a process of its own, with an empty data folder and the game's content pack.
namespace bench {

struct Bar {
    double limit;
    bool isMinimum;
};

constexpr Bar atMost(double limit) {
    return {limit, false};
}
constexpr Bar atLeast(double limit) {
    return {limit, true};
}
/// For the ratio of the times of ten times the work and of the work.
inline constexpr Bar kLinear = atMost(15);

/// Declare one at namespace scope to add it to the program.
struct Figure {
    Figure(std::string name, Bar bar, std::function<double()> measure);
};

/// What a call is timed by. `Thread` is this thread's processor time, which leaves out the waits for a core that
/// other programs cause; it suits work that runs on the calling thread alone, and wrongly drops the rest.
enum class Clock { Wall, Thread };

/// The seconds that one call takes: the best of several timed batches, so that other load counts little.
double secondsPerCall(const std::function<void()>& work, Clock clock = Clock::Wall);

/// The same for work that uses up its input: `prepare` runs, untimed, before each call.
double secondsPerCall(const std::function<void()>& prepare, const std::function<void()>& work,
                      Clock clock = Clock::Wall);

/// The processor seconds that this thread has used.
double threadSeconds();

/// How many times as long as `small` `large` takes, each a function that sets up its case and times it. The two
/// take turns over several rounds and the median round counts, so that a burst of other load, or a change in it
/// between the two, decides one round at most.
double ratioInTurns(const std::function<double()>& large, const std::function<double()>& small);

/// How often `work` calls operator new on this thread.
int64_t countAllocations(const std::function<void()>& work);

/// The bytes that the process has allocated and not freed.
int64_t heapBytesInUse();

}  // namespace bench
