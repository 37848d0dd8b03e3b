#include "kvstore/Database.h"

#include <fcntl.h>
#include <lmdb.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <bit>
#include <csignal>
#include <cstring>
#include <utility>
#include <vector>

#include "base/Files.h"
#include "base/Log.h"

namespace kvstore {
namespace {

/// Address space only: the file grows as it fills.
constexpr size_t kInitialMapSize = size_t{64} << 20;
constexpr MDB_dbi kRecords = 1;
constexpr size_t kChecksumSize = 4;
constexpr unsigned kCheckTimeoutSeconds = 20;

size_t sizeOf(const std::filesystem::path& file) {
    std::error_code error;
    const size_t size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

MDB_val toValue(std::string_view bytes) {
    return {bytes.size(), const_cast<char*>(bytes.data())};
}

std::string_view toView(const MDB_val& value) {
    return {static_cast<const char*>(value.mv_data), value.mv_size};
}

uint32_t checksum(std::string_view key, std::string_view value) {
    uLong sum = crc32_z(0, reinterpret_cast<const Bytef*>(key.data()), key.size());
    if (!value.empty()) sum = crc32_z(sum, reinterpret_cast<const Bytef*>(value.data()), value.size());
    return static_cast<uint32_t>(sum);
}

/// The value of a record, when its checksum holds.
std::optional<std::string_view> verified(std::string_view key, std::string_view record) {
    if (record.size() < kChecksumSize) return std::nullopt;
    const std::string_view value = record.substr(kChecksumSize);
    const uint32_t sum = checksum(key, value);
    return std::memcmp(&sum, record.data(), kChecksumSize) == 0 ? std::optional(value) : std::nullopt;
}

/// LMDB cannot compare the keys of a table that was never opened.
int openRecords(MDB_env* environment) {
    MDB_txn* transaction = nullptr;
    int status = mdb_txn_begin(environment, nullptr, MDB_RDONLY, &transaction);
    if (status != 0) return status;
    MDB_dbi table;
    status = mdb_dbi_open(transaction, nullptr, 0, &table);
    mdb_txn_abort(transaction);
    return status;
}

/// Commits go to the page cache with write(), not through the map: they survive a kill, and a full disk is an error
/// code instead of a signal.
int openEnvironment(const std::filesystem::path& file, MDB_env*& environment, size_t room, unsigned flags = 0) {
    int status = mdb_env_create(&environment);
    if (status != 0) return status;
    mdb_env_set_mapsize(environment, std::max(kInitialMapSize, std::bit_ceil(room) * 2));
    status = mdb_env_open(environment, file.c_str(), MDB_NOSUBDIR | MDB_NOSYNC | MDB_NOLOCK | flags, 0600);
    if (status == 0) status = openRecords(environment);
    if (status != 0) mdb_env_close(environment);
    return status;
}

enum class Walk { Forward, Backward };

/// What a reader sends up its pipe: the number of records that the file counts, then a frame for each record that the
/// walk reaches (the key's and the record's 32-bit sizes, then their bytes), then an empty key if it got to the end.
using Size = uint32_t;

bool sendAll(int out, const void* bytes, size_t size) noexcept {
    for (auto* at = static_cast<const char*>(bytes); size > 0;) {
        const ssize_t sent = TEMP_FAILURE_RETRY(write(out, at, size));
        if (sent <= 0) return false;
        at += sent;
        size -= size_t(sent);
    }
    return true;
}

/// Runs in the child, whose process ends right after, so it frees nothing.
void sendRecords(const std::filesystem::path& file, size_t room, Walk walk, int out) noexcept {
    MDB_env* source = nullptr;
    MDB_txn* reader = nullptr;
    MDB_cursor* cursor = nullptr;
    MDB_stat statistics;
    if (openEnvironment(file, source, room, MDB_RDONLY) != 0 || mdb_env_stat(source, &statistics) != 0 ||
        mdb_txn_begin(source, nullptr, MDB_RDONLY, &reader) != 0 || mdb_cursor_open(reader, kRecords, &cursor) != 0) {
        return;
    }
    const uint64_t entries = statistics.ms_entries;
    if (!sendAll(out, &entries, sizeof entries)) return;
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

/// The verified records that one walk reaches, in key order, stopping before `boundary` when there is one.
struct WalkResult {
    bool opened = false;
    bool complete = false;
    uint64_t entries = 0;
    size_t reached = 0;
    size_t failed = 0;
    std::vector<std::pair<std::string, std::string>> records;
};

/// Reads what a child sends about one walk of the file. Nothing when no child can be had.
std::optional<WalkResult> walkInChild(const std::filesystem::path& file, size_t size, Walk walk,
                                      const std::string* boundary) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCoreDump{0, 0};
        setrlimit(RLIMIT_CORE, &noCoreDump);
        for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGALRM, SIGPIPE}) std::signal(signal, SIG_DFL);
        close(STDERR_FILENO);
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
    const auto entries = frames.take<uint64_t>();
    result.opened = entries.has_value();
    result.entries = entries.value_or(0);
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
        ++result.reached;
        // The store writes no longer key, and a new file could not take one.
        if (key->size() > Database::kMaxKeySize || !verified(*key, *record)) {
            ++result.failed;
            continue;
        }
        // Going back, the walk ends where the first one got to.
        if (boundary && *key <= *boundary) break;
        if (const auto& kept = result.records;
            !kept.empty() && (walk == Walk::Forward ? *key <= kept.back().first : *key >= kept.back().first)) {
            break;
        }
        result.records.emplace_back(std::move(*key), std::move(*record));
    }
    return result;
}

