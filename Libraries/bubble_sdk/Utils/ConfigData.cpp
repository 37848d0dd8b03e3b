#include "bubble_sdk/Utils/ConfigData.h"

#include <algorithm>
#include <functional>

#include "base/Log.h"
#include "base/Strings.h"
#include "bubble_sdk/Utils/BsStrUtils.h"
#include "engine/core/FileUtils.h"

namespace {

/// The words after the hyphen of a header cell.
const std::set<std::string, std::less<>> kFieldTypeWords{"int32", "string", "float"};

ConfigFieldType fieldTypeOf(std::string_view word) {
    if (word == "string") return ConfigFieldType::String;
    return word == "float" ? ConfigFieldType::Float : ConfigFieldType::Int;
}

/// Reads the quoted cell whose opening quote is at `at`, and moves `at` to the start of the next cell. `closed` is
/// cleared when the line ends inside the quotes.
std::string readQuotedCell(const std::string& line, size_t& at, bool& closed) {
    std::string cell;
    for (++at; at < line.size(); ++at) {
        if (line[at] == '"' && line[++at] != '"') {
            ++at;
            return cell;
        }
        cell += line[at];
    }
    closed = false;
    ++at;
    return cell;
}

/// The cells of a line, as `ConfigData::splitLine`; false when a quoted cell is still open at its end.
bool splitCells(const std::string& line, std::vector<std::string>& cells) {
    bool closed = true;
    for (size_t at = 0; at < line.size();) {
        if (line[at] == '"') {
            cells.push_back(readQuotedCell(line, at, closed));
        } else {
            const size_t end = std::min(line.find(',', at), line.size());
            cells.push_back(line.substr(at, end - at));
            at = end + 1;
        }
    }
    if (line.ends_with(',')) cells.emplace_back();
    return closed;
}

void storeCell(ConfigColoumn& column, int id, const std::string& cell) {
    switch (column.getFieldType()) {
        case ConfigFieldType::Int: column.setInt(id, base::toInt(cell)); break;
        case ConfigFieldType::Float: column.setFloat(id, base::toFloat(cell)); break;
        case ConfigFieldType::String: column.setStr(id, base::replaceAll(cell, "\\n", "\n")); break;
    }
}

}  // namespace

ConfigData::ConfigData(const std::string& fileName) : _fileName(fileName) {
    _load();
}

ConfigColoumn* ConfigData::getColoumn(const std::string& name) const {
    const auto column = _columns.find(name);
    return column == _columns.end() ? nullptr : column->second.get();
}

std::string ConfigData::getStr(int id, const std::string& column) const {
    const ConfigColoumn* cells = getColoumn(column);
    return cells ? cells->getStr(id) : std::string();
}

int ConfigData::getInt(int id, const std::string& column) const {
    const ConfigColoumn* cells = getColoumn(column);
    return cells ? cells->getInt(id) : 0;
}

float ConfigData::getFloat(int id, const std::string& column) const {
    const ConfigColoumn* cells = getColoumn(column);
    return cells ? cells->getFloat(id) : 0.0f;
}

void ConfigData::foreachRows(const std::function<void(int)>& fn) const {
    if (!fn) return;
    for (const int id : _ids) fn(id);
}

void ConfigData::getColoumnNameList(std::vector<std::string>& names) const {
    for (const auto& [name, column] : _columns) {
        if (name != "id") names.push_back(name);
    }
}

void ConfigData::splitLine(const std::string& line, std::vector<std::string>& cells) {
    splitCells(line, cells);
}

void ConfigData::_load() {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(_fileName);
    if (!base::isWholeText(text)) _damaged = true;
    // A last line without a line break is whole unless what it holds shows a cut: a quoted cell still open, or a
    // character cut in two, makes the table damaged. A row may give only its first cells, and with a line break after
    // it such a row is read without a word; without one it may be whole, or what a file cut inside a row leaves, and
    // the two cannot be told apart. Such a table is not called damaged, since every cell it holds reads as written,
    // but it is named as possibly cut, so that one that lost its later rows is never read in silence.
    const bool unended = !text.empty() && !text.ends_with('\n');
    const size_t lastStart = text.rfind('\n') + 1;

    Positions positions;
    // The cells up to the last column that is read: a row short only of comment cells has lost nothing.
    size_t readCells = 0;
    std::vector<std::string> cells;
    bool shortEnd = false;
    BsStrUtils::splitByChar(text, '\n', [&](int start, int length) {
        const std::string line = text.substr(start, length);
        if (line.empty() || _isRem(line)) return;
        cells.clear();
        const bool closed = splitCells(line, cells);
        if (start == 0) {
            positions = _readHeader(cells);
            readCells = std::distance(std::ranges::find_if(positions.rbegin(), positions.rend(), std::identity()),
                                      positions.rend());
        } else {
            _readRow(cells, positions);
        }
        if (!unended || static_cast<size_t>(start) != lastStart) return;
        if (!closed)
            _damaged = true;
        else if (start != 0 && cells.size() < readCells)
            shortEnd = true;
    });
    // What could be read is kept; a reader of a missing cell names the file as well.
    if (_damaged)
        base::logError("The table {} is damaged", _fileName);
    else if (shortEnd)
        base::logWarning("The table {} ends in a short row without a line break: it may be cut", _fileName);
}

ConfigData::Positions ConfigData::_readHeader(const std::vector<std::string>& cells) {
    Positions positions;
    for (const std::string& cell : cells) {
        const size_t hyphen = cell.find('-');
        const std::string name = cell.substr(0, hyphen);
        if (_isRem(cell) || existField(name)) {
            positions.push_back(nullptr);
            continue;
        }
        const std::string typeWord = hyphen == std::string::npos ? cell : cell.substr(hyphen + 1);
        // The CR of a CR LF line stays in the last type word, which then reads as int; the word is still a known one.
        std::string_view known = typeWord;
        if (&cell == &cells.back() && known.ends_with('\r')) known.remove_suffix(1);
        if (hyphen != std::string::npos && !kFieldTypeWords.contains(known)) _damaged = true;
        _columns[name] = std::make_unique<ConfigColoumn>(name, fieldTypeOf(typeWord), _fileName);
        positions.push_back(getColoumn(name));
    }
    return positions;
}

void ConfigData::_readRow(const std::vector<std::string>& cells, const Positions& positions) {
    const int id = base::toInt(cells.front());
    const size_t rowsBefore = _ids.size();
    _ids.insert(_ids.end(), id);
    // The later row's cells replace the earlier row's, as tables expect; a row copied without its id changed is named,
    // since it takes the place of the earlier row in silence otherwise.
    if (_ids.size() == rowsBefore && !_repeatedIds++)
        base::logWarning("{}: a second row has the id {}; its cells replace those of the first", _fileName, id);
    if (cells.size() > positions.size()) {
        base::logWarning("{}: row {} has {} cells but the header has {}; the rest are dropped", _fileName, id,
                         cells.size(), positions.size());
    }
    for (size_t i = 0; i < std::min(cells.size(), positions.size()); ++i) {
        if (!positions[i]) continue;
        storeCell(*positions[i], id, cells[i]);
        // The cell keeps its lenient reading, which tables rely on; it is named, once a table, so that a damaged
        // number is not read in silence.
        if (positions[i]->getFieldType() == ConfigFieldType::Int && !base::readsWholeAsInt(cells[i]) &&
            !_unwholeCells++) {
            base::logWarning(
                "{}: row {}, column \"{}\" holds '{}', which is no whole number that an int holds; it "
                "reads as {}",
                _fileName, id, positions[i]->getFieldName(), cells[i], positions[i]->getInt(id));
        }
    }
}
