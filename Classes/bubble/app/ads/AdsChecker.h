#pragma once

#include <cstdint>
#include <memory>

/// A set of rules for when an ad may be asked for. This base spaces the two kinds of interstitial apart, each on a
/// timer of its own that starts when the checker is made.
class AdsChecker {
public:
    /// The rules of an A/B group's algorithm number; these ones for a number that has none.
    static std::unique_ptr<AdsChecker> create(int algorithm);

    AdsChecker();
    virtual ~AdsChecker() = default;

    virtual bool checkVideo(int /*placement*/) { return true; }
    /// Allowing one starts the wait for the next.
    virtual bool checkInterstitial(int placement);
    virtual bool checkBanner(int) { return true; }

    bool checkForLevelFinish();
    bool checkForOnResume();

private:
    int64_t _nextLevelFinishTime;
    int64_t _nextOnResumeTime;
};
