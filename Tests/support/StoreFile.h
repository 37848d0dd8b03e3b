#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

/// A key-value store's file as it lies on disk, for tests that damage it. Its records are shown as stored: the key as
/// the store encodes it and the bytes that hold the value, so that enciphered stores compare as plain ones do.
namespace support {

using StoredRecords = std::map<std::string, std::string>;

/// Every record of a sound file.
StoredRecords recordsIn(const std::filesystem::path& file);

/// Changes one byte of the record's value in the file, where the record lies whole. False when it does not.
bool damageRecord(const std::filesystem::path& file, const StoredRecords::value_type& record);

/// Overwrites with noise the page where the record lies whole, and gives the keys of all the records on that page.
/// Empty, and nothing changed, when it lies in no one page.
std::set<std::string> damagePageOf(const std::filesystem::path& file, const StoredRecords::value_type& record);

}  // namespace support
