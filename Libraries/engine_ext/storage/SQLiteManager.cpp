#include "engine_ext/storage/SQLiteManager.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "engine/core/FileUtils.h"
#include "engine/core/TaskPool.h"

namespace {

int bind(sqlite3_stmt* statement, int position, const SQLiteManager::Parameter& value) {
    if (const auto* integer = std::get_if<int64_t>(&value)) return sqlite3_bind_int64(statement, position, *integer);
    if (const auto* real = std::get_if<double>(&value)) return sqlite3_bind_double(statement, position, *real);
    const auto& text = std::get<std::string>(value);
    return sqlite3_bind_text64(statement, position, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int stepToEnd(sqlite3_stmt* statement, const SQLiteManager::RowCallback& onRow) {
    std::vector<const char*> values(sqlite3_column_count(statement)), names(values.size());
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!onRow) continue;
        for (int i = 0; i < std::ssize(values); ++i) {
            values[i] = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            names[i] = sqlite3_column_name(statement, i);
        }
        onRow(values, names);
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

}  // namespace

SQLiteManager* SQLiteManager::getInstance() {
    static SQLiteManager* const instance = [] {
        // Destroyed at exit, so that SQLite folds its journal into the database, once the background tasks that may
        // still ask it have ended.
        static SQLiteManager manager;
        engine::TaskPool::finishBeforeTeardown();
        return &manager;
    }();
    return instance;
}

int SQLiteManager::initDefaultDB() {
    _closeDB();
    ++_writeStamp;
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "database.db";
    _resultCode = sqlite3_open(path.c_str(), &_connection);
    if (_resultCode == SQLITE_OK && _isDamaged()) {
        // A damaged file would fail every query from now on: set it aside, so that the histories start again.
        _closeDB();
        const std::string kept = path + ".damaged";
        base::logError("the database {} is damaged; it is kept as {} and starts empty", path, kept);
        std::error_code ignored;
        std::filesystem::rename(path, kept, ignored);
        for (const char* companion : {"-wal", "-shm"}) std::filesystem::remove(path + companion, ignored);
        _resultCode = sqlite3_open(path.c_str(), &_connection);
    }
    if (_resultCode == SQLITE_OK) {
        _run("PRAGMA synchronous = NORMAL;");
        _run("PRAGMA journal_mode=WAL;");
    }
    return _resultCode;
}

bool SQLiteManager::_isDamaged() {
    bool whole = false;
    const int code = _run("PRAGMA quick_check;", {},
                          [&](const auto& values, auto) { whole = values[0] && std::string_view(values[0]) == "ok"; });
    // A full disk or a busy file fails the check too, yet the file itself is sound.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || (code == SQLITE_OK && !whole);
}

void SQLiteManager::_closeDB() {
    {
        const std::lock_guard lock(_statementsMutex);
        _finalizeIdleStatements();
        // One still running is finalized when it is given back.
        _statements.clear();
    }
    sqlite3_close_v2(_connection);
    _connection = nullptr;
}

bool SQLiteManager::tableIsExist(const std::string& table) {
    return getOneLineOneInt("select count(type) from sqlite_master where type='table' and name = ?", {table}) > 0;
}

bool SQLiteManager::indexIsExist(const std::string& index) {
    return getOneLineOneInt("select count(type) from sqlite_master where type='index' and name = ?", {index}) > 0;
}

bool SQLiteManager::tableColumnIsExist(const std::string& table, const std::string& column) {
    return tableIsExist(table) &&
           getDataCount("select 1 from pragma_table_info(?) where name = ?", {table, column}) > 0;
}

int SQLiteManager::createIndex(const std::string& index, const std::string& table, const std::string& columns) {
    return _execute(base::format("CREATE INDEX %s ON %s(%s);", index.c_str(), table.c_str(), columns.c_str()));
}

int SQLiteManager::alterTableName(const std::string& oldName, const std::string& newName) {
    return _execute(base::format("ALTER TABLE %s RENAME TO %s", oldName.c_str(), newName.c_str()));
}

int SQLiteManager::getDataCount(const std::string& sql, const Parameters& values) {
    int count = 0;
    return _execute(sql, values, [&](auto, auto) { ++count; }) == SQLITE_OK ? count : -1;
}

int SQLiteManager::getOneLineOneInt(const std::string& sql, const Parameters& values) {
    return base::toInt(_lastFirstColumn(sql, values));
}

float SQLiteManager::getOneLineOneFloat(const std::string& sql, const Parameters& values) {
    return base::toFloat(_lastFirstColumn(sql, values));
}

std::string SQLiteManager::_lastFirstColumn(const std::string& sql, const Parameters& values) {
    std::string text;
    const int code = _execute(sql, values, [&](auto row, auto) { text = !row.empty() && row[0] ? row[0] : ""; });
    return code == SQLITE_OK ? text : "";
}

bool SQLiteManager::executeSQLWithRetry(const std::string& sql, int retries, const Parameters& values) {
    for (int attempt = 0; attempt <= retries; ++attempt) {
        if (attempt > 0) initDefaultDB();
        if (!_connection) return false;
        if (_run(sql, values) == SQLITE_OK) return true;
    }
    return false;
}

int SQLiteManager::_execute(const std::string& sql, const Parameters& values, const RowCallback& onRow) {
    _resultCode = _run(sql, values, onRow);
    if (_resultCode != SQLITE_OK) {
        const bool isSqlites = sqlite3_errcode(_connection) == _resultCode;
        _errorMessage = isSqlites ? sqlite3_errmsg(_connection) : sqlite3_errstr(_resultCode);
        // A query that fails once may fail at every call, such as an insert into a table whose row numbers have
        // reached their end: said the first time in a run for each query and outcome. The values are not shown.
        if (base::detail::isFirstStop(base::format("%s\n%d", sql.c_str(), _resultCode))) {
            base::logWarning("the database query \"{}\" failed: {} (code {})", sql, _errorMessage, _resultCode);
        }
    }
    return _resultCode;
}

// The text may hold several statements; each takes as many of the values as it has places for. A text of one
// statement is prepared once and kept: the history questions are asked every few seconds, and preparing a statement
// costs more than running it over the index. A kept statement still running (asked again from a row callback, or from
// another thread) is not shared: the text is then prepared afresh for this run.
int SQLiteManager::_run(const std::string& sql, const Parameters& values, const RowCallback& onRow) {
    if (sqlite3_stmt* statement = _takeKept(sql)) {
        const int code = _runPrepared(statement, values, onRow);
        _giveBack(statement);
        return code;
    }
    auto value = values.begin();
    int code = SQLITE_OK;
    for (const char* rest = sql.c_str(); *rest && code == SQLITE_OK;) {
        sqlite3_stmt* statement = nullptr;
        code = sqlite3_prepare_v2(_connection, rest, -1, &statement, &rest);
        const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> owner(statement, sqlite3_finalize);
        for (int position = 1; code == SQLITE_OK && position <= sqlite3_bind_parameter_count(statement); ++position) {
            code = value == values.end() ? SQLITE_RANGE : ::bind(statement, position, *value++);
        }
        if (statement && !sqlite3_stmt_readonly(statement)) ++_writeStamp;
        if (statement && code == SQLITE_OK) code = stepToEnd(statement, onRow);
    }
    return code;
}

sqlite3_stmt* SQLiteManager::_takeKept(const std::string& sql) {
    const std::lock_guard lock(_statementsMutex);
    if (!_connection) return nullptr;
    if (const auto kept = _statements.find(sql); kept != _statements.end()) {
        if (kept->second.running) return nullptr;
        kept->second.running = true;
        return kept->second.statement;
    }
    sqlite3_stmt* statement = nullptr;
    const char* rest = nullptr;
    if (sqlite3_prepare_v2(_connection, sql.c_str(), static_cast<int>(sql.size()) + 1, &statement, &rest) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    while (rest && (*rest == ' ' || *rest == '\n' || *rest == '\t' || *rest == '\r' || *rest == ';')) ++rest;
    // Several statements, or none, run one by one as they come.
    if (!statement || (rest && *rest)) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    if (_statements.size() >= kKeptStatements) _finalizeIdleStatements();
    _statements.emplace(sql, Kept{statement, true});
    return statement;
}

void SQLiteManager::_giveBack(sqlite3_stmt* statement) {
    const std::lock_guard lock(_statementsMutex);
    for (auto kept = _statements.begin(); kept != _statements.end(); ++kept) {
        if (kept->second.statement != statement) continue;
        kept->second.running = false;
        return;
    }
    sqlite3_finalize(statement);  // let go while it ran
}

int SQLiteManager::_runPrepared(sqlite3_stmt* statement, const Parameters& values, const RowCallback& onRow) {
    auto value = values.begin();
    int code = SQLITE_OK;
    for (int position = 1; code == SQLITE_OK && position <= sqlite3_bind_parameter_count(statement); ++position) {
        code = value == values.end() ? SQLITE_RANGE : ::bind(statement, position, *value++);
    }
    if (!sqlite3_stmt_readonly(statement)) ++_writeStamp;
    if (code == SQLITE_OK) code = stepToEnd(statement, onRow);
    // Reset at once, so that a kept statement holds no read of the file and no view of the caller's texts.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code;
}

void SQLiteManager::_finalizeIdleStatements() {
    for (auto kept = _statements.begin(); kept != _statements.end();) {
        if (kept->second.running) {
            ++kept;
            continue;
        }
        sqlite3_finalize(kept->second.statement);
        kept = _statements.erase(kept);
    }
}
