#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

/// A key-value store's file as it lies on disk, for tests that damage it. Its records are shown as stored: the key as
/// the store encodes it and the bytes that hold the value, so that enciphered stores compare as plain ones do.
namespace support {

using StoredRecords = std::map<std::string, std::string>;

/// Every record of a sound file.
StoredRecords recordsIn(const std::filesystem::path& file);

/// Changes the last byte of the record's value wherever a leaf page of the file holds it whole, which may be in the
/// pages of an older tree too. False when none does.
bool damageRecord(const std::filesystem::path& file, const StoredRecords::value_type& record);

/// Overwrites with noise the leaf page that alone holds the record whole, and gives the keys of all the records on that
/// page. Empty, and nothing changed, when there is no such page.
std::set<std::string> damagePageOf(const std::filesystem::path& file, const StoredRecords::value_type& record);

/// Overwrites one page with noise.
void damagePage(const std::filesystem::path& file, size_t page);

/// The file's headers and the pages of its trees' branches.
std::vector<size_t> pagesWithoutRecords(const std::filesystem::path& file);

}  // namespace support
