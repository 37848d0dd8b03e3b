#pragma once

#include <string>
#include <unordered_map>

enum class ConfigFieldType { Int = 1, String = 2, Float = 3 };

/// One typed column of a csv table, with its cells by row id.
class ConfigColoumn {
public:
    /// `table` names the file in the error of a missing cell.
    ConfigColoumn(const std::string& name, ConfigFieldType type, const std::string& table = {})
        : _name(name), _type(type), _table(table) {}

    ConfigFieldType getFieldType() const { return _type; }
    std::string getFieldName() const { return _name; }

    /// Empty when the row has no string cell.
    std::string getStr(int id) const {
        const auto cell = _strings.find(id);
        return cell == _strings.end() ? std::string() : cell->second;
    }
    /// Throws std::out_of_range, naming the table, when the row has no int cell.
    int getInt(int id) const { return _cell(_ints, id); }
    /// Throws std::out_of_range, naming the table, when the row has no float cell.
    float getFloat(int id) const { return _cell(_floats, id); }

    void setStr(int id, const std::string& value) { _strings[id] = value; }
    /// Takes an int, not a float, so that whole numbers stay exact: a float holds only those up to 2^24, and an id or
    /// a count above that would come back as a neighbour.
    void setInt(int id, int value) { _ints[id] = value; }
    void setFloat(int id, float value) { _floats[id] = value; }

private:
    template <typename T>
    T _cell(const std::unordered_map<int, T>& cells, int id) const {
        const auto cell = cells.find(id);
        if (cell == cells.end()) _throwMissing(id);
        return cell->second;
    }
    [[noreturn]] void _throwMissing(int id) const;

    std::string _name;
    ConfigFieldType _type;
    std::string _table;
    std::unordered_map<int, std::string> _strings;
    std::unordered_map<int, int> _ints;
    std::unordered_map<int, float> _floats;
};
