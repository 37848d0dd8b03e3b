#include "kvstore/Database.h"
#include "kvstore/DatabaseDetail.h"

#include <fcntl.h>
#include <lmdb.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Sanitizers.h"

namespace kvstore::detail {
namespace {

constexpr unsigned kCheckTimeoutSeconds = 20;

enum class Walk { Forward, Backward };

/// What a reader sends up its pipe: the number of records that the tree's header counts, the transaction that wrote
/// the tree and the last page that its header names, then a frame for each record that the walk reaches (the key's and
/// the record's 32-bit sizes, then their bytes), then an empty key if it got to the end.
using Size = uint32_t;

/// Runs in the child, whose process ends right after, so it frees nothing.
void sendRecords(const std::filesystem::path& file, size_t room, Walk walk, int out) noexcept {
    MDB_env* source = nullptr;
    MDB_txn* reader = nullptr;
    MDB_cursor* cursor = nullptr;
    MDB_stat statistics;
    MDB_envinfo info;
    if (openEnvironment(file, source, room, MDB_RDONLY) != 0 || mdb_env_stat(source, &statistics) != 0 ||
        mdb_env_info(source, &info) != 0 || mdb_txn_begin(source, nullptr, MDB_RDONLY, &reader) != 0 ||
        mdb_cursor_open(reader, kRecords, &cursor) != 0) {
        return;
    }
    const uint64_t header[] = {statistics.ms_entries, info.me_last_txnid, info.me_last_pgno};
    if (!sendAll(out, header, sizeof header)) return;
    const bool forward = walk == Walk::Forward;
    MDB_val key, record;
    int status;
    for (MDB_cursor_op step = forward ? MDB_FIRST : MDB_LAST;
         (status = mdb_cursor_get(cursor, &key, &record, step)) == 0; step = forward ? MDB_NEXT : MDB_PREV) {
        const Size sizes[] = {Size(key.mv_size), Size(record.mv_size)};
        if (key.mv_size == 0 || sizes[0] != key.mv_size || sizes[1] != record.mv_size ||
            !sendAll(out, sizes, sizeof sizes) || !sendAll(out, key.mv_data, key.mv_size) ||
            !sendAll(out, record.mv_data, record.mv_size)) {
            return;
        }
    }
    const Size end[] = {0, 0};
    if (status == MDB_NOTFOUND) sendAll(out, end, sizeof end);
}

/// Reads a pipe as far as a frame reaches.
class Frames {
public:
    explicit Frames(int in) : _in(in) {}

    template <typename T>
    std::optional<T> take() {
        T value;
        if (!_take(&value, sizeof value)) return std::nullopt;
        return value;
    }

    std::optional<std::string> takeBytes(size_t size) {
        std::string bytes(size, '\0');
        if (!_take(bytes.data(), size)) return std::nullopt;
        return bytes;
    }

private:
    bool _take(void* into, size_t size) {
        for (auto* at = static_cast<char*>(into); size > 0;) {
            const ssize_t got = TEMP_FAILURE_RETRY(read(_in, at, size));
            if (got <= 0) return false;
            at += got;
            size -= size_t(got);
        }
        return true;
    }

