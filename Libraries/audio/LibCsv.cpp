/*
 * Reads a comma-separated file into rows, then derives columns and two key indexes from them.
 * `read` and `createTemplate` both end up in `initByDataByRow`, which keeps the three in step.
 * Lookups by key turn the key into a number first, and misses fall through to shared empty values,
 * so chained lookups need no checks.
 */
#include "audio/LibCsv.h"

#include <algorithm>

#include "base/Strings.h"
#include "engine/core/FileUtils.h"

namespace vw {
namespace {

using Cells = LibCsv::Cells;
using Index = std::map<std::string, int>;

Cells splitTerminated(std::string_view text, char separator) {
    Cells pieces = base::split(text, {&separator, 1});
    // Drops one empty piece at most: "a,b," gives a and b, while "a,," gives a and an empty cell.
    if (pieces.back().empty()) pieces.pop_back();
    return pieces;
}

Cells cellsOf(std::string line) {
    bool isQuoted = false;
    for (char& c : line) {
        // The quotes only toggle a state, so `"a,b",c` becomes the two cells `"a b"` and `c`.
        if (c == '"') isQuoted = !isQuoted;
        if (c == ',' && isQuoted) c = ' ';
    }
    return splitTerminated(line, ',');
}

Index indexByFirstCell(const std::vector<Cells>& lists) {
    Index index;
    for (int i = 0; i < std::ssize(lists); ++i) {
        // A list without a key stays reachable by number.
        if (lists[i].empty() || lists[i][0].empty()) continue;
        std::string key = lists[i][0];
        // Three lists that start with x get the keys x, x0 and x1. A suffix that is already taken
        // is passed over.
        for (int suffix = 0; !index.emplace(key, i).second; ++suffix) key = lists[i][0] + std::to_string(suffix);
    }
    return index;
}

int lookUp(const Index& index, const std::string& key) {
    const auto found = index.find(key);
    // `kNoIndex` is the largest int, which `atOrEmpty` treats as out of range, so a missing key
    // ends in an empty value.
    return found == index.end() ? LibCsv::kNoIndex : found->second;
}

template <typename T>
const T& atOrEmpty(const std::vector<T>& items, int index) {
    // Static because a reference to it is returned and must outlive the call.
    static const T empty;
    return index >= 0 && index < std::ssize(items) ? items[index] : empty;
}

}  // namespace

void LibCsv::read() {
    _rows.clear();
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(_params.path);
    // A blank line between others stays as a row without a key, so the numbers of later rows do
    // not shift.
    for (const std::string& line : splitStr(text, '\n')) _rows.push_back(cellsOf(line));
    initByDataByRow();
}

// The columns and indexes are copies. After rows are changed through `getDataByRow`, this must run
// again or lookups by column and key give old results.
void LibCsv::initByDataByRow() {
    size_t width = 0;
    for (const Cells& row : _rows) width = std::max(width, row.size());
    _cols.assign(width, {});
    for (Cells& row : _rows) {
        // Padding gives every column one cell per row, so a row number is valid in each column.
        row.resize(width);
        for (size_t i = 0; i < width; ++i) _cols[i].push_back(row[i]);
    }
    _rowIndex = indexByFirstCell(_rows);
    _colIndex = indexByFirstCell(_cols);
}

void LibCsv::createTemplate(const std::string& path) {
    _rows = {{"文件名", "时间线", "自定义函数", "函数内容", "缺失后果"}};
    initByDataByRow();
    engine::FileUtils::getInstance()->writeStringToFile(base::join(_rows[0], ",") + "\n", path);
}

int LibCsv::getRowIndex(const std::string& key) const {
    return lookUp(_rowIndex, key);
}

int LibCsv::getColIndex(const std::string& key) const {
    return lookUp(_colIndex, key);
}

const Cells& LibCsv::getRow(int index) const {
    return atOrEmpty(_rows, index);
}

const Cells& LibCsv::getCol(int index) const {
    return atOrEmpty(_cols, index);
}

const Cells* LibCsv::getRow(const std::string& key) const {
    // Null tells an unknown key apart from a row that is there, which the lookup by number cannot
    // do.
    return _rowIndex.contains(key) ? &getRow(getRowIndex(key)) : nullptr;
}

const Cells* LibCsv::getCol(const std::string& key) const {
    return _colIndex.contains(key) ? &getCol(getColIndex(key)) : nullptr;
}

Cells LibCsv::getCol(int index, bool unique, const std::set<std::string>& excluded) const {
    Cells cells = getCol(index);
    // Excluding comes before the removal of repeats, since it can make equal cells neighbours: a,
    // x, a without x becomes a single a.
    std::erase_if(cells, [&](const std::string& cell) { return excluded.contains(cell); });
    return unique ? getUnique(cells) : cells;
}

std::string LibCsv::getString(int row, int col) const {
    return atOrEmpty(getRow(row), col);
}

int LibCsv::getInt(int row, int col) const {
    return base::toInt(getString(row, col));
}

Cells LibCsv::getUnique(Cells cells) {
    // `std::unique` compares neighbours only: a, a, b, a becomes a, b, a.
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

Cells LibCsv::splitStr(const std::string& text, char separator) {
    Cells pieces = splitTerminated(text, separator);
    // Trimming follows the split, so a last piece of blanks is kept as an empty one.
    std::ranges::transform(pieces, pieces.begin(), lrTrim);
    return pieces;
}

std::string LibCsv::lrTrim(const std::string& text) {
    return std::string(base::trim(text));
}

}  // namespace vw
