#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bubble_sdk/Utils/ConfigColoumn.h"

/// A csv table of the assets. Line 1 is the header, with cells such as `id-int32`, `name-string` and `rate-float`;
/// the first cell of every other line is its row id. Lines and columns that begin with `#rem` are comments.
/// Lines end in LF or CR LF, the last perhaps in neither. A missing file gives an empty table. A damaged one is logged,
/// and keeps what could be read: text that is not UTF-8, an unknown type in the header, or a last line without a line
/// break that ends inside a quoted cell. A last line without a line break that ends before the header's last column
/// that is not a comment reads as written and is logged as possibly cut.
class ConfigData {
public:
    explicit ConfigData(const std::string& fileName);

    /// Null when the table has no such column.
    ConfigColoumn* getColoumn(const std::string& name) const;
    bool existField(const std::string& name) const { return _columns.contains(name); }
    bool existId(int id) const { return _ids.contains(id); }

    /// Empty when there is no such string cell.
    std::string getStr(int id, const std::string& column) const;
    /// 0 when the column is missing; throws std::out_of_range when the column has no int cell in that row.
    int getInt(int id, const std::string& column) const;
    /// As `getInt`, for float cells.
    float getFloat(int id, const std::string& column) const;

    /// Visits the row ids in ascending order.
    void foreachRows(const std::function<void(int)>& fn) const;
    /// Appends the row ids in ascending order.
    void getAllIds(std::vector<int>& ids) const { ids.insert(ids.end(), _ids.begin(), _ids.end()); }
    int getRowCount() const { return static_cast<int>(_ids.size()); }
    /// Appends the names of all columns but "id", sorted.
    void getColoumnNameList(std::vector<std::string>& names) const;

    /// Appends the cells of one line. A cell in double quotes may hold commas, and quotes written twice.
    static void splitLine(const std::string& line, std::vector<std::string>& cells);
    static bool _isRem(const std::string& line) { return line.starts_with("#rem"); }

private:
    /// The column at each position of a line; null where cells are not kept.
    using Positions = std::vector<ConfigColoumn*>;

    void _load();
    Positions _readHeader(const std::vector<std::string>& cells);
    void _readRow(const std::vector<std::string>& cells, const Positions& positions);

    std::string _fileName;
    /// Set while loading, by a sign that the file was cut or overwritten.
    bool _damaged = false;
    /// The int cells read so far that are no whole number of an int; the first is named.
    int _unwholeCells = 0;
    /// The rows read so far whose id an earlier row had; the first is named.
    int _repeatedIds = 0;
    std::map<std::string, std::unique_ptr<ConfigColoumn>> _columns;
    std::set<int> _ids;
};