/// A file that lives in memory only, so that a full disk cannot pass for damage.
class MemoryFile {
public:
    MemoryFile() : _descriptor(memfd_create("store", MFD_CLOEXEC)) {}
    MemoryFile(const MemoryFile&) = delete;
    ~MemoryFile() {
        if (_descriptor >= 0) close(_descriptor);
    }

    bool exists() const { return _descriptor >= 0; }
    bool write(std::string_view bytes) const { return sendAll(_descriptor, bytes.data(), bytes.size()); }
    std::string path() const { return "/proc/self/fd/" + std::to_string(_descriptor); }

private:
    int _descriptor;
};

/// A new file of the records, which are in key order. The last record is written once more in a second commit, so that
/// both of LMDB's headers describe every record.
std::optional<std::string> build(const std::vector<std::pair<std::string, std::string>>& records) {
    const MemoryFile scratch;
    if (!scratch.exists()) return std::nullopt;
    size_t room = 0;
    for (const auto& [key, record] : records) room += key.size() + record.size();
    MDB_env* target = nullptr;
    if (openEnvironment(scratch.path(), target, room) != 0) return std::nullopt;
    // The second time, the record is removed first, so that the commit does write.
    const auto commit = [&](auto begin, auto end, bool again) {
        MDB_txn* writer = nullptr;
        if (mdb_txn_begin(target, nullptr, 0, &writer) != 0) return false;
        for (auto record = begin; record != end; ++record) {
            MDB_val key = toValue(record->first), data = toValue(record->second);
            if ((again && mdb_del(writer, kRecords, &key, nullptr) != 0) ||
                mdb_put(writer, kRecords, &key, &data, again ? 0 : MDB_APPEND) != 0) {
                mdb_txn_abort(writer);
                return false;
            }
        }
        return mdb_txn_commit(writer) == 0;
    };
    const bool built = commit(records.begin(), records.end(), false) &&
                       (records.empty() || commit(records.end() - 1, records.end(), true));
    mdb_env_close(target);
    return built ? base::readFile(scratch.path()) : std::nullopt;
}

/// LMDB keeps its header twice, in the first two pages, and refuses a file when either is damaged. Each describes a
/// whole tree, the newest or the one before, so a copy of the file whose damaged header is replaced by the other opens.
std::unique_ptr<MemoryFile> withOtherHeader(const std::string& bytes, size_t damaged) {
    const size_t pageSize = size_t(sysconf(_SC_PAGESIZE));
    if (bytes.size() < 2 * pageSize) return nullptr;
    std::string mended = bytes;
    mended.replace(damaged * pageSize, pageSize, bytes, (1 - damaged) * pageSize, pageSize);
    auto copy = std::make_unique<MemoryFile>();
    return copy->exists() && copy->write(mended) ? std::move(copy) : nullptr;
}

/// What can be read of the tree that the newest sound header of a file describes.
struct Tree {
    bool opened = false;
    bool whole = false;
    uint64_t entries = 0;
    size_t failed = 0;
    std::vector<std::pair<std::string, std::string>> records;

    /// Those that the header counts and that could not be read, or those that did not verify.
    size_t dropped() const { return std::max<size_t>(entries > records.size() ? entries - records.size() : 0, failed); }
};

