#include "kvstore/Database.h"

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
#include <map>
#include <set>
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

/// What a reader sends up its pipe: the number of records that the tree's header counts and the transaction that wrote
/// the tree, then a frame for each record that the walk reaches (the key's and the record's 32-bit sizes, then their
/// bytes), then an empty key if it got to the end.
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
    MDB_envinfo info;
    if (openEnvironment(file, source, room, MDB_RDONLY) != 0 || mdb_env_stat(source, &statistics) != 0 ||
        mdb_env_info(source, &info) != 0 || mdb_txn_begin(source, nullptr, MDB_RDONLY, &reader) != 0 ||
        mdb_cursor_open(reader, kRecords, &cursor) != 0) {
        return;
    }
    const uint64_t header[] = {statistics.ms_entries, info.me_last_txnid};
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

using Records = std::vector<std::pair<std::string, std::string>>;

/// A record that a walk reached, with no value when it does not verify. Such a key may be damaged too.
struct Reached {
    std::string key;
    std::optional<std::string> record;
};

/// The records that one walk reaches, in its own order, stopping before `boundary` when there is one.
struct WalkResult {
    bool opened = false;
    bool complete = false;
    uint64_t entries = 0;
    uint64_t transaction = 0;
    std::vector<Reached> reached;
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
    const auto header = frames.take<std::array<uint64_t, 2>>();
    result.opened = header.has_value();
    if (header) {
        result.entries = (*header)[0];
        result.transaction = (*header)[1];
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
        const bool sound = key->size() <= Database::kMaxKeySize && verified(*key, *record);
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
std::optional<std::string> build(const Records& records) {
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

/// What a header says of its tree, read from its bytes where LMDB refuses it. After the page's own 16 bytes a header
/// holds the magic number and version (4 + 4), an address and the map's size (8 + 8), the records of the table of free
/// pages and of the table of records (48 each, the fifth 8 bytes of which count its entries), the last page used (8)
/// and the transaction that wrote it (8).
struct HeaderFields {
    uint64_t entries = 0;
    uint64_t transaction = 0;
};

HeaderFields headerFields(const std::string& bytes, size_t header) {
    constexpr size_t kEntriesAt = 16 + 24 + 48 + 32, kTransactionAt = 16 + 24 + 96 + 8;
    const size_t pageSize = size_t(sysconf(_SC_PAGESIZE));
    HeaderFields fields;
    if (bytes.size() < (header + 1) * pageSize) return fields;
    std::memcpy(&fields.entries, bytes.data() + header * pageSize + kEntriesAt, sizeof fields.entries);
    std::memcpy(&fields.transaction, bytes.data() + header * pageSize + kTransactionAt, sizeof fields.transaction);
    return fields;
}

/// What can be read of the tree that one header describes: the records that the walks reached, in key order, and
/// where they did not meet, the number of records that the header counts beyond those.
struct Tree {
    bool opened = false;
    bool whole = false;
    uint64_t entries = 0;
    uint64_t transaction = 0;
    std::vector<Reached> reached;
    /// The records that no walk reached lie before `reached[gapAt]`.
    size_t gapAt = 0;
    size_t unreached = 0;

    bool sound() const {
        return opened && whole &&
               std::ranges::all_of(reached, [](const Reached& entry) { return entry.record.has_value(); });
    }
};

/// Nothing when no child can be had.
std::optional<Tree> readTree(const std::filesystem::path& file, size_t size) {
    auto forward = walkInChild(file, size, Walk::Forward, nullptr);
    if (!forward) return std::nullopt;
    Tree tree{forward->opened, forward->complete && forward->reached.size() == forward->entries, forward->entries,
              forward->transaction, std::move(forward->reached)};
    tree.gapAt = tree.reached.size();
    if (tree.opened && !tree.whole) {
        // Whatever stopped or misled the first walk, the records behind it can still be reached from the other end.
        const auto lastSound = std::ranges::find_if(tree.reached.rbegin(), tree.reached.rend(),
                                                    [](const Reached& entry) { return entry.record.has_value(); });
        auto backward =
            walkInChild(file, size, Walk::Backward, lastSound == tree.reached.rend() ? nullptr : &lastSound->key);
        if (!backward) return std::nullopt;
        tree.reached.insert(tree.reached.end(), std::make_move_iterator(backward->reached.rbegin()),
                            std::make_move_iterator(backward->reached.rend()));
        tree.unreached = tree.entries > tree.reached.size() ? tree.entries - tree.reached.size() : 0;
    }
    return tree;
}

/// The records that a damaged file keeps.
struct Settled {
    Records records;
    size_t dropped = 0;
    size_t takenOlder = 0;
};

/// The newest tree is the truth where it can be read: a record that it gives keeps its value, and one that it no
/// longer holds does not come back. Between two of its records that verify, or before the first or after the last, it
/// may hold records that it cannot give, those that did not verify and those that no walk reached; these are taken from
/// the older tree, one write older, where that holds them, and the others are dropped.
Settled settle(Tree& newest, const Tree* older) {
    std::map<std::string_view, const std::string*> olderRecords;
    if (older) {
        for (const Reached& entry : older->reached) {
            if (entry.record) olderRecords.emplace(entry.key, &*entry.record);
        }
    }
    Settled settled;
    // The stretch after the last record that verified, and what the newest tree holds there and cannot give.
    std::optional<std::string> after;
    size_t missing = 0;
    std::set<std::string_view> unverified;
    const auto fill = [&](const std::string* before) {
        if (missing == 0) return;
        const auto first = after ? olderRecords.upper_bound(*after) : olderRecords.begin();
        const auto last = before ? olderRecords.lower_bound(*before) : olderRecords.end();
        // Where the key of a record that did not verify reads as it did, the older tree holds that same record.
        size_t named = 0, others = 0;
        for (auto found = first; found != last; ++found) ++(unverified.contains(found->first) ? named : others);
        const size_t unnamed = missing - std::min(named, missing);
        // With as many records unnamed as the older tree holds here or more, it holds every one of them, short of any
        // that the last write added. With more, the last write removed some of them, and the newest tree cannot say
        // which: all are kept, as a removed record back costs less than a live one lost.
        for (auto found = first; found != last; ++found) {
            if (unnamed == 0 && !unverified.contains(found->first)) continue;
            settled.records.emplace_back(found->first, *found->second);
            ++settled.takenOlder;
        }
        settled.dropped += unnamed > others ? unnamed - others : 0;
        missing = 0;
        unverified.clear();
    };
    for (size_t at = 0;; ++at) {
        if (at == newest.gapAt) missing += newest.unreached;
        if (at == newest.reached.size()) break;
        Reached& entry = newest.reached[at];
        if (!entry.record) {
            ++missing;
            unverified.insert(entry.key);
            continue;
        }
        fill(&entry.key);
        after = entry.key;
        settled.records.emplace_back(std::move(entry.key), std::move(*entry.record));
    }
    fill(nullptr);
    // A damaged page can show records that it does not hold, which do not verify: the header's count bounds the loss.
    const size_t given = settled.records.size() - settled.takenOlder;
    settled.dropped = std::min<size_t>(settled.dropped, newest.entries > given ? newest.entries - given : 0);
    return settled;
}

/// The newest tree that a damaged file holds, and the one a write older when both headers can be read.
struct Trees {
    Tree newest;
    std::optional<Tree> older;
    /// A header is damaged so that nothing tells which of the two trees was the newer: `newest` may be the older one.
    bool newestUnknown = false;
};

/// Every commit writes the header of its transaction's parity and numbers it one past the other, so the two headers
/// name consecutive transactions, or both name none in a file never written. Anything else is a damaged number.
bool consecutive(uint64_t a, uint64_t b) {
    return a + 1 == b || b + 1 == a || (a == 0 && b == 0);
}

/// Whether the two headers of a file that LMDB opened name consecutive transactions. LMDB trusts the numbers and takes
/// the higher one's tree, so one damaged lower gives the tree from before the last write, which reads as sound. True
/// when the headers cannot be read here: that is no sign of damage.
bool headersAgree(const std::filesystem::path& file) {
    const size_t pageSize = size_t(sysconf(_SC_PAGESIZE));
    std::string bytes(2 * pageSize, '\0');
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return true;
    const ssize_t got = TEMP_FAILURE_RETRY(pread(descriptor, bytes.data(), bytes.size(), 0));
    close(descriptor);
    if (got != ssize_t(bytes.size())) return true;
    return consecutive(headerFields(bytes, 0).transaction, headerFields(bytes, 1).transaction);
}

/// Nothing when no child can be had.
std::optional<Trees> readTrees(const std::filesystem::path& file, size_t size) {
    const auto bytes = base::readFile(file);
    std::optional<Tree> trees[2];
    for (const size_t damaged : {0, 1}) {
        const auto copy = bytes ? withOtherHeader(*bytes, damaged) : nullptr;
        if (copy && !(trees[damaged] = readTree(copy->path(), size))) return std::nullopt;
        if (trees[damaged] && !trees[damaged]->opened) trees[damaged].reset();
    }
    if (!trees[0] || !trees[1]) {
        // With one header unreadable, the other's tree is all there is. Where the damaged one still says that it was
        // written one write later, the tree that remains is one write older, and the newest gives none of its records;
        // its count of them is believed where one write could make it.
        // Where it reads as written one write earlier, the tree that remains is the newest; where it names neither,
        // nothing tells, and the tree that remains counts as the newest with that said.
        const size_t damaged = trees[0] ? 0 : 1;
        auto& only = trees[damaged];
        if (!only) return Trees{};
        const HeaderFields newer = headerFields(*bytes, damaged);
        if (newer.transaction != only->transaction + 1) {
            return Trees{std::move(*only), std::nullopt, newer.transaction + 1 != only->transaction};
        }
        Tree newest{.opened = true, .entries = only->entries, .transaction = newer.transaction};
        if (newer.entries + 1 >= only->entries && newer.entries <= only->entries + 1) newest.entries = newer.entries;
        newest.unreached = newest.entries;
        return Trees{std::move(newest), std::move(only)};
    }
    const bool known = consecutive(trees[0]->transaction, trees[1]->transaction);
    if (trees[0]->transaction == trees[1]->transaction) return Trees{std::move(*trees[0]), std::nullopt, !known};
    const size_t newer = trees[0]->transaction > trees[1]->transaction ? 0 : 1;
    return Trees{std::move(*trees[newer]), std::move(trees[1 - newer]), !known};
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
    auto first = readTree(file, size);
    if (!first) return salvage;
    const bool agree = headersAgree(file);
    const bool sound = first->sound() && agree;
    // Should no child be had for the headers' readings, the line still says why a file read whole is set aside.
    salvage.newestUnknown = !agree;
    std::optional<Tree> older;
    if (!sound) {
        // The damage may be in a header, or in the newest tree only, where the older one can still give what it lost.
        // Without a child for each header, the first reading is all there is.
        if (auto trees = readTrees(file, size)) {
            if (trees->newest.opened || !first->opened) first = std::move(trees->newest);
            older = std::move(trees->older);
            salvage.newestUnknown = salvage.newestUnknown || trees->newestUnknown;
        }
    }
    Tree& newest = *first;
    if (!newest.opened) {
        salvage.outcome = Outcome::Unreadable;
        return salvage;
    }
    Settled settled = settle(newest, older ? &*older : nullptr);
    salvage.kept = settled.records.size();
    salvage.dropped = settled.dropped;
    salvage.takenOlder = settled.takenOlder;
    auto bytes = build(settled.records);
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
