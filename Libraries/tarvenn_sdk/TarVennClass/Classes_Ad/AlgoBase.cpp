/*
 * Holds what the floor algorithms share: the walk over a ladder of floors, the repair of a ladder,
 * the choice of the cheapest candidate and the fallback when a computation fails. A pass first
 * takes main-thread state through readInputs. An algorithm then computes its ladder inside
 * _floorsOrDefault, which turns an exception into a reported event and the default ladder.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AlgoBase.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Scheduler.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/ADSAIterator.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/StrategyConfigUtils.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"

namespace ad {

const std::vector<int>& AlgoBase::defaultLadder() {
    static const std::vector<int> ladder{4, 6, 8, 10, 15, 21, 27};
    return ladder;
}

std::vector<int> AlgoBase::getPreloadFloors(const std::vector<double>&) {
    return {};
}

void AlgoBase::readInputs() {
    constexpr int kHoursPerDay = 24;
    // Whole days only: 47 hours count as 1 day.
    _daysSinceFirstLaunch = event::AdWorthEventDataUtils::getInstance()->hoursSinceFirstLaunch / kHoursPerDay;
    _sessionNum = StrategyConfigUtils::currentSession();
    _userGroup = gtuser2::GTUser::getInstance()->getUserGroup();
}

// With 7 floors the middle is 3. Success moves 3 to 5, 5 to 6, and stops at 6. Below the middle it
// moves 0 to 1 and 1 to 2, and stops at 2, next to the middle.
int AlgoBase::walkAfterSuccess(int position, int floorCount) {
    const int mid = floorCount / 2;
    int next;
    if (position == mid) {
        next = mid + 2;
    } else if (position < mid) {
        next = position + 1 == mid ? -1 : position + 1;
    } else {
        next = position == floorCount - 1 ? -1 : position + 2;
    }
    return std::min(next, floorCount - 1);
}

// With 7 floors, failure moves 3 to 1, 1 to 0, 6 to 5, 5 to 4, and 4 to 0. For a position in the
// ladder it never gives a negative value, so floor 0 is tried again.
int AlgoBase::walkAfterFailure(int position, int floorCount) {
    const int mid = floorCount / 2;
    if (position == mid) return std::max(mid - 2, 0);
    if (position < mid) return std::max(position - 2, 0);
    return position == mid + 1 ? 0 : position - 1;
}

std::string AlgoBase::rt_num2string(float value, int width) {
    std::ostringstream stream;
    stream << value;
    std::string text = stream.str();
    if (width > 0 && static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
    return text;
}

void AlgoBase::_reportError(const std::string& eventName, const std::string& error, float inputPrice) const {
    vuzAnalytics::VuzGoogleAnalytics::StringProperties properties{
        {"error", error},
        {"platform", _poolName},
        {"ad_showtype", std::to_string(static_cast<int>(_showType))},
        {"country", _country},
        {"input_price", rt_num2string(inputPrice, 0)},
        {"user_group", std::to_string(_userGroup)},
    };
    // The pass may be on a worker, so the event is posted. The lambda holds copies and not this
    // object, which may be gone by then.
    engine::Scheduler::getInstance()->post([eventName, properties = std::move(properties)] {
        vuzAnalytics::VuzGoogleAnalytics::getInstance()->_onVuzANACustomEvent(eventName, properties);
    });
}

void AlgoBase::_genValidResult(std::vector<int>& ladder, int low, int high) const {
    if (ladder.empty()) {
        ladder = defaultLadder();
        return;
    }
    const int n = static_cast<int>(ladder.size());
    // The range has at most n values, so all of them are taken: low 2 and high 4 give 2, 3, 4.
    if (high - low < n) {
        ladder.clear();
        for (int i = low; i <= high; ++i) ladder.push_back(i);
        return;
    }
    // Pushes repeats upwards, then back down from high if the end overshoots: 5, 5, 4 becomes 5,
    // 6, 7, and with high 6 it ends as 4, 5, 6.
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

std::vector<int> AlgoBase::_floorsOrDefault(const std::string& eventName, const std::vector<double>& features,
                                            const std::function<std::vector<int>()>& compute) const {
    const float startPrice = features.empty() ? 0.0f : static_cast<float>(features[0]);
    try {
        return compute();
    } catch (const std::exception& error) {
        _reportError(eventName, error.what(), startPrice);
    } catch (...) {
        _reportError(eventName, "unexpected error", startPrice);
    }
    return defaultLadder();
}

std::vector<int> AlgoBase::_bestCandidate(ADSAIterator& candidates,
                                          const std::function<double(const std::vector<int>&)>& value) {
    std::vector<int> best;
    double bestValue = 0;
    while (candidates.hasNext()) {
        std::vector<int> ladder = candidates.getNextVector();
        if (ladder.empty()) continue;
        const double candidateValue = value(ladder);
        // An empty best means that nothing has been chosen yet, so the initial 0 is never
        // compared. The result is empty if no candidate had floors.
        if (best.empty() || candidateValue < bestValue) {
            bestValue = candidateValue;
            best = std::move(ladder);
        }
    }
    return best;
}

}  // namespace ad
