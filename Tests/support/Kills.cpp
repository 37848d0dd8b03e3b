#include "support/Kills.h"

#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <unordered_set>

namespace support {
namespace {

/// What a child says when it cannot be traced, as its exit status.
constexpr int kUntraceable = 111;
/// The stop of a traced system call, told from a trap that a signal brings (PTRACE_O_TRACESYSGOOD).
constexpr int kSystemCallStop = SIGTRAP | 0x80;

/// Whether the child stopped on its way into a call that may change a file. Other calls, reading and waiting, leave the
/// disk as it was, so a kill at them finds what a kill at the next changing call finds.
bool entersAChange(pid_t child) {
    static const std::unordered_set<uint64_t> changes{
        SYS_open,     SYS_openat,   SYS_creat,     SYS_write,     SYS_pwrite64, SYS_writev,          SYS_pwritev,
        SYS_pwritev2, SYS_fsync,    SYS_fdatasync, SYS_msync,     SYS_truncate, SYS_ftruncate,       SYS_fallocate,
        SYS_link,     SYS_linkat,   SYS_symlink,   SYS_symlinkat, SYS_rename,   SYS_renameat,        SYS_renameat2,
        SYS_unlink,   SYS_unlinkat, SYS_mkdir,     SYS_mkdirat,   SYS_rmdir,    SYS_copy_file_range, SYS_sendfile};
    __ptrace_syscall_info info{};
    return ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) > 0 && info.op == PTRACE_SYSCALL_INFO_ENTRY &&
           changes.contains(info.entry.nr);
}

}  // namespace

bool killAtSystemCall(int call, const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(kUntraceable);
        raise(SIGSTOP);
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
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
        waitpid(child, &status, 0);
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed, status " << status;
            return false;
        }
        // A signal that stopped it is passed on, as it would have come untraced.
        signal = WSTOPSIG(status) == kSystemCallStop || WSTOPSIG(status) == SIGSTOP ? 0 : WSTOPSIG(status);
        if (WSTOPSIG(status) == kSystemCallStop && entersAChange(child) && calls++ == call) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return true;
        }
    }
}

}  // namespace support
