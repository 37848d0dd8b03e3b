#pragma once

#include <map>
#include <string>

#include "bubble_sdk/Utils/ConfigData.h"

/// Keeps each csv table, by file name, from its first use to the end of the process.
class BsConfigCache {
public:
    static BsConfigCache* getInstance();

    void loadConfig(const std::string& fileName) { getConfig(fileName); }
    /// Never null: a missing file gives an empty table.
    ConfigData* getConfig(const std::string& fileName);

private:
    std::map<std::string, ConfigData> _tables;
};
