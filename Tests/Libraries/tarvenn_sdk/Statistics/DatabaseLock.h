#pragma once

#include <sqlite3.h>

#include "engine/core/FileUtils.h"

/// Holds the write lock of the game's database from a second connection, so that the game's own writes fail.
class DatabaseLock {
public:
    DatabaseLock() {
        sqlite3_open((engine::FileUtils::getInstance()->getWritablePath() + "database.db").c_str(), &_connection);
        sqlite3_exec(_connection, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
    }
    DatabaseLock(const DatabaseLock&) = delete;
    ~DatabaseLock() {
        sqlite3_exec(_connection, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(_connection);
    }

private:
    sqlite3* _connection = nullptr;
};
