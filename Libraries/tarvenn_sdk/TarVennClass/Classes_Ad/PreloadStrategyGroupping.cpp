/*
 * Runs preload passes over the keys that the ad rules pick from a pool. The pool's list is fixed
 * at creation, while start asks the rules anew and turns their ids into keys. The caller then
 * requests getCurrentAdKey and reports the result, going on while hasNext is true; _currentIndex
 * carries the pass from one report to the next. The first success or the last failure leads to
 * _endPass, which stamps the end time and sends the analytics event.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyGroupping.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <new>
#include <span>

#include "base/Clock.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategyReport.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdRule.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"

namespace {

// The count may exceed the list, and std::span::first must not be asked for more than there is,
// hence the minimum: a count of 2 over "4","1","3" gives "4,1", a count of 9 gives all three.
std::string joinFirst(const std::vector<std::string>& values, size_t count) {
    return fmt::format("{}", fmt::join(std::span(values).first(std::min(count, values.size())), ","));
}

}  // namespace

PreloadStrategyGroupping* PreloadStrategyGroupping::create(ad::AdShowType showType, const std::string& poolName,
                                                           const std::vector<std::string>& adKeys) {
    auto* strategy = new (std::nothrow) PreloadStrategyGroupping();
    if (!strategy) return nullptr;
    strategy->_init(showType, poolName, adKeys);
    strategy->autorelease();
    return strategy;
}

void PreloadStrategyGroupping::_init(ad::AdShowType type, const std::string& pool,
                                     const std::vector<std::string>& adKeys) {
    showType = type;
    poolName = pool;
    _keyList = adKeys;
}

void PreloadStrategyGroupping::_resetState() {
    _adKeys.clear();
    _currentIndex = 0;
    hasNext = false;
}

// Takes the rules' choice afresh, so two passes of one strategy can try different keys. The price
// plays no part.
void PreloadStrategyGroupping::start(float) {
    _startTime = base::WallClock::nowMs();
    _resetState();
    _adIds.clear();
    ad::AdRule* rules = ad::AdRule::getInstance();
    rules->updateGroup();
    if (const ad::AdSetPieceResult setPiece = rules->getSetPieceResult(showType); setPiece.valid) {
        _adIds = setPiece.adIdList;
    } else if (const ad::UserGroupConfig* group = rules->getUserGroupResult(showType)) {
        _adIds = group->adIdList;
    }
    _adKeys = _convertAdIdsToAdKeys(_adIds);
    // Without a usable key the pass is over at once: hasNext stays false from _resetState, and no
    // analytics event is sent.
    if (_adKeys.empty()) {
        _endTime = base::WallClock::nowMs();
        return;
    }
    hasNext = true;
}

std::vector<std::string> PreloadStrategyGroupping::_convertAdIdsToAdKeys(const std::vector<std::string>& adIds) const {
    std::vector<std::string> keys;
    for (const std::string& id : adIds) {
        long position = 0;
        try {
            // Throws for text without a leading number and for values beyond a long; either way
            // only this id is dropped. Trailing text is tolerated, so "2x" reads as 2.
            position = std::stol(id, nullptr, 10);
        } catch (const std::exception&) {
            continue;
        }
        if (position < 1 || position > static_cast<long>(_keyList.size())) continue;
        // Ids count from 1: "2" takes _keyList[1]. An id that occurs twice yields its key twice.
        keys.push_back(_keyList[position - 1]);
    }
    return keys;
}

std::string PreloadStrategyGroupping::getCurrentAdKey() {
    if (_currentIndex < _adKeys.size()) return _adKeys[_currentIndex];
    TRASSERT(false, "PreloadStrategyGroupping::getCurrentAdKey index out of range");
    return _keyList.empty() ? std::string() : _keyList.front();
}

void PreloadStrategyGroupping::onAdPreloadSuccess(std::string) {
    _endPass(true);
}

// Moves to the next key. With three keys the first two failures lead to indexes 1 and 2, and the
// third makes the index 3 and ends the pass.
void PreloadStrategyGroupping::onAdPreloadFailed(std::string) {
    ++_currentIndex;
    if (_currentIndex >= _adKeys.size()) {
        _endPass(false);
        return;
    }
    hasNext = true;
}

void PreloadStrategyGroupping::_endPass(bool success) {
    // Stamped before the event is built, since the event reports the end time and the duration.
    _endTime = base::WallClock::nowMs();
    hasNext = false;
    _sendAdRequestAnalyticsEvent(success);
}

void PreloadStrategyGroupping::_sendAdRequestAnalyticsEvent(bool success) {
    auto* statistics = TarvennAdStatistics::getInstance();
    auto* worth = ad::AdWorthUtils::getInstance();
    const size_t involved = success ? _currentIndex + 1 : _adIds.size();
    // On success the key that loaded, on failure the last one tried.
    const size_t last = std::min(_currentIndex, _adKeys.size() - 1);
    // Looked up again for the report, so it names the user group even when a set-piece rule chose
    // the keys.
    const ad::UserGroupConfig* group = ad::AdRule::getInstance()->getUserGroupResult(showType);
    const std::map<std::string, std::string> properties{
        {"show_count", std::to_string(statistics->queryAdShowCount(showType))},
        {"involved_layers", joinFirst(_adIds, involved)},
        {"involved_ad_keys", joinFirst(_adKeys, involved)},
        {"country", worth->getCountry()},
        {"top_three_max_ecpm", std::to_string(statistics->getMaxPriceOfBeginAdShow(showType, 3))},
        {"history_max_ecpm", std::to_string(statistics->getHistoryMaxPriceOfAdShow(showType))},
        {"user_group", group ? group->group : "null"},
        {"platform", poolName},
        {"ad_show_type", ad::showTypeUpperName(showType)},
        {"request_result", success ? "success" : "failed"},
        {"strategy_start_time", std::to_string(_startTime)},
        {"strategy_end_time", std::to_string(_endTime)},
        {"strategy_duration_ms", std::to_string(_endTime - _startTime)},
        {"active_day", std::to_string(statistics->queryAdShowDays())},
        {"last_request_real_ecpm", std::to_string(_adKeys.empty() ? 0.0f : worth->getRealEcpmForAdKey(_adKeys[last]))},
    };
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->onVuzANACustomEvent("Ad_Request_Analytics_Grouping", properties);
}
