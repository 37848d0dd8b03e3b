#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class BsBubbleObj;

/// The occupants of each cell by grid index, in order of arrival. The drop pass looks up every occupied cell and its
/// six neighbours, so the cells lie in rows of arrays, a row beside the rows next to it, and each cell holds the
/// usual one or two occupants in place. A cell that empties keeps its place.
class BsCellTable {
public:
    /// Empty for a cell that never had an occupant. Valid until the table changes.
    std::span<BsBubbleObj* const> find(int grid) const {
        const Occupants* cell = _find(grid);
        return cell ? cell->view() : std::span<BsBubbleObj* const>{};
    }
    /// The occupants, unless the cell was already marked with `mark`; then it is marked. Empty for a cell that never
    /// had an occupant.
    std::span<BsBubbleObj* const> findUnmarked(int grid, int mark) {
        Occupants* cell = _find(grid);
        if (!cell || std::exchange(cell->mark, mark) == mark) return {};
        return cell->view();
    }
    void add(int grid, BsBubbleObj* bubble) { _place(grid).add(bubble); }
    /// Takes out every occurrence of the bubble, keeping the order of the others.
    void remove(int grid, BsBubbleObj* bubble) {
        if (Occupants* cell = _find(grid)) cell->remove(bubble);
    }

private:
    /// Holds a few occupants in place and moves all of them to the heap beyond that, so that they stay contiguous.
    /// Two cells share a cache line.
    class Occupants {
    public:
        int mark = 0;

        Occupants() = default;
        Occupants(const Occupants& other)
            : mark(other.mark),
              _count(other._count),
              _inPlace(other._inPlace),
              _more(other._more ? std::make_unique<std::vector<BsBubbleObj*>>(*other._more) : nullptr) {}
        Occupants(Occupants&&) noexcept = default;
        Occupants& operator=(Occupants other) noexcept {
            mark = other.mark;
            _count = other._count;
            _inPlace = other._inPlace;
            _more = std::move(other._more);
            return *this;
        }
        ~Occupants() = default;

        std::span<BsBubbleObj* const> view() const {
            return _count <= kInPlace ? std::span<BsBubbleObj* const>(_inPlace.data(), _count)
                                      : std::span<BsBubbleObj* const>(*_more);
        }
        void add(BsBubbleObj* bubble) {
            if (_count < kInPlace) {
                _inPlace[_count++] = bubble;
                return;
            }
            if (_count == kInPlace)
                _more = std::make_unique<std::vector<BsBubbleObj*>>(_inPlace.begin(), _inPlace.end());
            _more->push_back(bubble);
            ++_count;
        }
        void remove(BsBubbleObj* bubble) {
            if (_count <= kInPlace) {
                _count = static_cast<uint32_t>(eraseAmongFirst(_inPlace, bubble, _count));
                return;
            }
            std::erase(*_more, bubble);
            _count = static_cast<uint32_t>(_more->size());
            if (_count > kInPlace) return;
            std::copy(_more->begin(), _more->end(), _inPlace.begin());
            _more.reset();
        }

    private:
        static constexpr uint32_t kInPlace = 2;
        /// std::erase over the first `count` only; returns how many are left.
        template <size_t N>
        static size_t eraseAmongFirst(std::array<BsBubbleObj*, N>& items, BsBubbleObj* bubble, size_t count) {
            size_t kept = 0;
            for (size_t i = 0; i < count; ++i) {
                if (items[i] != bubble) items[kept++] = items[i];
            }
            return kept;
        }

        uint32_t _count = 0;
        std::array<BsBubbleObj*, kInPlace> _inPlace{};
        std::unique_ptr<std::vector<BsBubbleObj*>> _more;  ///< all of them, once there are more than kInPlace
    };
    static_assert(sizeof(void*) != 8 || sizeof(Occupants) == 32);

    struct Row {
        int firstColumn = 0;
        std::vector<Occupants> cells;
    };

    static int _row(int grid) { return static_cast<int16_t>(grid); }
    static int _column(int grid) { return grid >> 16; }

    const Occupants* _find(int grid) const {
        const int64_t row = static_cast<int64_t>(_topRow) - _row(grid);
        if (row < 0 || row >= static_cast<int64_t>(_rows.size())) return nullptr;
        const Row& cells = _rows[static_cast<size_t>(row)];
        const int64_t column = static_cast<int64_t>(_column(grid)) - cells.firstColumn;
        if (column < 0 || column >= static_cast<int64_t>(cells.cells.size())) return nullptr;
        return &cells.cells[static_cast<size_t>(column)];
    }
    Occupants* _find(int grid) { return const_cast<Occupants*>(std::as_const(*this)._find(grid)); }
    /// The cell, made with the rows and columns that lead to it. Rows run downwards from the top one.
    Occupants& _place(int grid) {
        const int rowIndex = _row(grid);
        if (_rows.empty()) {
            _topRow = rowIndex;
            _rows.emplace_back();
        } else if (rowIndex > _topRow) {
            _rows.insert(_rows.begin(), static_cast<size_t>(rowIndex - _topRow), Row{});
            _topRow = rowIndex;
        }
        const auto index = static_cast<size_t>(_topRow - rowIndex);
        if (index >= _rows.size()) _rows.resize(index + 1);
        Row& row = _rows[index];
        const int column = _column(grid);
        if (row.cells.empty()) {
            row.firstColumn = column;
        } else if (column < row.firstColumn) {
            row.cells.insert(row.cells.begin(), static_cast<size_t>(row.firstColumn - column), Occupants{});
            row.firstColumn = column;
        }
        const auto offset = static_cast<size_t>(column - row.firstColumn);
        if (offset >= row.cells.size()) row.cells.resize(offset + 1);
        return row.cells[offset];
    }

    std::vector<Row> _rows;
    int _topRow = 0;  ///< the row of _rows[0]
};
