/*
 * Times work and counts memory for the figures. Repeatable work goes through Google Benchmark in
 * batches, with a reporter that keeps the quickest one; work that needs preparing is timed call by
 * call. The replaced operators new feed a counter per thread, which countAllocations reads before
 * and after the work, so that it gives the difference only.
 */
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <new>
#include <vector>

#include "support/Figure.h"

namespace bench {
namespace {

constexpr int kBatches = 7;
constexpr double kBatchSeconds = 0.03;
constexpr int kPreparedCalls = 15;
/// Rounds of a ratio taken in turns; odd, so that one round is the median.
constexpr int kRounds = 5;

thread_local int64_t allocations = 0;

/// Keeps the quickest batch and prints nothing.
class BestRun : public benchmark::BenchmarkReporter {
public:
    explicit BestRun(Clock clock) : _clock(clock) {}

    double seconds = std::numeric_limits<double>::infinity();

    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Repetitions also yield aggregate runs such as the mean and the median, which are not
            // batches.
            if (run.run_type != Run::RT_Iteration) continue;
            const double total = _clock == Clock::Wall ? run.real_accumulated_time : run.cpu_accumulated_time;
            seconds = std::min(seconds, total / static_cast<double>(run.iterations));
        }
    }

private:
    Clock _clock;
};

double now(Clock clock) {
    if (clock == Clock::Thread) return threadSeconds();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

double secondsPerCall(const std::function<void()>& work, Clock clock) {
    const auto batch = [&](benchmark::State& state) {
        while (state.KeepRunning()) work();
    };
    auto* registered = benchmark::RegisterBenchmark("work", batch)->MinTime(kBatchSeconds)->Repetitions(kBatches);
    // Makes the library size the batches by wall time too. It goes by processor time otherwise,
    // which hardly grows while the work waits.
    if (clock == Clock::Wall) registered->UseRealTime();
    BestRun best(clock);
    benchmark::RunSpecifiedBenchmarks(&best, "work");
    // Without this, the next call would run this `work` again beside its own, through a captured
    // reference that is no longer valid.
    benchmark::ClearRegisteredBenchmarks();
    return best.seconds;
}

double secondsPerCall(const std::function<void()>& prepare, const std::function<void()>& work, Clock clock) {
    double best = std::numeric_limits<double>::infinity();
    for (int call = 0; call < kPreparedCalls; ++call) {
        prepare();
        const double start = now(clock);
        work();
        // One call is one sample, so the clock's own cost is part of the result, and very short
        // work suits the batched form better.
        best = std::min(best, now(clock) - start);
    }
    return best;
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double ratioInTurns(const std::function<double()>& large, const std::function<double()>& small) {
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        const double few = small();
        ratios.push_back(large() / few);
    }
    // Puts the median at index 2 of the five: 9, 10, 10, 11 and 30 give 10, whatever caused the
    // 30.
    std::nth_element(ratios.begin(), ratios.begin() + kRounds / 2, ratios.end());
    return ratios[kRounds / 2];
}

int64_t countAllocations(const std::function<void()>& work) {
    const int64_t before = allocations;
    work();
    return allocations - before;
}

int64_t heapBytesInUse() {
    const auto heap = mallinfo2();
    // Large blocks that malloc maps on their own are missing from uordblks and stand in hblkhd.
    return static_cast<int64_t>(heap.uordblks + heap.hblkhd);
}

}  // namespace bench

// The other forms of new and delete go through these. The sanitizers' runtime has a nothrow new of its own, which
// the standard library's temporary buffers use and then hand to the delete below; so that one is replaced too.

[[gnu::noinline]] void* operator new(size_t size, const std::nothrow_t&) noexcept {
    ++bench::allocations;
    // malloc(0) may return null, which would read as a failure, so an empty request takes one
    // byte.
    return std::malloc(size ? size : 1);
}

[[gnu::noinline]] void* operator new(size_t size) {
    if (void* memory = operator new(size, std::nothrow)) return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}
