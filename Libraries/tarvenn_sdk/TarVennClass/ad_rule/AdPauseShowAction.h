#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

namespace ad {

/// One way of pausing shows. No method looks at the page.
class AdPauseShowMethod {
public:
    virtual ~AdPauseShowMethod() = default;
    virtual bool isShowPaused(AdShowType showType, const std::string& page) = 0;
};

/// Pauses interstitials for a while after the last one of this run was shown or closed. Other show types in its
/// list are never paused.
class AdPauseShowTypeFixTimeMethod : public AdPauseShowMethod {
public:
    explicit AdPauseShowTypeFixTimeMethod(const base::Json& object);
    void initPauseShowTypes(const std::vector<base::Json>& items);
    bool isShowPaused(AdShowType showType, const std::string& page) override;

private:
    std::set<AdShowType> _showTypes;
    /// Milliseconds; 64 bits, as "duration_seconds" times 1000 leaves 32 bits after about 25 days.
    int64_t _durationMs = 0;
};

/// Pauses its show types for as long as its rule set is active.
class AdPauseShowTypeNormalMethod : public AdPauseShowMethod {
public:
    explicit AdPauseShowTypeNormalMethod(const base::Json& object);
    void initPauseShowTypes(const std::vector<base::Json>& items);
    bool isShowPaused(AdShowType showType, const std::string&) override { return _showTypes.contains(showType); }

private:
    std::set<AdShowType> _showTypes;
};

/// A "PauseShow" rule: show types whose shows are held back now. Asked before banner and interstitial shows.
class AdPauseShowAction {
public:
    explicit AdPauseShowAction(const base::Json& config);
    virtual ~AdPauseShowAction() = default;

    bool isShowPaused(AdShowType showType, const std::string& page) const;

private:
    std::vector<std::shared_ptr<AdPauseShowMethod>> _methods;
};

}  // namespace ad
