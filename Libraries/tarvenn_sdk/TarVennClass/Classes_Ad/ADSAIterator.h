#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace ad {

/// Hands out candidate floor ladders: ascending lists of `count` floor indices within low ... high, at most
/// `maxIterations` of them. Where the range allows, no two floors of a ladder are neighbours. Small sets are walked
/// whole in lexicographic order; large ones are sampled, so a candidate may come twice.
class ADSAIterator {
public:
    ADSAIterator();
    ADSAIterator(int low, int high, int count, int maxIterations);
    virtual ~ADSAIterator() = default;

    /// Counts the candidate as handed out.
    bool hasNext();
    std::vector<int> getNextVector();

    /// The binomial coefficient; 0 when k <= 0, m <= 0 or m < k.
    static int64_t _comb(int64_t m, int64_t k);
    int conditionCase() const { return _case; }
    int remaining() const { return _remaining; }

protected:
    /// Called by the constructors of the derived classes once the range is stored.
    struct Deferred {};
    ADSAIterator(int low, int high, int count, int maxIterations, Deferred);
    void _setUp();

    virtual void _initConditonCase();
    virtual void _initIterationData();
    virtual std::vector<int> _getCombinationsByPace(std::vector<int>& ladder);
    void _addValueToVector(std::vector<int>& ladder) const;
    /// `count` distinct values of a ... b, ascending, from the iterator's own generator.
    std::vector<int> _randomLadder(int a, int b);
    void _chooseCase(int64_t combinations, int whenFew, int whenMany);

    int _low = 0;
    int _high = 29;
    int _count = 7;
    int _maxIterations = 1000;
    int _remaining = 1;
    int _case = 0;
    std::vector<int> _offsets;
    std::vector<int> _positions;
    std::vector<int> _values;
    /// Its own, so that the game's draws stay as they were.
    std::mt19937 _random{std::random_device{}()};
};

/// The same without the neighbour rule: any ascending ladder of the range.
class ADSAIterator_1 : public ADSAIterator {
public:
    ADSAIterator_1(int low, int high, int count, int maxIterations);

protected:
    void _initConditonCase() override;
};

}  // namespace ad
