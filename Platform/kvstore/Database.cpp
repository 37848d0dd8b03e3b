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
#include <functional>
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

/// What a reader sends up its pipe: the number of records that the tree's header counts, the transaction that wrote
/// the tree and the last page that its header names, then a frame for each record that the walk reaches (the key's and
/// the record's 32-bit sizes, then their bytes), then an empty key if it got to the end.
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
    uint64_t lastPage = 0;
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
/// whole tree, the newest or the one before. After the page's own 16 bytes a header holds the magic number and version
/// (4 + 4), an address and the map's size (8 + 8), the records of the table of free pages and of the table of records
/// (48 each: 4 bytes of page size or padding, 2 of flags, then its depth (2), its counts of branch, leaf and overflow
/// pages and of entries, and its root (8 each)), the last page used (8) and the transaction that wrote it (8).
constexpr size_t kHeaderPages = 2;
constexpr size_t kRecordsTableAt = 16 + 24 + 48;
constexpr size_t kEntriesAt = kRecordsTableAt + 32, kRootAt = kRecordsTableAt + 40;
constexpr size_t kLastPageAt = kRecordsTableAt + 48, kTransactionAt = kLastPageAt + 8;
/// What a header says of its tree runs from the depth of its table of records to the end of the header.
constexpr size_t kTreeAt = kRecordsTableAt + 6, kTreeEnd = kTransactionAt + 8;
/// The root of a tree that holds no record.
constexpr uint64_t kNoPage = ~uint64_t{0};

size_t pageSize() {
    return size_t(sysconf(_SC_PAGESIZE));
}

/// What a header says of its tree, read from its bytes where LMDB refuses it.
struct HeaderFields {
    uint64_t entries = 0;
    uint64_t root = 0;
    uint64_t lastPage = 0;
    uint64_t transaction = 0;
};

HeaderFields headerFields(const std::string& bytes, size_t header) {
    HeaderFields fields;
    if (bytes.size() < (header + 1) * pageSize()) return fields;
    const char* at = bytes.data() + header * pageSize();
    std::memcpy(&fields.entries, at + kEntriesAt, sizeof fields.entries);
    std::memcpy(&fields.root, at + kRootAt, sizeof fields.root);
    std::memcpy(&fields.lastPage, at + kLastPageAt, sizeof fields.lastPage);
    std::memcpy(&fields.transaction, at + kTransactionAt, sizeof fields.transaction);
    return fields;
}

/// A copy of the file whose two headers are both `header`, so that LMDB reads the tree that it describes.
std::unique_ptr<MemoryFile> withHeaders(const std::string& bytes, std::string_view header) {
    std::string copy = bytes;
    for (size_t page = 0; page < kHeaderPages; ++page) copy.replace(page * pageSize(), pageSize(), header);
    auto file = std::make_unique<MemoryFile>();
    return file->exists() && file->write(copy) ? std::move(file) : nullptr;
}

std::unique_ptr<MemoryFile> withOtherHeader(const std::string& bytes, size_t damaged) {
    if (bytes.size() < kHeaderPages * pageSize()) return nullptr;
    return withHeaders(bytes, std::string_view(bytes).substr((1 - damaged) * pageSize(), pageSize()));
}

/// Every write copies the path from the root to the leaf that it changes to new pages, and a page that a write frees
/// is reused two writes later at the earliest: two headers one write apart never name the same root, unless both trees
/// are empty. One that does has led a damaged root to the other's tree.
bool sameRoot(const HeaderFields& one, const HeaderFields& other) {
    return one.root == other.root && one.root != kNoPage;
}

/// Where a header's tree stands against the other header's.
enum class Order { Later, Earlier, Unknown };

/// Whether the fields of a header that LMDB refuses still describe a tree of the file, written one write before or
/// after the other's: the file only grows, so the later of the two has the higher last page or the same.
bool describesATree(const HeaderFields& refused, const HeaderFields& other, Order order, size_t pages) {
    const bool later = order == Order::Later;
    if (order == Order::Unknown || sameRoot(refused, other)) return false;
    if (refused.lastPage >= pages || (later ? refused.lastPage < other.lastPage : refused.lastPage > other.lastPage))
        return false;
    return refused.root == kNoPage || (refused.root >= kHeaderPages && refused.root <= refused.lastPage);
}

