#pragma once

#include <cstdint>
#include <vector>

#include "base/Json.h"
#include "engine/core/Ref.h"

namespace ad {

/// One condition that a page's show must meet.
class AdChecker : public engine::Ref {
public:
    virtual bool check() = 0;
    virtual void init(int value) = 0;
};

/// The stored maximum level is at least the minimum ("level").
class AdLevelChecker : public AdChecker {
public:
    bool check() override;
    void init(int value) override { minimumLevel = value; }
    int minimumLevel = 0;
};

/// The install is at least this many days old, day 1 being the day of the first launch ("d").
class AdLaunchDayChecker : public AdChecker {
public:
    bool check() override;
    void init(int value) override { minimumDay = value; }
    int minimumDay = 0;
};

/// Enough time has passed since the last interstitial ("msg", in seconds).
class AdInterstitialShowGapChecker : public AdChecker {
public:
    bool check() override;
    void init(int seconds) override { gapMs = int64_t{seconds} * 1000; }
    int64_t gapMs = 0;
};

/// Enough time has passed since the last ad of any kind ("msg_adAnyBlockGap", in seconds).
class AdAnyAdShowGapChecker : public AdChecker {
public:
    bool check() override;
    void init(int seconds) override { gapMs = int64_t{seconds} * 1000; }
    int64_t gapMs = 0;
};

/// The ordered conditions of a page's "ctrl" block; all must hold, and an empty chain passes.
class AdCheckChain : public engine::Ref {
public:
    static AdCheckChain* create();

    AdCheckChain* initForBannerPage(const base::Json& block);
    AdCheckChain* initForVideoPage(const base::Json& block);
    /// Also the two gap checks, with the facade's global gaps where the block names none.
    AdCheckChain* initForIntersitialPage(const base::Json& block);
    void addChecker(AdChecker* checker);
    bool check();
    size_t getCheckerCount() const { return _checkers.size(); }

private:
    AdCheckChain() = default;
    void _initLevelChecker(const base::Json& block);
    void _initDayChecker(const base::Json& block);

    std::vector<engine::RefPtr<AdChecker>> _checkers;
};

}  // namespace ad
