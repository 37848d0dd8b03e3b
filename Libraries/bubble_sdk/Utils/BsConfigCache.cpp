/*
 * Builds a csv table on its first request; map nodes never move, so its pointer stays valid.
 */
#include "bubble_sdk/Utils/BsConfigCache.h"

BsConfigCache* BsConfigCache::getInstance() {
    static auto* instance = new BsConfigCache;
    return instance;
}

ConfigData* BsConfigCache::getConfig(const std::string& fileName) {
    return &_tables.try_emplace(fileName, fileName).first->second;
}