/// A copy of the file in which the refused header's description of its tree is set into a sound header, whose page
/// kind, magic number, version and sizes, the fields that LMDB checks, it takes. LMDB checks nothing of that
/// description, so the tree read from the copy is what it is: a root that leads nowhere gives no record, and a record
/// that the header leads to counts only where it verifies.
std::unique_ptr<MemoryFile> withMendedHeader(const std::string& bytes, size_t refused, std::string_view sound) {
    if (bytes.size() < kHeaderPages * pageSize() || sound.size() != pageSize()) return nullptr;
    std::string header(sound);
    header.replace(kTreeAt, kTreeEnd - kTreeAt, bytes, refused * pageSize() + kTreeAt, kTreeEnd - kTreeAt);
    return withHeaders(bytes, header);
}

bool holdsAValue(const Reached& entry) {
    return entry.record.has_value();
}

bool allVerify(const std::vector<Reached>& reached) {
    return std::ranges::all_of(reached, holdsAValue);
}

/// What can be read of the tree that one header describes: the records that the walks reached, in key order, and what
/// the header counts, which is a claim: `weigh` holds it against the walks.
struct Tree {
    bool opened = false;
    /// The walk from the first record reached the end of the tree.
    bool complete = false;
    /// Every record that the tree holds was reached and verifies: the first walk reached the end, and where the count
    /// says otherwise, so did one from the last record back, and the two agree.
    bool whole = false;
    /// What its header counts, until `weigh` sets what the tree is taken to hold.
    uint64_t entries = 0;
    uint64_t transaction = 0;
    uint64_t lastPage = 0;
    std::vector<Reached> reached;
    /// The records that no walk reached lie before `reached[gapAt]`.
    size_t gapAt = 0;
    size_t unreached = 0;
    /// The header's count is not what the tree holds, and `unreached` is no count but what the file could hold there.
    bool countDamaged = false;
    bool atMost = false;

    bool verifies() const { return allVerify(reached); }
    /// Read whole, as many records as its header counts.
    bool sound() const { return opened && whole && entries == reached.size(); }
};

