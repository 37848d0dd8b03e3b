#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <new>

#include "support/Figure.h"

namespace bench {
namespace {

constexpr int kBatches = 7;
constexpr double kBatchSeconds = 0.03;
constexpr int kPreparedCalls = 15;

thread_local int64_t allocations = 0;

/// Keeps the quickest batch and prints nothing.
class BestRun : public benchmark::BenchmarkReporter {
public:
    double seconds = std::numeric_limits<double>::infinity();

    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            seconds = std::min(seconds, run.real_accumulated_time / static_cast<double>(run.iterations));
        }
    }
};

double runRegistered() {
    BestRun best;
    benchmark::RunSpecifiedBenchmarks(&best, "work");
    benchmark::ClearRegisteredBenchmarks();
    return best.seconds;
}

}  // namespace

double secondsPerCall(const std::function<void()>& work) {
    const auto batch = [&](benchmark::State& state) {
        while (state.KeepRunning()) work();
    };
    benchmark::RegisterBenchmark("work", batch)->UseRealTime()->MinTime(kBatchSeconds)->Repetitions(kBatches);
    return runRegistered();
}

double secondsPerCall(const std::function<void()>& prepare, const std::function<void()>& work) {
    const auto batch = [&](benchmark::State& state) {
        while (state.KeepRunning()) {
            prepare();
            const auto start = std::chrono::steady_clock::now();
            work();
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    };
    benchmark::RegisterBenchmark("work", batch)->UseManualTime()->Iterations(1)->Repetitions(kPreparedCalls);
    return runRegistered();
}

int64_t countAllocations(const std::function<void()>& work) {
    const int64_t before = allocations;
    work();
    return allocations - before;
}

int64_t heapBytesInUse() {
    const auto heap = mallinfo2();
    return static_cast<int64_t>(heap.uordblks + heap.hblkhd);
}

}  // namespace bench

// The other forms of new and delete go through these.

[[gnu::noinline]] void* operator new(size_t size) {
    ++bench::allocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}
