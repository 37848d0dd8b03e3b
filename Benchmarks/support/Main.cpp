/*
 * Runs a benchmark program: figures add themselves to a shared list before main starts, and main
 * then measures each one whose title matches the argument. Every measurement runs in a forked
 * child, which prints its own line and passes the verdict back as its exit status. The parent
 * waits, removes the child's folder and turns the verdicts into the program's exit code.
 */
#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/FileUtils.h"
#include "support/Figure.h"

namespace bench {
namespace {

constexpr int kShort = 2;

struct Entry {
    std::string name;
    Bar bar;
    std::function<double()> measure;
};

std::vector<Entry>& entries() {
    // Figures in other source files are built before main, in no fixed order between files, so the
    // list is created on first use.
    static std::vector<Entry> instance;
    return instance;
}

void printLine(const std::string& title, const std::string& measured, Bar bar, bool ok) {
    fmt::print("{:<84} {:>9}  {} {:<6g} {}\n", title, measured, bar.isMinimum ? ">=" : "<=", bar.limit,
               ok ? "ok" : "SHORT");
    std::fflush(stdout);
}

bool holdsInOwnProcess(const std::string& title, const Entry& entry) {
    std::string folder = std::filesystem::temp_directory_path() / "bubble-bench-XXXXXX";
    const pid_t child = mkdtemp(folder.data()) ? fork() : -1;
    if (child == 0) {
        engine::FileUtils::getInstance()->setDataFolder(folder);
        engine::FileUtils::getInstance()->setContentFolder(BUBBLE_CONTENT_DIR);
        const double value = entry.measure();
        const bool ok = entry.bar.isMinimum ? value >= entry.bar.limit : value <= entry.bar.limit;
        printLine(title, fmt::format("{:.4g}", value), entry.bar, ok);
        std::exit(ok ? 0 : kShort);
    }
    int status = -1;
    if (child > 0) waitpid(child, &status, 0);
    std::filesystem::remove_all(folder);
    // Only 0 and kShort mean that the child printed its line. A status left at -1 by a failed
    // fork, or one from a signal, does not count as a normal exit, and the parent prints the line
    // instead.
    const bool reported = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == kShort);
    if (!reported) printLine(title, "crashed", entry.bar, false);
    return status == 0;
}

}  // namespace

Figure::Figure(std::string name, Bar bar, std::function<double()> measure) {
    entries().push_back({std::move(name), bar, std::move(measure)});
}

}  // namespace bench

/// Measures the figures whose title, "program: name", holds the argument, or all of them.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string program = std::filesystem::path(argv[0]).filename();
    program = program.substr(0, program.rfind("_bench"));

    bool allHold = true;
    for (const auto& entry : bench::entries()) {
        const std::string title = program + ": " + entry.name;
        // `&=` does not short-circuit, so later figures still run after one falls short.
        if (argc < 2 || title.find(argv[1]) != title.npos) allHold &= bench::holdsInOwnProcess(title, entry);
    }
    return allHold ? 0 : 1;
}