    int _in;
};

/// Where the child's error output goes: nowhere, as a garbled page may have LMDB say anything, but in a sanitized build
/// into memory, where a checker's report, from our own code in the child, ends the process once the child has ended.
class CheckerOutput {
public:
#ifdef BUBBLE_ADDRESS_SANITIZER
    CheckerOutput() : _descriptor(memfd_create("walk-errors", MFD_CLOEXEC)) {}
    ~CheckerOutput() {
        if (_descriptor < 0) return;
        std::string said(size_t(std::max<off_t>(lseek(_descriptor, 0, SEEK_END), 0)), '\0');
        const bool read = pread(_descriptor, said.data(), said.size(), 0) == ssize_t(said.size());
        close(_descriptor);
        if (!read || (said.find("Sanitizer") == said.npos && said.find("runtime error") == said.npos)) return;
        sendAll(STDERR_FILENO, said.data(), said.size());
        base::logError("a walk of a store's file met a checker's report in its child process");
        std::abort();
    }
    void takeErrorOutput() const {
        if (_descriptor < 0 || dup2(_descriptor, STDERR_FILENO) < 0) close(STDERR_FILENO);
    }

private:
    int _descriptor;
#else
    void takeErrorOutput() const {
        close(STDERR_FILENO);
    }
#endif
};

/// The records that one walk reaches, in its own order, stopping before `boundary` when there is one.
struct WalkResult {
    bool opened = false;
    bool complete = false;
    uint64_t entries = 0;
    uint64_t transaction = 0;
    uint64_t lastPage = 0;
    std::vector<Reached> reached;
};

/// Reads what a child sends about one walk of the file. Nothing when no child can be had.
std::optional<WalkResult> walkInChild(const std::filesystem::path& file, size_t size, Walk walk,
                                      const std::string* boundary) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
    // A sanitized build keeps what a checker says in the child, which would otherwise read as a page that cannot be
    // read, and fails on it once the child has ended.
    const CheckerOutput checker;
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCoreDump{0, 0};
        setrlimit(RLIMIT_CORE, &noCoreDump);
        for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGALRM, SIGPIPE}) std::signal(signal, SIG_DFL);
        checker.takeErrorOutput();
        close(pipeEnds[0]);
        alarm(kCheckTimeoutSeconds);
        sendRecords(file, size, walk, pipeEnds[1]);
        // Not _exit: sanitizers and the host hang their own work on that.
        raise(SIGKILL);
    }
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        return std::nullopt;
    }

    // However the reading ends, a throw included, the child and the pipe end with it.
    const struct Reaper {
        pid_t child;
        int in;
        ~Reaper() {
            kill(child, SIGKILL);
            close(in);
            TEMP_FAILURE_RETRY(waitpid(child, nullptr, 0));
        }
    } reaper{child, pipeEnds[0]};

    WalkResult result;
    Frames frames(pipeEnds[0]);
    const auto header = frames.take<std::array<uint64_t, 3>>();
    result.opened = header.has_value();
    if (header) {
        result.entries = (*header)[0];
        result.transaction = (*header)[1];
        result.lastPage = (*header)[2];
    }
    // The index of the last record that verified.
    std::optional<size_t> lastSound;
    while (result.opened) {
        const auto sizes = frames.take<std::array<Size, 2>>();
        if (!sizes) break;
        const auto [keySize, recordSize] = *sizes;
        if (keySize == 0) {
            result.complete = true;
            break;
        }
        // A size that the file cannot hold, or a key out of order, is a page read wrongly: the walk ends there.
        if (keySize > size || recordSize > size) break;
        auto key = frames.takeBytes(keySize);
        auto record = key ? frames.takeBytes(recordSize) : std::nullopt;
        if (!record) break;
        // The store writes no longer key, and a new file could not take one.
        bool sound = key->size() <= Database::kMaxKeySize && verified(*key, *record);
        // The tree's first record is its mark. One whose key is damaged still verifies as the mark: its checksum
        // covers the mark's key, and its value is a mark's. It is no record that the tree lost.
        if (const auto value = sound ? std::nullopt : verified(kMarkKey, *record);
            value && markOf(*value) && (walk == Walk::Backward || !lastSound)) {
            *key = kMarkKey;
            sound = true;
        }
        if (sound) {
            // Going back, the walk ends where the first one got to.
            if (boundary && *key <= *boundary) break;
            if (const std::string* last = lastSound ? &result.reached[*lastSound].key : nullptr;
                last && (walk == Walk::Forward ? *key <= *last : *key >= *last)) {
                break;
            }
            lastSound = result.reached.size();
        }
        result.reached.push_back({std::move(*key), sound ? std::move(record) : std::nullopt});
    }
    return result;
}

}  // namespace

bool holdsAValue(const Reached& entry) {
    return entry.record.has_value();
}

bool allVerify(const std::vector<Reached>& reached) {
    return std::ranges::all_of(reached, holdsAValue);
}

namespace {

/// The records of the tree as its walks reach them, the tree's mark among them.
std::optional<Tree> readWalks(const std::filesystem::path& file, size_t size) {
    auto forward = walkInChild(file, size, Walk::Forward, nullptr);
    if (!forward) return std::nullopt;
    Tree tree{forward->opened,   forward->complete,          false, forward->entries, forward->transaction,
              forward->lastPage, std::move(forward->reached)};
    if (!tree.opened) return tree;
    // A root of no page gives an empty walk, which a header that counts records contradicts: there the root is what is
    // damaged, and the records are unreached rather than gone.
    const bool emptyAgainstItsCount = tree.reached.empty() && tree.entries > 0;
    tree.whole = tree.complete && tree.verifies() && !emptyAgainstItsCount;
    if (tree.whole && tree.entries != tree.reached.size()) {
        // A walk that read every record to the end is evidence, the count a claim; a walk from the other end tells
        // whether the tree leads to more than the first one found.
        const auto backward = walkInChild(file, size, Walk::Backward, nullptr);
        if (!backward) return std::nullopt;
        tree.whole =
            backward->complete && backward->reached.size() == tree.reached.size() && allVerify(backward->reached);
    }
    // A walk that got to the end reached every record, whether or not they all verify, and the count says whether it
    // was led past some.
    if (tree.complete) return tree;
    // Whatever stopped or misled the first walk, the records behind it can still be reached from the other end.
    const auto lastSound = std::ranges::find_if(tree.reached.rbegin(), tree.reached.rend(), holdsAValue);
    auto backward =
        walkInChild(file, size, Walk::Backward, lastSound == tree.reached.rend() ? nullptr : &lastSound->key);
    if (!backward) return std::nullopt;
    tree.reached.insert(tree.reached.end(), std::make_move_iterator(backward->reached.rbegin()),
                        std::make_move_iterator(backward->reached.rend()));
    return tree;
}

/// The tree's mark is taken out of what its walks reached and its header counts: it is no record.
Tree& withoutItsMark(Tree& tree) {
    const auto found = std::ranges::find(tree.reached, kMarkKey, &Reached::key);
    if (found == tree.reached.end()) return tree;
    if (found->record) tree.mark = markOf(*verified(found->key, *found->record));
    tree.reached.erase(found);
    if (tree.entries > 0) --tree.entries;
    // A mark that did not verify is no record lost.
    tree.whole = tree.whole || (tree.complete && tree.verifies() && tree.entries == tree.reached.size());
    return tree;
}

}  // namespace

/// Nothing when no child can be had.
std::optional<Tree> walkTree(const std::filesystem::path& file, size_t size) {
    auto tree = readWalks(file, size);
    if (tree) withoutItsMark(*tree);
    return tree;
}

}  // namespace kvstore::detail