/// Nothing when no child can be had.
std::optional<Tree> readTree(const std::filesystem::path& file, size_t size) {
    auto forward = walkInChild(file, size, Walk::Forward, nullptr);
    if (!forward) return std::nullopt;
    Tree tree{forward->opened,   forward->complete,          false, forward->entries, forward->transaction,
              forward->lastPage, std::move(forward->reached)};
    tree.gapAt = tree.reached.size();
    if (!tree.opened) return tree;
    tree.whole = tree.complete && tree.verifies();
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

/// The fewest bytes that a record takes in a page: its node's header (8), a key of one byte and the checksum (4),
/// rounded to an even size, and its offset in the page (2).
constexpr size_t kSmallestRecord = 16;
constexpr size_t kPageHeaderSize = 16;
/// More pages than any store file has, which keeps the room's arithmetic within 64 bits.
constexpr uint64_t kMostPages = uint64_t{1} << 40;

/// The records that a tree holds and its walks did not give verified lie in the room that those do not take: this
/// many at most.
uint64_t roomBeside(const Tree& tree, size_t fileSize) {
    // A file cut short held its tree up to the last page that its header names.
    const uint64_t pages = std::max<uint64_t>(fileSize / pageSize(), std::min(tree.lastPage, kMostPages) + 1);
    uint64_t room = pages > kHeaderPages ? (pages - kHeaderPages) * (pageSize() - kPageHeaderSize) : 0;
    for (const Reached& entry : tree.reached) {
        if (entry.record) room -= std::min<uint64_t>(room, 8 + entry.key.size() + entry.record->size() + 2);
    }
    return room / kSmallestRecord;
}

uint64_t verifiedIn(const Tree& tree) {
    return uint64_t(std::ranges::count_if(tree.reached, holdsAValue));
}

/// Whether two trees differ by one write at most, as the newest and the one before do where each is what its header
/// describes: every write is one commit of one record. Only records that verify count, and a record that one tree
/// holds and the other does not only where the other was read whole.
bool oneWriteApart(const Tree& one, const Tree& other) {
    std::map<std::string_view, const std::string*> records;
    for (const Reached& entry : one.reached) {
        if (entry.record) records.emplace(entry.key, &*entry.record);
    }
    size_t differing = 0;
    for (const Reached& entry : other.reached) {
        if (!entry.record) continue;
        const auto found = records.find(entry.key);
        if (found == records.end()) {
            differing += one.whole;
            continue;
        }
        differing += *found->second != *entry.record;
        records.erase(found);
    }
    if (other.whole) differing += records.size();
    return differing <= 1;
}

/// The count of the newest tree's header is a claim, and the walks are evidence. Where they read the whole tree, it
/// holds what they found, whatever the count says, as long as the older tree bears that out. Elsewhere the count
/// says how many records the walks did not reach, and is believed where the file could hold them and the older
/// tree's count, or what it holds when it was read whole, is within one write of it; otherwise the count is damaged,
/// and the tree is taken to hold as many as the file could, and no more than one write more than the older tree.
void weigh(Tree& newest, const Tree* older, size_t fileSize) {
    const uint64_t reached = newest.reached.size();
    if (newest.whole && (newest.entries == reached || !older || oneWriteApart(newest, *older))) {
        newest.countDamaged = newest.entries != reached;
        newest.entries = reached;
        return;
    }
    const auto possible = [fileSize](const Tree& tree) {
        const uint64_t verified = verifiedIn(tree);
        return tree.entries >= verified && tree.entries - verified <= roomBeside(tree, fileSize);
    };
    std::optional<uint64_t> olderCount;
    const bool olderKnown = older && older->whole;
    if (olderKnown) {
        olderCount = older->reached.size();
    } else if (older && older->opened && possible(*older)) {
        olderCount = older->entries;
    }
    const bool believable = possible(newest);
    if (believable && (!olderCount || (newest.entries + 1 >= *olderCount && newest.entries <= *olderCount + 1))) {
        newest.unreached = newest.entries > reached ? newest.entries - reached : 0;
        return;
    }
    // Which of two counts that disagree is damaged, nothing tells, unless the older tree was read whole.
    uint64_t most = verifiedIn(newest) + roomBeside(newest, fileSize);
    if (olderCount) {
        most = std::min(most, olderKnown || !believable ? *olderCount + 1 : std::max(newest.entries, *olderCount + 1));
    }
    newest.countDamaged = newest.atMost = true;
    newest.entries = most;
    newest.unreached = most > reached ? most - reached : 0;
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
    // A damaged page can show records that it does not hold, which do not verify: the count, as weighed, bounds the
    // loss.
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

/// The pages of a file, each read on demand: empty where the file does not have it whole.
struct PageReader {
    std::function<std::string(uint64_t page)> read;
    uint64_t pages = 0;
};

uint16_t wordAt(std::string_view bytes, size_t at) {
    return at + 2 <= bytes.size() ? uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8) : 0;
}

/// Visits the records of the header's table of free pages in key order: the number of the transaction that freed them
/// and the pages that it freed. False where a page on the way does not read as a page of the table: the visit stops
/// there. A page begins with its number (8 bytes), 2 spare bytes, its flags (2), the end of its list of nodes (2),
/// which starts at byte 16, and for pages that hold one value over several, their count (4). A node begins with 6 bytes
/// that hold, in a branch, the page it leads to, and in a leaf, the size of its value (4) and its flags (2), then the
/// size of its key (2); its key and value follow, or the first of the pages that hold the value. A value is the count
/// of the pages freed and their numbers (8 bytes each).
bool visitFreed(const std::string& bytes, size_t header, const PageReader& file,
                const std::function<void(uint64_t transaction, const std::vector<uint64_t>& pages)>& visit) {
    constexpr size_t kFreeTableAt = 16 + 24, kNodesAt = 16, kNodeHeaderSize = 8;
    constexpr uint16_t kBranchPage = 0x01, kLeafPage = 0x02, kOverflowPage = 0x04, kBigValue = 0x01;
    if (bytes.size() < (header + 1) * pageSize()) return false;
    const std::string_view fields = std::string_view(bytes).substr(header * pageSize(), pageSize());
    const uint16_t depth = wordAt(fields, kFreeTableAt + 6);
    uint64_t root = kNoPage;
    std::memcpy(&root, fields.data() + kFreeTableAt + 40, sizeof root);
    const auto numberAt = [](std::string_view content, size_t at) {
        uint64_t number = 0;
        if (at + sizeof number <= content.size()) std::memcpy(&number, content.data() + at, sizeof number);
        return number;
    };
    // A page that the walk comes to twice, as no tree does, ends it: however damaged, it reads each page once at most.
    std::set<uint64_t> seen;
    const auto pageAt = [&](uint64_t page, uint16_t flags) {
        if (!seen.insert(page).second) return std::string();
        std::string content = file.read(page);
        return content.size() == pageSize() && numberAt(content, 0) == page && wordAt(content, 10) == flags
                   ? content
                   : std::string();
    };
    const std::function<bool(uint64_t, uint16_t)> walk = [&](uint64_t page, uint16_t level) {
        const bool leaf = level == depth;
        const std::string content = pageAt(page, leaf ? kLeafPage : kBranchPage);
        const uint16_t end = wordAt(content, 12);
        if (content.empty() || end < kNodesAt || end > content.size()) return false;
        for (size_t slot = kNodesAt; slot < end; slot += 2) {
            const size_t node = wordAt(content, slot), keySize = wordAt(content, node + 6);
            if (node + kNodeHeaderSize + keySize > content.size()) return false;
            if (!leaf) {
                const uint64_t child = wordAt(content, node) | uint64_t(wordAt(content, node + 2)) << 16 |
                                       uint64_t(wordAt(content, node + 4)) << 32;
                if (!walk(child, level + 1)) return false;
                continue;
            }
            const size_t valueSize = wordAt(content, node) | size_t(wordAt(content, node + 2)) << 16;
            const size_t valueAt = node + kNodeHeaderSize + keySize;
            // A list of freed pages holds at least its own length.
            if (keySize != sizeof(uint64_t) || valueSize == 0 || valueSize % sizeof(uint64_t) != 0 ||
                valueSize > file.pages * pageSize())
                return false;
            std::string value;
            if (wordAt(content, node + 4) & kBigValue) {
                const uint64_t first = numberAt(content, valueAt);
                value = pageAt(first, kOverflowPage);
                for (uint64_t next = first + 1; !value.empty() && value.size() < kNodesAt + valueSize; ++next) {
                    const std::string more = file.read(next);
                    if (more.empty()) value.clear();
                    value += more;
                }
                if (value.empty()) return false;
                value = value.substr(kNodesAt, valueSize);
            } else {
                if (valueAt + valueSize > content.size()) return false;
                value = content.substr(valueAt, valueSize);
            }
            std::vector<uint64_t> pages(valueSize / sizeof(uint64_t));
            std::memcpy(pages.data(), value.data(), valueSize);
            if (pages[0] != pages.size() - 1) return false;
            pages.erase(pages.begin());
            visit(numberAt(content, node + kNodeHeaderSize), pages);
        }
        return true;
    };
    return root == kNoPage || (depth > 0 && walk(root, 1));
}

/// The last key of the header's table of free pages, which is the number of a transaction that freed them: 0 where the
/// table is empty or cannot be read.
uint64_t lastFreedBy(const std::string& bytes, size_t header, const PageReader& read) {
    uint64_t last = 0;
    return visitFreed(bytes, header, read, [&last](uint64_t transaction, const auto&) { last = transaction; }) ? last
                                                                                                               : 0;
}

/// Whether the header's own table of free pages lists its root, as it does where a damaged root was led to the root of
/// an older tree that later writes freed and have not yet reused, whose pages are still whole.
bool rootIsFree(const std::string& bytes, size_t header, const PageReader& read) {
    const uint64_t root = headerFields(bytes, header).root;
    bool listed = false;
    visitFreed(bytes, header, read, [&](uint64_t, const std::vector<uint64_t>& pages) {
        listed = listed || std::ranges::find(pages, root) != pages.end();
    });
    return root != kNoPage && listed;
}

/// Which header's tree is the newer, 0 or 1, as the trees themselves tell it, where their headers' transaction numbers
/// are claims: a commit keeps the pages that it frees under its own number in its table of free pages, and takes back
/// the lowest numbers first, so the newer tree's table ends in a higher number than the older's, or the same one where
/// its write freed nothing. Nothing where the two end alike or one cannot be read.
std::optional<size_t> newerByFreedPages(const std::string& bytes, const PageReader& read) {
    const uint64_t last[] = {lastFreedBy(bytes, 0, read), lastFreedBy(bytes, 1, read)};
    if (last[0] == 0 || last[1] == 0 || last[0] == last[1]) return std::nullopt;
    return last[0] > last[1] ? 0 : 1;
}

PageReader pagesOf(const std::string& bytes) {
    const uint64_t pages = bytes.size() / pageSize();
    return {[&bytes, pages](uint64_t page) {
                return page < pages ? bytes.substr(page * pageSize(), pageSize()) : std::string();
            },
            pages};
}

/// Which header's tree is the newer, 0 or 1: as the trees tell it where they do, and elsewhere as the transaction
/// numbers say, where they name consecutive ones.
struct Newer {
    std::optional<size_t> header;
    /// The numbers name consecutive transactions in the other order. One of the two is damaged, the numbers or a page
    /// of a table (one that a power cut left as an older write had it reads as a page of the table), and nothing tells
    /// which: the trees' word is taken, and said to be in doubt.
    bool doubtful = false;
};

Newer newerOf(const std::string& bytes, const PageReader& read) {
    const uint64_t numbers[] = {headerFields(bytes, 0).transaction, headerFields(bytes, 1).transaction};
    std::optional<size_t> byNumbers;
    if (numbers[0] != numbers[1] && consecutive(numbers[0], numbers[1])) byNumbers = numbers[1] > numbers[0] ? 1 : 0;
    const auto byTables = newerByFreedPages(bytes, read);
    if (!byTables) return {byNumbers};
    return {byTables, byNumbers && *byNumbers != *byTables};
}

Order orderOf(const Newer& newer, size_t header) {
    if (!newer.header) return Order::Unknown;
    return *newer.header == header ? Order::Later : Order::Earlier;
}

/// Whether the two headers of a file that LMDB opened name consecutive transactions, in the order that their trees
/// tell, and trees of their own. LMDB trusts the numbers and takes the higher one's tree, so one damaged lower, or both
/// turned round, gives the tree from before the last write, which reads as sound, as does the newest header's root led
/// to the older tree's. True when the headers cannot be read here: that is no sign of damage.
bool headersAgree(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return true;
    const uint64_t pages = sizeOf(file) / pageSize();
    const auto readPage = [descriptor, pages](uint64_t page) {
        std::string content(pageSize(), '\0');
        const bool whole =
            page < pages && TEMP_FAILURE_RETRY(pread(descriptor, content.data(), content.size(),
                                                     off_t(page * pageSize()))) == ssize_t(content.size());
        return whole ? content : std::string();
    };
    const PageReader read{readPage, pages};
    const std::string bytes = read.read(0) + read.read(1);
    const bool readable = bytes.size() == kHeaderPages * pageSize();
    const HeaderFields fields[] = {headerFields(bytes, 0), headerFields(bytes, 1)};
    const bool doubtful =
        readable && (newerOf(bytes, read).doubtful || rootIsFree(bytes, 0, read) || rootIsFree(bytes, 1, read));
    close(descriptor);
    if (!readable) return true;
    return consecutive(fields[0].transaction, fields[1].transaction) && !sameRoot(fields[0], fields[1]) && !doubtful;
}

/// The trees of a file one of whose headers LMDB refuses, given the other's. Nothing when no child can be had.
std::optional<Trees> besideARefusedHeader(const std::string& bytes, size_t refused, Tree&& other, size_t size) {
    const HeaderFields fields = headerFields(bytes, refused);
    const Newer newer = newerOf(bytes, pagesOf(bytes));
    const Order order = orderOf(newer, refused);
    const bool later = order == Order::Later;
    // Where what the refused header describes still fits, its tree is read too, and settles as any other.
    if (!rootIsFree(bytes, refused, pagesOf(bytes)) &&
        describesATree(fields, headerFields(bytes, 1 - refused), order, bytes.size() / pageSize())) {
        const auto copy =
            withMendedHeader(bytes, refused, std::string_view(bytes).substr((1 - refused) * pageSize(), pageSize()));
        auto mended = copy ? readTree(copy->path(), size) : std::nullopt;
        if (copy && !mended) return std::nullopt;
        // A tree that differs from the other's by more than a write is not the one that the header described.
        if (mended && mended->opened && oneWriteApart(*mended, other)) {
            if (later) return Trees{std::move(*mended), std::move(other), newer.doubtful};
            return Trees{std::move(other), std::move(*mended), newer.doubtful};
        }
    }
    // Otherwise the other's tree is all there is. Where the refused header still says that it was written one write
    // later, that tree is one write older, and the newest gives none of its records: what it counts is weighed as any
    // count is. Where it reads as written one write earlier, the tree that remains is the newest; where nothing tells
    // which it was, the tree that remains counts as the newest with that said.
    if (!later) return Trees{std::move(other), std::nullopt, order == Order::Unknown || newer.doubtful};
    Tree newest{
        .opened = true, .entries = fields.entries, .transaction = fields.transaction, .lastPage = fields.lastPage};
    return Trees{std::move(newest), std::move(other), newer.doubtful};
}

/// The trees of a file both of whose headers LMDB refuses, where what each says of its tree fits the file and the
/// other: the fields that LMDB checks are taken from a header of a new file. Nothing when no child can be had.
std::optional<Trees> besideTwoRefusedHeaders(const std::string& bytes, size_t size) {
    const HeaderFields fields[] = {headerFields(bytes, 0), headerFields(bytes, 1)};
    const size_t pages = bytes.size() / pageSize();
    const Newer newer = newerOf(bytes, pagesOf(bytes));
    if (!describesATree(fields[0], fields[1], orderOf(newer, 0), pages) ||
        !describesATree(fields[1], fields[0], orderOf(newer, 1), pages) || rootIsFree(bytes, 0, pagesOf(bytes)) ||
        rootIsFree(bytes, 1, pagesOf(bytes)))
        return Trees{};
    const auto blank = build({});
    if (!blank || blank->size() < pageSize()) return Trees{};
    std::optional<Tree> trees[kHeaderPages];
    for (const size_t header : {0, 1}) {
        const auto copy = withMendedHeader(bytes, header, std::string_view(*blank).substr(0, pageSize()));
        if (!copy) return Trees{};
        if (!(trees[header] = readTree(copy->path(), size))) return std::nullopt;
        if (!trees[header]->opened) return Trees{};
    }
    if (!oneWriteApart(*trees[0], *trees[1])) return Trees{};
    const size_t later = *newer.header;
    return Trees{std::move(*trees[later]), std::move(trees[1 - later]), newer.doubtful};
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
        // The reading through the refused header's place is the one that opened.
        const size_t refused = trees[0] ? 0 : 1;
        if (!trees[refused]) return bytes ? besideTwoRefusedHeaders(*bytes, size) : Trees{};
        return besideARefusedHeader(*bytes, refused, std::move(*trees[refused]), size);
    }
    // A header whose root its own table lists as free leads to a tree that is not its own: it is read as one that LMDB
    // refuses, beside the other's tree, which the reading through its place gave.
    for (const size_t header : {0, 1}) {
        if (rootIsFree(*bytes, header, pagesOf(*bytes)))
            return besideARefusedHeader(*bytes, header, std::move(*trees[header]), size);
    }
    const Newer newer = newerOf(*bytes, pagesOf(*bytes));
    if (!newer.header && trees[0]->transaction == trees[1]->transaction)
        return Trees{std::move(*trees[0]), std::nullopt, !consecutive(trees[0]->transaction, trees[1]->transaction)};
    const bool known = newer.header && !newer.doubtful && !sameRoot(headerFields(*bytes, 0), headerFields(*bytes, 1));
    // Each reading is of the other header's tree.
    const size_t tree = newer.header ? 1 - *newer.header : trees[0]->transaction > trees[1]->transaction ? 0 : 1;
    return Trees{std::move(*trees[tree]), std::move(trees[1 - tree]), !known};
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
    // Where LMDB refuses a header, the readings through each header tell what it does of the trees.
    const bool agree = !first->opened || headersAgree(file);
    const bool sound = first->sound() && agree;
    // Should no child be had for the headers' readings, the line still says why a file read whole is set aside.
    salvage.newestUnknown = !agree;
    std::optional<Tree> older;
    if (!sound) {
        // The damage may be in a header, or in the newest tree only, where the older one can still give what it lost.
        // Without a child for each header, the first reading is all there is.
        if (auto trees = readTrees(file, size)) {
            // The readings through each header tell better than the numbers alone whether the newest is known.
            if (trees->newest.opened || !first->opened) {
                first = std::move(trees->newest);
                salvage.newestUnknown = trees->newestUnknown;
            } else {
                salvage.newestUnknown = salvage.newestUnknown || trees->newestUnknown;
            }
            older = std::move(trees->older);
        }
    }
    Tree& newest = *first;
    if (!newest.opened) {
        salvage.outcome = Outcome::Unreadable;
        return salvage;
    }
    weigh(newest, older ? &*older : nullptr, size);
    Settled settled = settle(newest, older ? &*older : nullptr);
    salvage.kept = settled.records.size();
    salvage.dropped = settled.dropped;
    salvage.takenOlder = settled.takenOlder;
    salvage.countDamaged = newest.countDamaged;
    // Where nothing is dropped, a bound is a count.
    salvage.droppedAtMost = newest.atMost && settled.dropped > 0;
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
