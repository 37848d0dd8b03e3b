#pragma once

#include <string>

#include "base/Json.h"

namespace vw {

/// Integers in numbered slots, kept as one JSON object in the settings store or in a file of the writable folder.
class JsonData {
public:
    /// Does not load.
    void setup(const std::string& storageKey, bool useFile);

    /// Saves at once.
    void set(int slot, int value);
    int get(int slot, int fallback) const;

    void saveData() const;
    /// Returns the parser's error, if any. What is no JSON object loads as no slots.
    std::string loadData();
    /// The slots in memory stay.
    void deleteData() const;
    /// Describes nothing: the slots are the service's to name.
    void readMe() const {}

private:
    std::string _filePath() const;
    void _storeSetting(const std::string& text) const;

    std::string _storageKey;
    bool _useFile = false;
    base::Json::Object _slots;
};

}  // namespace vw
