/*
 * Installs the manager built last as the current one; destroying an older one leaves the current
 * one in place.
 */
#include "btree/FileManager.h"

namespace btree {

FileManager::FileManager() {
    _instance = this;
}

FileManager::~FileManager() {
    if (_instance == this) _instance = nullptr;
}

}  // namespace btree
