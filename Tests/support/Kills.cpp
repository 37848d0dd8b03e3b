#include "support/Kills.h"

#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unordered_set>

namespace support {
namespace {

/// What a child says, as its exit status, when it cannot be traced, and when its body threw or failed a check.
constexpr int kUntraceable = 111;
constexpr int kBodyFailed = 112;
/// The stop of a traced system call, told from a trap that a signal brings (PTRACE_O_TRACESYSGOOD).
constexpr int kSystemCallStop = SIGTRAP | 0x80;

/// Calls that may change a file whatever their arguments. Those that newer ports (arm64) left out for their *at forms
/// are named where they exist.
const std::unordered_set<uint64_t>& changingCalls() {
    static const std::unordered_set<uint64_t> calls{
#ifdef SYS_creat
        SYS_creat,     SYS_link,     SYS_symlink,         SYS_rename,   SYS_unlink,    SYS_mkdir,
        SYS_rmdir,
#endif
        SYS_write,     SYS_pwrite64, SYS_writev,          SYS_pwritev,  SYS_pwritev2,  SYS_fsync,
        SYS_fdatasync, SYS_syncfs,   SYS_sync_file_range, SYS_msync,    SYS_truncate,  SYS_ftruncate,
        SYS_fallocate, SYS_linkat,   SYS_symlinkat,       SYS_renameat, SYS_renameat2, SYS_unlinkat,
        SYS_mkdirat,   SYS_splice,   SYS_copy_file_range, SYS_sendfile};
    return calls;
}

/// Whether an open with these flags may change the file: it may create, empty or write it. Opening to read or to list
/// leaves the disk as it was.
bool opensForAChange(uint64_t flags) {
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

/// Whether the child stopped on its way into a call that may change a file. Other calls, reading and waiting, leave the
/// disk as it was, so a kill at them finds what a kill at the next changing call finds.
bool entersAChange(pid_t child) {
    __ptrace_syscall_info info{};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0 || info.op != PTRACE_SYSCALL_INFO_ENTRY)
        return false;
    switch (info.entry.nr) {
#ifdef SYS_open
        case SYS_open: return opensForAChange(info.entry.args[1]);
#endif
        case SYS_openat: return opensForAChange(info.entry.args[2]);
        // Its flags lie in the child's memory. Counting one that only reads costs a kill that finds what the next
        // change's kill finds.
        case SYS_openat2: return true;
        default: return changingCalls().contains(info.entry.nr);
    }
}

/// Waits for the child's next stop or end; false, with the reason, should it be lost to us.
bool nextStateOf(pid_t child, int& status) {
    if (TEMP_FAILURE_RETRY(waitpid(child, &status, 0)) == child) return true;
    ADD_FAILURE() << "the traced child was lost: " << std::strerror(errno);
    return false;
}

}  // namespace

bool killAtSystemCall(int call, const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(kUntraceable);
        raise(SIGSTOP);
        // The child must never return into the test program, which would run on in it; and a check that fails in
        // it is told to the parent by its status, as the parent cannot see it.
        testing::TestPartResultArray failures;
        const testing::ScopedFakeTestPartResultReporter catcher(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        try {
            body();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "the body threw: %s\n", error.what());
            _exit(kBodyFailed);
        } catch (...) {
            _exit(kBodyFailed);
        }
        for (int n = 0; n < failures.size(); ++n) {
            const testing::TestPartResult& failure = failures.GetTestPartResult(n);
            std::fprintf(stderr, "%s:%d: %s\n", failure.file_name() ? failure.file_name() : "?", failure.line_number(),
                         failure.message());
        }
        _exit(failures.size() > 0 ? kBodyFailed : 0);
    }
    int status = 0;
    if (!nextStateOf(child, status)) return false;
    if (WIFEXITED(status)) {
        ADD_FAILURE() << (WEXITSTATUS(status) == kUntraceable
                              ? "the child could not be traced: the test runs under a tracer already, or a system "
                                "call filter or kernel.yama.ptrace_scope above 1 refuses ptrace"
                              : "the child ended before it was traced");
        return false;
    }
    // Should the test end in between, the child goes with it.
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int calls = 0, signal = 0;
    for (;;) {
        ptrace(PTRACE_SYSCALL, child, nullptr, signal);
        if (!nextStateOf(child, status)) {
            kill(child, SIGKILL);
            return false;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << (WIFEXITED(status) && WEXITSTATUS(status) == kBodyFailed ? "the body failed in the child"
                                                                            : "the child failed")
                << ", status " << status;
            return false;
        }
        // A signal that stopped it is passed on, as it would have come untraced.
        signal = WSTOPSIG(status) == kSystemCallStop || WSTOPSIG(status) == SIGSTOP ? 0 : WSTOPSIG(status);
        if (WSTOPSIG(status) == kSystemCallStop && entersAChange(child) && calls++ == call) {
            kill(child, SIGKILL);
            nextStateOf(child, status);
            return true;
        }
    }
}

}  // namespace support
