#pragma once

#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vw {

struct LibCsvParams {
    /// Kept for the caller; the table does not read it.
    bool option = false;
    std::string path;
};

/// A comma-separated table whose rows and columns are found by number or by their first cell. A repeated key gets
/// the lowest free number appended. Lookups that miss give an empty text or list, null, 0 or kNoIndex.
class LibCsv {
public:
    using Cells = std::vector<std::string>;
    static constexpr int kNoIndex = std::numeric_limits<int>::max();

    static std::shared_ptr<LibCsv> create() { return std::shared_ptr<LibCsv>(new LibCsv); }

    void setUp(const LibCsvParams& params) { _params = params; }
    /// Commas between quotes become spaces; the quotes stay.
    void read();
    /// Pads the rows to one length, and builds the columns and keys from them.
    void initByDataByRow();
    /// Becomes a table of one header row, and writes that to `path`.
    void createTemplate(const std::string& path);

    /// These count only rows and columns that have a key.
    int getRowSize() const { return static_cast<int>(_rowIndex.size()); }
    int getColSize() const { return static_cast<int>(_colIndex.size()); }
    int getRowIndex(const std::string& key) const;
    int getColIndex(const std::string& key) const;

    std::vector<Cells>& getDataByRow() { return _rows; }
    const Cells& getRow(int index) const;
    const Cells& getCol(int index) const;
    const Cells* getRow(const std::string& key) const;
    const Cells* getCol(const std::string& key) const;
    Cells getCol(int index, bool unique, const std::set<std::string>& excluded) const;

    std::string getString(int row, int col) const;
    std::string getString(int row, const std::string& colKey) const { return getString(row, getColIndex(colKey)); }
    std::string getString(const std::string& rowKey, int col) const { return getString(getRowIndex(rowKey), col); }
    std::string getString(const std::string& rowKey, const std::string& colKey) const {
        return getString(rowKey, getColIndex(colKey));
    }
    std::string getCell(const std::string& rowKey, const std::string& colKey) const {
        return getString(rowKey, colKey);
    }
    int getInt(int row, int col) const;
    int getInt(int row, const std::string& colKey) const { return getInt(row, getColIndex(colKey)); }

    /// Drops only repeats that are neighbours.
    static Cells getUnique(Cells cells);
    /// Trimmed pieces; a separator at the very end adds none.
    static Cells splitStr(const std::string& text, char separator);
    static std::string lrTrim(const std::string& text);

private:
    LibCsv() = default;

    LibCsvParams _params;
    std::vector<Cells> _rows;
    std::vector<Cells> _cols;
    std::map<std::string, int> _rowIndex;
    std::map<std::string, int> _colIndex;
};

}  // namespace vw
