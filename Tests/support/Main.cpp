/*
 * Runs the selected test cases, each inside a Sandbox. With one case or none the program runs it
 * directly; with more, main() forks a child for each name, one after another, and the child
 * narrows the filter to that name and exits with the result. The parent runs no test itself and
 * only counts the exit statuses.
 */
#include <fnmatch.h>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/Strings.h"
#include "support/Sandbox.h"

namespace {

bool matchesAny(const std::string& patterns, const std::string& name) {
    return std::ranges::any_of(base::split(patterns, ":"), [&](const std::string& pattern) {
        // Without flags, "*" also matches slashes, as in the names of parameterised cases.
        return fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
    });
}

/// The full names of the cases that --gtest_filter lets through.
std::vector<std::string> selectedCases() {
    // The part before the dash selects and the part after it excludes: "A.*-A.slow" gives "A.*"
    // and "A.slow". An empty first part, as in "-A.slow", selects every case.
    const auto filter = base::split(GTEST_FLAG_GET(filter), "-");
    const testing::UnitTest& all = *testing::UnitTest::GetInstance();
    std::vector<std::string> names;
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(t)->name();
            const bool wanted = filter[0].empty() || matchesAny(filter[0], name);
            if (wanted && !(filter.size() > 1 && matchesAny(filter[1], name))) names.push_back(name);
        }
    }
    return names;
}

int runHere() {
    const support::Sandbox sandbox;
    return RUN_ALL_TESTS();
}

bool passesInOwnProcess(const std::string& name) {
    // Output still buffered at the fork would be printed by both processes.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        GTEST_FLAG_SET(filter, name);
        std::exit(runHere());
    }
    // Stays at -1 if the fork or the wait fails, which then counts as a failed case.
    int status = -1;
    waitpid(child, &status, 0);
    if (status != 0)
        std::printf("[  FAILED  ] %s (%s)\n", name.c_str(),
                    WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "exit status");
    return status == 0;
}

/// Prints failures only; the parent process prints the totals.
class FailurePrinter : public testing::EmptyTestEventListener {
    void OnTestPartResult(const testing::TestPartResult& result) override {
        if (!result.failed()) return;
        std::printf("%s:%d: %s\n", result.file_name() ? result.file_name() : "?", result.line_number(),
                    result.message());
        std::fflush(stdout);
    }
};

}  // namespace

/// CTest asks for one case at a time. Run by hand with several, the program gives each its own process all the same.
int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    const auto names = selectedCases();
    if (names.size() <= 1) return runHere();

    auto& listeners = testing::UnitTest::GetInstance()->listeners();
    // Release() hands ownership back, hence the delete. This comes before the forks, so the
    // children inherit the short printer.
    delete listeners.Release(listeners.default_result_printer());
    listeners.Append(new FailurePrinter);
    const size_t passed = std::ranges::count_if(names, passesInOwnProcess);
    std::printf("%zu passed, %zu failed\n", passed, names.size() - passed);
    return passed == names.size() ? 0 : 1;
}
