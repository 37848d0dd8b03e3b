/*
 * Builds and runs the list of conditions that decides whether a page may show an ad. The init
 * methods read a page's block and append checkers, and check later asks them in that order against
 * the stored level, the days since first launch and the times of the last shows. Appending never
 * clears the list, so initialising a chain twice doubles its conditions.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCheckChain.h"

#include <new>

#include "base/Clock.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdGlobalData.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace ad {

namespace {

template <class Checker>
engine::RefPtr<AdChecker> made(int value) {
    auto checker = engine::RefPtr<AdChecker>::adopt(new Checker());
    checker->init(value);
    return checker;
}

/// A value that is present but not a number reads as 0.
int intOf(const base::Json& value) {
    return value.isNumber() ? value.asInt() : 0;
}

}  // namespace

bool AdLevelChecker::check() {
    return TarvennFile::getInstance()->getMaxLevel() >= minimumLevel;
}

bool AdLaunchDayChecker::check() {
    return TarvennTool::getIntervalDayForFirstLaunch() >= minimumDay;
}

bool AdInterstitialShowGapChecker::check() {
    // A block value of 30 gives gapMs 30000, so a show at 100000 allows the next from 130000 on.
    // The wall clock is used, so setting it back lengthens the wait.
    return base::WallClock::nowMs() - AdGlobalData::getInstance()->lastInterstitialShowMs >= gapMs;
}

bool AdAnyAdShowGapChecker::check() {
    return base::WallClock::nowMs() - AdGlobalData::getInstance()->lastAnyShowMs >= gapMs;
}

AdCheckChain* AdCheckChain::create() {
    auto* chain = new (std::nothrow) AdCheckChain();
    if (chain) chain->autorelease();
    return chain;
}

void AdCheckChain::_initLevelChecker(const base::Json& block) {
    // A missing key adds no condition, while a value that is not a number adds one with minimum 0.
    if (block.has("level")) _checkers.push_back(made<AdLevelChecker>(intOf(block["level"])));
}

void AdCheckChain::_initDayChecker(const base::Json& block) {
    if (block.has("d")) _checkers.push_back(made<AdLaunchDayChecker>(intOf(block["d"])));
}

AdCheckChain* AdCheckChain::initForBannerPage(const base::Json& block) {
    _initLevelChecker(block);
    _initDayChecker(block);
    return this;
}

AdCheckChain* AdCheckChain::initForVideoPage(const base::Json& block) {
    return initForBannerPage(block);
}

AdCheckChain* AdCheckChain::initForIntersitialPage(const base::Json& block) {
    _initLevelChecker(block);
    _initDayChecker(block);
    // The facade's own gaps: the front ends build their pages at the start, which may run while it is switched off.
    const AdUtils* facade = AdUtils::realFacade();
    // Both gap checks are added in any case; the global gap stands in only for a missing key, and
    // a value that is not a number means a gap of 0.
    _checkers.push_back(
        made<AdInterstitialShowGapChecker>(block.has("msg") ? intOf(block["msg"]) : facade->getShowGap()));
    _checkers.push_back(made<AdAnyAdShowGapChecker>(block.has("msg_adAnyBlockGap") ? intOf(block["msg_adAnyBlockGap"])
                                                                                   : facade->getAnyAdShowGap()));
    return this;
}

void AdCheckChain::addChecker(AdChecker* checker) {
    if (checker) _checkers.emplace_back(checker);
}

bool AdCheckChain::check() {
    // Stops at the first failure, so later checkers are not asked.
    for (const auto& checker : _checkers) {
        if (!checker->check()) return false;
    }
    return true;
}

}  // namespace ad