/// Nothing when no child can be had.
std::optional<Tree> readTree(const std::filesystem::path& file, size_t size) {
    auto forward = walkInChild(file, size, Walk::Forward, nullptr);
    if (!forward) return std::nullopt;
    Tree tree{forward->opened, forward->complete && forward->reached == forward->entries, forward->entries,
              forward->failed, std::move(forward->records)};
    if (tree.opened && !tree.whole) {
        // Whatever stopped or misled the first walk, the records behind it can still be reached from the other end.
        const std::string* boundary = tree.records.empty() ? nullptr : &tree.records.back().first;
        auto backward = walkInChild(file, size, Walk::Backward, boundary);
        if (!backward) return std::nullopt;
        tree.failed += backward->failed;
        tree.records.insert(tree.records.end(), std::make_move_iterator(backward->records.rbegin()),
                            std::make_move_iterator(backward->records.rend()));
    }
    return tree;
}

}  // namespace

std::unique_ptr<Database> Database::open(const std::filesystem::path& file) {
    MDB_env* environment = nullptr;
    if (const int status = openEnvironment(file, environment, sizeOf(file)); status != 0) {
        base::logError("cannot open the store {}: {}", file.string(), mdb_strerror(status));
        return nullptr;
    }
    return std::unique_ptr<Database>(new Database(environment));
}

Database::Salvage Database::salvage(const std::filesystem::path& file) {
    using Outcome = Salvage::Outcome;
    Salvage salvage;
    const size_t size = sizeOf(file);
    if (size == 0) {
        salvage.outcome = Outcome::Unreadable;
        return salvage;
    }
    auto best = readTree(file, size);
    if (!best) return salvage;
    const bool sound = best->opened && best->whole && best->failed == 0;
    if (!sound) {
        // The tree of the other header may have got past the damage, or the damage may be in a header. The newest tree
        // wins a tie, so that a record that its last write removed does not come back.
        const auto bytes = base::readFile(file);
        for (const size_t damaged : {1, 0}) {
            const auto copy = bytes ? withOtherHeader(*bytes, damaged) : nullptr;
            auto other = copy ? readTree(copy->path(), size) : std::nullopt;
            if (other && other->opened && (!best->opened || other->dropped() < best->dropped()))
                best = std::move(other);
        }
    }
    if (!best->opened) {
        salvage.outcome = Outcome::Unreadable;
        return salvage;
    }
    salvage.kept = best->records.size();
    salvage.dropped = best->dropped();
    auto bytes = build(best->records);
    if (!bytes) {
        if (!sound) salvage.outcome = Outcome::Unbuilt;
        return salvage;
    }
    salvage.bytes = std::move(*bytes);
    salvage.outcome = sound ? Outcome::Sound : Outcome::Partial;
    return salvage;
}

Database::~Database() {
    mdb_env_close(_environment);
}

std::optional<std::string> Database::get(std::string_view key) const {
    MDB_txn* transaction = nullptr;
    if (mdb_txn_begin(_environment, nullptr, MDB_RDONLY, &transaction) != 0) return std::nullopt;
    MDB_val name = toValue(key), record;
    std::optional<std::string> value;
    if (mdb_get(transaction, kRecords, &name, &record) == 0) value = verified(key, toView(record));
    mdb_txn_abort(transaction);
    return value;
}

bool Database::put(std::string_view key, std::optional<std::string_view> value) {
    std::optional<std::string> record;
    if (value) {
        const uint32_t sum = checksum(key, *value);
        record.emplace(reinterpret_cast<const char*>(&sum), kChecksumSize).append(*value);
    }
    int status;
    while ((status = _commit(key, record)) == MDB_MAP_FULL) {
        MDB_envinfo info;
        mdb_env_info(_environment, &info);
        if (mdb_env_set_mapsize(_environment, info.me_mapsize * 2) != 0) break;
    }
    if (status == 0) return true;
    const char* path = "";
    mdb_env_get_path(_environment, &path);
    base::logError("cannot write to the store {}: {}", path, mdb_strerror(status));
    return false;
}

int Database::_commit(std::string_view key, std::optional<std::string_view> record) {
    MDB_txn* transaction = nullptr;
    int status = mdb_txn_begin(_environment, nullptr, 0, &transaction);
    if (status != 0) return status;

    MDB_val name = toValue(key), data;
    const bool present = mdb_get(transaction, kRecords, &name, &data) == 0;
    const bool unchanged = record ? present && toView(data) == *record : !present;
    if (!unchanged) {
        data = toValue(record.value_or(""));
        status =
            record ? mdb_put(transaction, kRecords, &name, &data, 0) : mdb_del(transaction, kRecords, &name, nullptr);
        if (status == 0) return mdb_txn_commit(transaction);
    }
    mdb_txn_abort(transaction);
    return status;
}

int Database::duplicateDescriptor() const {
    int descriptor = -1;
    mdb_env_get_fd(_environment, &descriptor);
    return fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
}

}  // namespace kvstore
