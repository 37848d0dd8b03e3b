#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct MDB_env;

namespace kvstore {

/// One LMDB file of checksummed records. Its user does the locking, and keeps keys within kMaxKeySize.
class Database {
public:
    static constexpr size_t kMaxKeySize = 500;

    /// Creates the file when it is missing. Null, with a log line, on failure. Rebuild an existing file first: LMDB
    /// trusts what it maps.
    static std::unique_ptr<Database> open(const std::filesystem::path& file);

    /// What could be read of a file. A garbled page makes LMDB crash or loop, so child processes do LMDB's reading:
    /// one from the first record on and, when it does not get to the end, one from the last record back. A file found
    /// damaged is read by its pages, every offset checked, and by one rule: what verifies (a record's checksum, a
    /// tree's mark, a header's seal) over what reads (pages, branches and their key ranges) over what a header claims.
    /// The newest tree is the latest marked one whose commit some evidence says was done; it gives what it can read,
    /// and the older tree, a commit before, gives a record only where the newest's page for its key cannot be read.
    /// The file built has both headers describe all of its records.
    struct Salvage {
        enum class Outcome {
            Sound,
            /// The file is damaged: some records may not have verified or been reached; `bytes` holds the others.
            Partial,
            /// Nothing could be read, not even how many records there were.
            Unreadable,
            /// The file is damaged, and no new one could be built of what it holds: it must not be opened.
            Unbuilt,
            /// The check itself could not be made; the file may be sound.
            Failed,
        };
        Outcome outcome = Outcome::Failed;
        /// A newly built file of the verified records, when sound or partial.
        std::string bytes;
        size_t kept = 0;
        /// Records of the newest tree that are not kept.
        size_t dropped = 0;
        /// The header in the newest commit's page counts otherwise than the evidence proves, or more than a write
        /// from the older tree's mark.
        bool countDamaged = false;
        /// Nothing proves how many records the pages that do not read held: `dropped` is a bound, never below the
        /// loss, not a count.
        bool droppedAtMost = false;
        /// Of those kept, the ones that the newest tree could not give, taken as they stood one write before; every
        /// one where nothing tells the newest and any number of later commits may be lost with pages that do not read.
        size_t takenOlder = 0;
        /// A header is damaged so that nothing tells whether the tree read as the newest was the newer of the two: if
        /// not, all that is kept stands as it did one write before, and the last write is lost uncounted.
        bool newestUnknown = false;
    };

    static Salvage salvage(const std::filesystem::path& file);

    Database(const Database&) = delete;
    ~Database();

    std::optional<std::string> get(std::string_view key) const;
    /// No value removes the key.
    bool put(std::string_view key, std::optional<std::string_view> value);

    /// A new descriptor of the file, for the caller to close.
    int duplicateDescriptor() const;

private:
    explicit Database(MDB_env* environment) : _environment(environment) {}

    int _commit(std::string_view key, std::optional<std::string_view> record);

    MDB_env* _environment;
};

}  // namespace kvstore
