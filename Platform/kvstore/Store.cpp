#include "kvstore/Store.h"

#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <utility>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "kvstore/Cipher.h"
#include "kvstore/Database.h"

namespace fs = std::filesystem;

namespace kvstore {
namespace {

// A record is one of these letters and its payload. A list's payload is each text after its 32-bit length.
constexpr char kInteger = 'i';
constexpr char kReal = 'r';
constexpr char kText = 't';
constexpr char kList = 'l';

struct Registry {
    std::mutex mutex;
    fs::path root;
    std::map<std::string, std::shared_ptr<Store>> live;
};

Registry& registry() {
    static auto* instance = new Registry;
    return *instance;
}

template <typename T>
std::string bytesOf(T value) {
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

template <typename T>
std::optional<T> take(std::string_view& bytes) {
    if (bytes.size() < sizeof(T)) return std::nullopt;
    T value;
    std::memcpy(&value, bytes.data(), sizeof value);
    bytes.remove_prefix(sizeof value);
    return value;
}

template <typename T>
std::optional<T> toNumber(const std::optional<std::string>& record) {
    if (!record) return std::nullopt;
    std::string_view rest = *record;
    const auto kind = take<char>(rest);
    if (kind == kInteger) return static_cast<T>(take<int64_t>(rest).value_or(0));
    if (kind != kReal) return std::nullopt;
    const double real = take<double>(rest).value_or(0);
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        return base::truncate<T>(real);
    } else if constexpr (std::is_same_v<T, float>) {
        // A double stored beyond a float's range, by another writer or by damage, stops at its end.
        return base::narrowToFloat(real);
    } else {
        return static_cast<T>(real);
    }
}

/// LMDB takes neither empty keys nor long ones, and a secret one must not show.
std::string storedKey(std::string_view key, const std::string& cryptKey) {
    std::string plain = "k" + std::string(key);
    if (cryptKey.empty() && plain.size() <= Database::kMaxKeySize) return plain;
    return "h" + cipher::fingerprint(cryptKey, plain);
}

fs::path fileOf(const std::string& id, const fs::path& folder) {
    return folder / (base::replaceAll(base::replaceAll(id, "%", "%25"), "/", "%2F") + ".kv");
}

/// Names a damaged file beside itself, so that it can still be looked into. One that is to be replaced is linked there
/// (copied where the disk has no links) and stays in place until its replacement is renamed over it, so that a kill in
/// between finds it still there. True when it is kept.
bool setAside(const fs::path& file, fs::path& aside, bool replaced) {
    std::error_code error;
    aside = file.string() + ".damaged";
    for (int n = 2; fs::exists(aside, error); ++n) aside = fmt::format("{}.damaged{}", file.string(), n);
    if (!replaced) {
        fs::rename(file, aside, error);
    } else if (fs::create_hard_link(file, aside, error); error) {
        fs::copy_file(file, aside, error);
    }
    if (!error) return true;
    base::logError("the store {} is damaged and cannot be set aside: {}", file.string(), error.message());
    return false;
}

/// The file rebuilt from its verified records. A damaged one keeps every record that verifies and is set aside, with
/// a log line that says how many records it lost (at most how many, where a header's count of them is damaged) and
/// how many it took as they stood one write before, and whether a damaged header leaves it unknown that the tree read
/// was the newest.
std::unique_ptr<Database> openChecked(const fs::path& file) {
    using Outcome = Database::Salvage::Outcome;
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    base::removeStraySaves(file.parent_path());
    // A file that we may not open is not thereby damaged.
    if (access(file.c_str(), R_OK | W_OK) != 0) return Database::open(file);
    const Database::Salvage salvage = Database::salvage(file);
    fs::path aside;
    switch (salvage.outcome) {
        case Outcome::Sound: base::saveFile(file, salvage.bytes, base::Survive::PowerCut); break;
        case Outcome::Partial:
            if (!setAside(file, aside, true)) return nullptr;
            base::logError(
                "the store {} is damaged; it is kept as {}, and {}{} of its records could not be read and "
                "are dropped, {} are taken as they stood one write before ({} are kept){}{}",
                file.string(), aside.filename().string(), salvage.droppedAtMost ? "at most " : "", salvage.dropped,
                salvage.takenOlder, salvage.kept,
                salvage.countDamaged ? "; a header's count of its records is damaged" : "",
                salvage.newestUnknown ? "; one of its two headers is damaged, and nothing tells whether the other was "
                                        "the newer: all that is kept may stand as it did one write before"
                                      : "");
            // Should this fail, the store starts empty: the damaged file must not be mapped.
            if (!base::saveFile(file, salvage.bytes, base::Survive::PowerCut) && !fs::remove(file, error))
                return nullptr;
            break;
        case Outcome::Unreadable:
            if (!setAside(file, aside, false)) return nullptr;
            base::logError("the store {} is damaged; it is kept as {} and starts empty", file.string(),
                           aside.filename().string());
            break;
        case Outcome::Unbuilt:
            base::logError("the store {} is damaged and cannot be rebuilt now; it is left as it is", file.string());
            return nullptr;
        case Outcome::Failed: break;
    }
    return Database::open(file);
}

}  // namespace

void Store::initialize(const fs::path& root) {
    const std::lock_guard lock(registry().mutex);
    registry().root = root;
}

std::shared_ptr<Store> Store::open(const std::string& id, const fs::path& folder, const std::string& cryptKey) {
    const std::lock_guard lock(registry().mutex);
    const fs::path& home = folder.empty() ? registry().root : folder;
    if (const auto found = registry().live.find(id); found != registry().live.end()) return found->second;

    std::shared_ptr<Store> store(new Store(id, home, cryptKey));
    if (store->_database) registry().live[id] = store;
    return store;
}

Store::Store(std::string id, fs::path folder, std::string cryptKey)
    : _id(std::move(id)), _folder(std::move(folder)), _cryptKey(std::move(cryptKey)) {
    if (base::expect(!_folder.empty(), "a store needs a folder, or Store::initialize")) {
        _database = openChecked(fileOf(_id, _folder));
    }
}

Store::~Store() = default;

std::optional<bool> Store::getBool(std::string_view key) const {
    return toNumber<bool>(_read(key));
}

namespace {

/// A whole number read into fewer bits than it is stored in stops at the ends of the narrower type, as a real does,
/// rather than keep its low bits: a count stored at 2^32 + 5 reads as the largest count, not as 5. A line names the
/// record the first time in a run that it is read so, as a reader may take it every frame; the value of an encrypted
/// store's record is not shown.
template <std::integral Narrow>
std::optional<Narrow> narrowed(const std::optional<std::string>& record, const std::string& id, std::string_view key,
                               bool secret) {
    using Limits = std::numeric_limits<Narrow>;
    std::optional<Narrow> result;
    std::string beyond;
    if (record && record->starts_with(kReal)) {
        const double real = toNumber<double>(record).value_or(0);
        result = base::truncate<Narrow>(real);
        // Only a fraction is cut off within the range.
        if (!(real > static_cast<double>(Limits::min()) - 1 && real < static_cast<double>(Limits::max()) + 1))
            beyond = fmt::format("{}", real);
    } else if (const std::optional<int64_t> whole = toNumber<int64_t>(record)) {
        result = static_cast<Narrow>(std::clamp<int64_t>(*whole, Limits::min(), Limits::max()));
        if (!std::in_range<Narrow>(*whole)) beyond = std::to_string(*whole);
    }
    if (!beyond.empty() &&
        base::detail::isFirstStop(fmt::format("the record {} of the store {} up to {}", key, id, Limits::max()))) {
        base::logWarning(
            "The record {} of the store {} is stored as {}, which lies outside {} to {}, and is read as {}", key, id,
            secret ? std::string("a number") : beyond, Limits::min(), Limits::max(), *result);
    }
    return result;
}

}  // namespace

std::optional<int32_t> Store::getInt32(std::string_view key) const {
    return narrowed<int32_t>(_read(key), _id, key, !_cryptKey.empty());
}

std::optional<uint32_t> Store::getUInt32(std::string_view key) const {
    return narrowed<uint32_t>(_read(key), _id, key, !_cryptKey.empty());
}

std::optional<int64_t> Store::getInt64(std::string_view key) const {
    return toNumber<int64_t>(_read(key));
}

std::optional<float> Store::getFloat(std::string_view key) const {
    return toNumber<float>(_read(key));
}

std::optional<double> Store::getDouble(std::string_view key) const {
    return toNumber<double>(_read(key));
}

std::optional<std::string> Store::getString(std::string_view key) const {
    const auto record = _read(key);
    if (!record || !record->starts_with(kText)) return std::nullopt;
    return record->substr(1);
}

std::optional<std::vector<std::string>> Store::getStringList(std::string_view key) const {
    const auto record = _read(key);
    if (!record || !record->starts_with(kList)) return std::nullopt;
    std::vector<std::string> values;
    for (std::string_view rest = std::string_view(*record).substr(1); !rest.empty();) {
        const auto size = take<uint32_t>(rest);
        if (!size || *size > rest.size()) return std::nullopt;
        values.emplace_back(rest.substr(0, *size));
        rest.remove_prefix(*size);
    }
    return values;
}

bool Store::setInt64(std::string_view key, int64_t value) {
    return _write(key, kInteger + bytesOf(value));
}

bool Store::setDouble(std::string_view key, double value) {
    return _write(key, kReal + bytesOf(value));
}

bool Store::setString(std::string_view key, std::string_view value) {
    return _write(key, kText + std::string(value));
}

bool Store::setStringList(std::string_view key, const std::vector<std::string>& values) {
    std::string record(1, kList);
    for (const std::string& value : values) record.append(bytesOf(static_cast<uint32_t>(value.size()))).append(value);
    return _write(key, record);
}

bool Store::contains(std::string_view key) const {
    return _read(key).has_value();
}

bool Store::remove(std::string_view key) {
    const std::lock_guard lock(_mutex);
    return _database && _database->put(storedKey(key, _cryptKey), std::nullopt);
}

bool Store::flush() {
    std::unique_lock lock(_mutex);
    const int descriptor = _database ? _database->duplicateDescriptor() : -1;
    // Other threads need not wait for the disk.
    lock.unlock();
    if (descriptor < 0) return false;
    const bool flushed = fdatasync(descriptor) == 0;
    ::close(descriptor);
    return flushed;
}

void Store::close() {
    std::shared_ptr<Store> self;
    const std::scoped_lock lock(registry().mutex, _mutex);
    _database.reset();
    if (const auto found = registry().live.find(_id); found != registry().live.end() && found->second.get() == this) {
        self = std::move(found->second);
        registry().live.erase(found);
    }
}

bool Store::backupTo(const fs::path& folder) const {
    const std::lock_guard lock(_mutex);
    std::error_code error;
    if (!_database || fs::equivalent(folder, _folder, error)) return false;
    fs::create_directories(folder, error);
    const auto bytes = base::readFile(fileOf(_id, _folder));
    return bytes && base::saveFile(fileOf(_id, folder), *bytes);
}

bool Store::restoreFrom(const fs::path& folder) {
    const std::lock_guard lock(_mutex);
    const fs::path backup = fileOf(_id, folder), file = fileOf(_id, _folder);
    if (!_database) return false;
    // A backup that lost records would lose the live ones that it replaces.
    const Database::Salvage salvage = Database::salvage(backup);
    if (salvage.outcome != Database::Salvage::Outcome::Sound ||
        !base::saveFile(file, salvage.bytes, base::Survive::PowerCut)) {
        return false;
    }
    _database = Database::open(file);
    return _database != nullptr;
}

std::optional<std::string> Store::_read(std::string_view key) const {
    const std::lock_guard lock(_mutex);
    auto record = _database ? _database->get(storedKey(key, _cryptKey)) : std::nullopt;
    return record && !_cryptKey.empty() ? cipher::unseal(_cryptKey, *record) : record;
}

bool Store::_write(std::string_view key, std::string_view record) {
    std::optional<std::string> sealed;
    if (!_cryptKey.empty() && !(sealed = cipher::seal(_cryptKey, record))) return false;
    const std::lock_guard lock(_mutex);
    return _database && _database->put(storedKey(key, _cryptKey), sealed ? std::string_view(*sealed) : record);
}

}  // namespace kvstore
