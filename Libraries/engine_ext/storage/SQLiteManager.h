#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

/// The game's one connection to "database.db" in the writable folder. Operations that return an int give SQLite's
/// result code, 0 for success, unless they say otherwise. Main thread only.
///
/// Values go in as parameters, one for each "?" of the statement; they are never pasted into its text.
class SQLiteManager {
public:
    using Parameter = std::variant<int64_t, double, std::string>;
    using Parameters = std::vector<Parameter>;
    /// A row's columns as texts (null for NULL), and the columns' names.
    using RowCallback = std::function<void(std::span<const char* const> values, std::span<const char* const> names)>;

    static SQLiteManager* getInstance();

    SQLiteManager(const SQLiteManager&) = delete;
    ~SQLiteManager() { _closeDB(); }

    /// Opens the database, closing it first if it is open.
    int initDefaultDB();

    bool tableIsExist(const std::string& table);
    bool indexIsExist(const std::string& index);
    bool tableColumnIsExist(const std::string& table, const std::string& column);

    /// The names and column lists here are the caller's own constants.
    int createTable(const std::string& sql, const std::string& /*table*/) { return _execute(sql); }
    int deleteTable(const std::string& sql, const std::string& /*table*/) { return _execute(sql); }
    int createIndex(const std::string& index, const std::string& table, const std::string& columns);
    int alterTableName(const std::string& oldName, const std::string& newName);

    int insertData(const std::string& sql, const Parameters& values = {}) { return _execute(sql, values); }
    int updateData(const std::string& sql, const Parameters& values = {}) { return _execute(sql, values); }
    int deleteData(const std::string& sql, const Parameters& values = {}) { return _execute(sql, values); }

    int getDataInfo(const std::string& sql, const RowCallback& onRow, const Parameters& values = {}) {
        return _execute(sql, values, onRow);
    }
    /// The number of rows, or -1 on failure.
    int getDataCount(const std::string& sql, const Parameters& values = {});
    /// The first column of the last row; 0 for no row, NULL or a failure.
    int getOneLineOneInt(const std::string& sql, const Parameters& values = {});
    float getOneLineOneFloat(const std::string& sql, const Parameters& values = {});

    /// Reconnects before each of up to `retries` further attempts. Its failures do not show in the two getters below.
    bool executeSQLWithRetry(const std::string& sql, int retries, const Parameters& values = {});

    /// Of the last statement that failed.
    std::string getErrorMsg() const { return _errorMessage; }
    /// Of the last statement or open.
    int getErrorCode() const { return _resultCode; }

    /// Grows with every statement that may change the database, and with every open: while it stands, a question
    /// asked again has the same answer.
    uint64_t getWriteStamp() const { return _writeStamp; }

private:
    SQLiteManager() { initDefaultDB(); }

    void _closeDB();
    /// Whether the open file is no database, or has pages that do not read as one.
    bool _isDamaged();
    int _run(const std::string& sql, const Parameters& values = {}, const RowCallback& onRow = {});
    /// Runs, and keeps the outcome.
    int _execute(const std::string& sql, const Parameters& values = {}, const RowCallback& onRow = {});
    std::string _lastFirstColumn(const std::string& sql, const Parameters& values);
    struct Kept {
        sqlite3_stmt* statement;
        bool running;
    };
    /// The kept statement of a text of one statement, prepared now if it is new, marked running; null for any other
    /// text, and while the kept one runs.
    sqlite3_stmt* _takeKept(const std::string& sql);
    void _giveBack(sqlite3_stmt* statement);
    int _runPrepared(sqlite3_stmt* statement, const Parameters& values, const RowCallback& onRow);
    void _finalizeIdleStatements();

    static constexpr size_t kKeptStatements = 128;

    sqlite3* _connection = nullptr;
    std::string _errorMessage;
    int _resultCode = 0;
    std::atomic<uint64_t> _writeStamp = 0;
    std::mutex _statementsMutex;
    std::unordered_map<std::string, Kept> _statements;
};
