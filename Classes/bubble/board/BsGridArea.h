#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

/// The cells that a bubble covers, as ascending grid indices without repeats. Most bubbles cover one cell, and the
/// drop pass reads the area of every bubble, so a small area lives inside the bubble and a larger one on the heap.
class BsGridArea {
public:
    const int* begin() const { return _data(); }
    const int* end() const { return _data() + _size; }
    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    bool contains(int grid) const { return std::binary_search(begin(), end(), grid); }

    void clear() {
        _size = 0;
        _more.clear();
    }
    void insert(int grid) {
        const int* at = std::lower_bound(begin(), end(), grid);
        if (at != end() && *at == grid) return;
        const auto index = static_cast<std::ptrdiff_t>(at - begin());
        if (_size < kInPlace) {
            std::copy_backward(_inPlace.begin() + index, _inPlace.begin() + _size, _inPlace.begin() + _size + 1);
            _inPlace[index] = grid;
        } else {
            if (_size == kInPlace) _more.assign(_inPlace.begin(), _inPlace.end());
            _more.insert(_more.begin() + index, grid);
        }
        ++_size;
    }

    bool operator==(const BsGridArea& other) const { return std::ranges::equal(*this, other); }

private:
    static constexpr size_t kInPlace = 2;

    const int* _data() const { return _size <= kInPlace ? _inPlace.data() : _more.data(); }

    size_t _size = 0;
    std::array<int, kInPlace> _inPlace{};
    std::vector<int> _more;  ///< all of them, once there are more than kInPlace
};
