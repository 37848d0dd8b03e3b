/*
 * Produces ascending lists of whole numbers from a range, walking every combination when there are
 * few and drawing at random when there are many. Construction counts the combinations, picks a
 * case from 0 to 4 and prepares the lists that this case needs; getNextVector then goes by the
 * case alone. It does not check the count, so callers ask hasNext once before each list. Gaps
 * between members come from a shift: a combination of a shortened range gets 0, 1, 2 and so on
 * added to its members.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/ADSAIterator.h"

#include <algorithm>
#include <numeric>

namespace ad {

// Skips _setUp, so the member defaults stand: case 0 with one candidate, which is the whole range
// 0 to 29 whatever _count holds.
ADSAIterator::ADSAIterator() = default;

ADSAIterator::ADSAIterator(int low, int high, int count, int maxIterations)
    : ADSAIterator(low, high, count, maxIterations, Deferred{}) {
    _setUp();
}

// Only stores the range. _setUp calls virtual methods, which inside a base constructor would run
// the base versions, so the derived constructor calls it from its own body, where its override is
// in force.
ADSAIterator::ADSAIterator(int low, int high, int count, int maxIterations, Deferred)
    : _low(low), _high(high), _count(count), _maxIterations(maxIterations) {}

void ADSAIterator::_setUp() {
    _remaining = 1;
    _initConditonCase();
    _initIterationData();
}

ADSAIterator_1::ADSAIterator_1(int low, int high, int count, int maxIterations)
    : ADSAIterator(low, high, count, maxIterations, Deferred{}) {
    _setUp();
}

int64_t ADSAIterator::_comb(int64_t m, int64_t k) {
    if (k <= 0 || m <= 0 || m < k) return 0;
    if (m == k) return 1;
    if (k == 1) return m;
    int64_t result = 1;
    for (int64_t j = 1; j <= k; ++j) {
        // Exact at every step: the running product is a binomial coefficient itself.
        result = result * (m - j + 1) / j;
    }
    return result;
}

// The test is strict: with a limit of 1000, 792 combinations are walked and _remaining is 792,
// while exactly 1000 are already sampled, 1000 times.
void ADSAIterator::_chooseCase(int64_t combinations, int whenFew, int whenMany) {
    _case = combinations < _maxIterations ? whenFew : whenMany;
    _remaining = static_cast<int>(std::min<int64_t>(combinations, _maxIterations));
}

// A ladder of count floors without neighbours needs 2 * count - 1 floors, 13 for a count of 7. A
// span of 10 is below that, so its 120 plain combinations are used. A span of 30 is shortened to
// 24, which gives 346104 combinations and, with a limit of 1000, case 4.
void ADSAIterator::_initConditonCase() {
    const int span = _high - _low + 1;
    if (span < _count) {
        _case = 0;
        _remaining = std::min(1, _maxIterations);
    } else if (span < 2 * _count - 1) {
        _chooseCase(_comb(span, _count), 1, 2);
    } else {
        _chooseCase(_comb(span - _count + 1, _count), 3, 4);
    }
}

void ADSAIterator_1::_initConditonCase() {
    const int span = _high - _low + 1;
    if (span < _count) {
        _case = 0;
        _remaining = std::min(1, _maxIterations);
    } else {
        _chooseCase(_comb(span, _count), 1, 2);
    }
}

void ADSAIterator::_initIterationData() {
    const auto prepareWalk = [this](int lastValue) {
        for (int value = _low; value <= lastValue; ++value) _values.push_back(value);
        _positions.resize(std::max(_count, 0));
        std::iota(_positions.begin(), _positions.end(), 0);
        // One below its first place, so that the first step yields the first combination.
        if (!_positions.empty()) --_positions.back();
    };
    const auto prepareOffsets = [this] {
        _offsets.resize(std::max(_count, 0));
        std::iota(_offsets.begin(), _offsets.end(), 0);
    };
    if (_case == 1) {
        prepareWalk(_high);
    } else if (_case == 3) {
        prepareWalk(_high - _count + 1);
        prepareOffsets();
    } else if (_case == 4) {
        prepareOffsets();
    }
}

// Each call uses up one candidate, even if no getNextVector follows.
bool ADSAIterator::hasNext() {
    return _remaining-- > 0;
}

std::vector<int> ADSAIterator::getNextVector() {
    std::vector<int> ladder;
    switch (_case) {
        case 0:
            for (int index = _low; index <= _high; ++index) ladder.push_back(index);
            break;
        case 1:
            ladder = _getCombinationsByPace(ladder);
            std::ranges::sort(ladder);
            break;
        case 2: ladder = _randomLadder(_low, _high - 1); break;
        case 3: ladder = _getCombinationsByPace(ladder); break;
        case 4:
            ladder = _randomLadder(_low, _high - _count + 1);
            _addValueToVector(ladder);
            break;
        default: break;
    }
    return ladder;
}

// Moves the rightmost position that still has room, then packs those after it close behind.
// Position i can rise to m - k + i: with m = 4 and k = 2, {0, 3} has its last position at the
// limit 3, so the first moves to 1 and the result is {1, 2}. After the last combination the result
// is empty.
std::vector<int> ADSAIterator::_getCombinationsByPace(std::vector<int>& ladder) {
    const int m = static_cast<int>(_values.size());
    const int k = static_cast<int>(_positions.size());
    int i = k - 1;
    while (i >= 0 && _positions[i] >= m - k + i) --i;
    if (i < 0) return {};
    ++_positions[i];
    for (int j = i + 1; j < k; ++j) _positions[j] = _positions[j - 1] + 1;
    ladder.clear();
    for (const int position : _positions) ladder.push_back(_values[position]);
    _addValueToVector(ladder);
    return ladder;
}

// Case 1 leaves _offsets empty, so its ladders pass unchanged. In cases 3 and 4 {0, 1, 3} becomes
// {0, 2, 5}: equal steps of 1 grow to 2, and no two floors stay neighbours.
void ADSAIterator::_addValueToVector(std::vector<int>& ladder) const {
    if (_offsets.empty() || ladder.size() != _offsets.size()) return;
    for (size_t i = 0; i < ladder.size(); ++i) ladder[i] += _offsets[i];
}

// Shuffling the whole range and keeping its front means that no value is drawn twice, without any
// redraw.
std::vector<int> ADSAIterator::_randomLadder(int a, int b) {
    std::vector<int> values;
    for (int value = a; value <= b; ++value) values.push_back(value);
    std::ranges::shuffle(values, _random);
    values.resize(std::max(_count, 0));  // padded with zeros when the range is short, as draws of the game's kind are
    std::ranges::sort(values);
    return values;
}

}  // namespace ad
