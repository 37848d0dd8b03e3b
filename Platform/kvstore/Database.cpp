#include "kvstore/Database.h"

#include <fcntl.h>
#include <lmdb.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <bit>
#include <csignal>
#include <cstring>
#include <set>

#include "base/Files.h"
#include "base/Log.h"

namespace kvstore {
namespace {

/// Address space only: the file grows as it fills.
constexpr size_t kInitialMapSize = size_t{64} << 20;
constexpr MDB_dbi kFreePages = 0;
constexpr MDB_dbi kRecords = 1;
constexpr size_t kChecksumSize = 4;
constexpr unsigned kCheckTimeoutSeconds = 20;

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
int openEnvironment(const std::filesystem::path& file, MDB_env*& environment) {
    int status = mdb_env_create(&environment);
    if (status != 0) return status;
    // Room to rewrite every record twice, as the check does.
    std::error_code missing;
    const size_t fileSize = std::filesystem::file_size(file, missing);
    mdb_env_set_mapsize(environment, kInitialMapSize + (missing ? 0 : std::bit_ceil(fileSize) * 4));
    status = mdb_env_open(environment, file.c_str(), MDB_NOSUBDIR | MDB_NOSYNC | MDB_NOLOCK, 0600);
    if (status == 0) status = openRecords(environment);
    if (status != 0) mdb_env_close(environment);
    return status;
}

/// The number of entries, when `check` passes for each and the walk reaches the end.
template <typename Check>
std::optional<size_t> walk(MDB_txn* transaction, MDB_dbi table, Check check) {
    MDB_cursor* cursor = nullptr;
    if (mdb_cursor_open(transaction, table, &cursor) != 0) return std::nullopt;
    MDB_val key, data;
    size_t count = 0;
    int status;
    while ((status = mdb_cursor_get(cursor, &key, &data, MDB_NEXT)) == 0 && check(key, data)) ++count;
    return status == MDB_NOTFOUND ? std::optional(count) : std::nullopt;
}

/// An entry of the free list is a count followed by that many page numbers. No page may be listed twice.
bool claimFreePages(const MDB_val& list, size_t lastPage, std::set<size_t>& claimed) {
    std::vector<size_t> words(list.mv_size / sizeof(size_t));
    if (words.empty()) return false;
    std::memcpy(words.data(), list.mv_data, words.size() * sizeof(size_t));
    constexpr size_t kFirstDataPage = 2;
    return words[0] < words.size() && std::all_of(words.begin() + 1, words.begin() + 1 + words[0], [&](size_t page) {
               return page >= kFirstDataPage && page <= lastPage && claimed.insert(page).second;
           });
}

/// Checks the free list, and checks and rewrites every record.
bool rewriteAll(MDB_env* environment) {
    MDB_txn *reader = nullptr, *writer = nullptr;
    MDB_envinfo info;
    MDB_stat statistics;
    if (mdb_env_info(environment, &info) != 0 || mdb_env_stat(environment, &statistics) != 0 ||
        mdb_txn_begin(environment, nullptr, MDB_RDONLY, &reader) != 0 ||
        mdb_txn_begin(environment, nullptr, 0, &writer) != 0) {
        return false;
    }
    std::set<size_t> freePages;
    const auto checkPages = [&](MDB_val&, MDB_val& list) { return claimFreePages(list, info.me_last_pgno, freePages); };
    const auto checkRecord = [&](MDB_val& key, MDB_val& record) {
        MDB_val found;
        return verified(toView(key), toView(record)) && mdb_get(reader, kRecords, &key, &found) == 0 &&
               mdb_put(writer, kRecords, &key, &record, 0) == 0;
    };
    return walk(reader, kFreePages, checkPages) && walk(reader, kRecords, checkRecord) == statistics.ms_entries &&
           mdb_txn_commit(writer) == 0;
}

/// Works on a copy in memory. Some damage, such as a page that misstates its own number, shows only in the free list
/// that a write leaves behind, hence the second round. Its process ends right after, so it frees nothing.
bool survivesRewriting(std::string_view bytes) noexcept {
    const int copy = memfd_create("store", 0);
    // What could not be copied is not known to be damaged.
    if (copy < 0 || write(copy, bytes.data(), bytes.size()) != std::ssize(bytes)) return true;
    const std::string path = "/proc/self/fd/" + std::to_string(copy);
    if (access(path.c_str(), R_OK | W_OK) != 0) return true;
    MDB_env* environment = nullptr;
    return openEnvironment(path, environment) == 0 && rewriteAll(environment) && rewriteAll(environment);
}

}  // namespace

std::unique_ptr<Database> Database::open(const std::filesystem::path& file) {
    MDB_env* environment = nullptr;
    if (const int status = openEnvironment(file, environment); status != 0) {
        base::logError("cannot open the store {}: {}", file.string(), mdb_strerror(status));
        return nullptr;
    }
    return std::unique_ptr<Database>(new Database(environment));
}

bool Database::isSound(const std::filesystem::path& file) {
    const auto bytes = base::readFile(file);
    if (!bytes || bytes->empty()) return false;

    // A garbled page makes LMDB crash or loop, so a child process runs that risk. It answers through a pipe, because
    // the host may be reaping children itself. When no child can be had, the file gets the benefit of the doubt.
    int answer[2];
    if (pipe2(answer, O_CLOEXEC) != 0) return true;
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCoreDump{0, 0};
        setrlimit(RLIMIT_CORE, &noCoreDump);
        for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGALRM}) std::signal(signal, SIG_DFL);
        close(STDERR_FILENO);
        alarm(kCheckTimeoutSeconds);
        const char sound = survivesRewriting(*bytes);
        [[maybe_unused]] const auto written = write(answer[1], &sound, 1);
        // Not _exit: sanitizers and the host hang their own work on that.
        raise(SIGKILL);
    }
    char sound = child < 0;
    if (child > 0) {
        TEMP_FAILURE_RETRY(waitpid(child, nullptr, 0));
        fcntl(answer[0], F_SETFL, O_NONBLOCK);
        if (read(answer[0], &sound, 1) != 1) sound = false;
    }
    close(answer[0]);
    close(answer[1]);
    return sound;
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
