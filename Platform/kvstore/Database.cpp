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
#include <functional>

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

/// Copies every record into a new database, checking each on the way. Its process ends right after, so it frees
/// nothing.
bool copyRecords(const std::filesystem::path& from, const std::filesystem::path& to, size_t room) noexcept {
    MDB_env *source = nullptr, *target = nullptr;
    MDB_txn *reader = nullptr, *writer = nullptr;
    MDB_cursor* cursor = nullptr;
    MDB_stat statistics;
    if (openEnvironment(from, source, room, MDB_RDONLY) != 0 || openEnvironment(to, target, room) != 0 ||
        mdb_env_stat(source, &statistics) != 0 || mdb_txn_begin(source, nullptr, MDB_RDONLY, &reader) != 0 ||
        mdb_txn_begin(target, nullptr, 0, &writer) != 0 || mdb_cursor_open(reader, kRecords, &cursor) != 0) {
        return false;
    }
    MDB_val key, record;
    size_t count = 0;
    for (; mdb_cursor_get(cursor, &key, &record, MDB_NEXT) == 0; ++count) {
        // Appending also refuses a key that comes twice or out of order.
        if (!verified(toView(key), toView(record)) || mdb_put(writer, kRecords, &key, &record, MDB_APPEND) != 0)
            return false;
    }
    return count == statistics.ms_entries && mdb_txn_commit(writer) == 0;
}

/// What `work` answers in a child process; false when it crashes or hangs, and nothing when no child can be had. The
/// answer comes through shared memory, because the host may be reaping children itself.
std::optional<bool> askChildProcess(const std::function<bool()>& work) {
    void* shared = mmap(nullptr, 1, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return std::nullopt;
    volatile bool& answer = *static_cast<bool*>(shared);
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCoreDump{0, 0};
        setrlimit(RLIMIT_CORE, &noCoreDump);
        for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGALRM}) std::signal(signal, SIG_DFL);
        close(STDERR_FILENO);
        alarm(kCheckTimeoutSeconds);
        answer = work();
        // Not _exit: sanitizers and the host hang their own work on that.
        raise(SIGKILL);
    }
    std::optional<bool> result;
    if (child > 0) {
        TEMP_FAILURE_RETRY(waitpid(child, nullptr, 0));
        result = bool(answer);
    }
    munmap(shared, 1);
    return result;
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

Database::Copy Database::copyVerified(const std::filesystem::path& from, const std::filesystem::path& to) {
    const size_t size = sizeOf(from);
    if (size == 0) return Copy::Damaged;

    // The copy is made in memory, so that a full disk cannot pass for damage.
    const int memory = memfd_create("store", MFD_CLOEXEC);
    const std::string scratch = "/proc/self/fd/" + std::to_string(memory);
    std::optional<bool> sound;
    if (access(scratch.c_str(), R_OK | W_OK) == 0)
        sound = askChildProcess([&] { return copyRecords(from, scratch, size); });
    const auto bytes = sound == true ? base::readFile(scratch) : std::nullopt;
    close(memory);

    if (sound == false) return Copy::Damaged;
    return bytes && base::saveFile(to, *bytes, base::Survive::PowerCut) ? Copy::Done : Copy::Failed;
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
