#include "tarvenn_sdk/TarVennClass/Classes_Ad/AlgoBase.h"

namespace ad {

const std::vector<int>& AlgoBase::defaultLadder() {
    static const std::vector<int> ladder{4, 6, 8, 10, 15, 21, 27};
    return ladder;
}

std::vector<int> AlgoBase::getPreloadFloors(const std::vector<double>&) {
    return {};
}

void AlgoBase::_genValidResult(std::vector<int>& ladder, int low, int high) const {
    if (ladder.empty()) {
        ladder = defaultLadder();
        return;
    }
    const int n = static_cast<int>(ladder.size());
    if (high - low < n) {
        ladder.clear();
        for (int i = low; i <= high; ++i) ladder.push_back(i);
        return;
    }
    for (int i = 1; i < n; ++i) {
        if (ladder[i] <= ladder[i - 1]) ladder[i] = ladder[i - 1] + 1;
    }
    if (ladder.back() > high) {
        ladder.back() = high;
        for (int i = n - 2; i >= 0; --i) {
            if (ladder[i] >= ladder[i + 1]) ladder[i] = ladder[i + 1] - 1;
        }
    }
}

}  // namespace ad
