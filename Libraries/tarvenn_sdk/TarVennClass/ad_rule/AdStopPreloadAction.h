#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

namespace ad {

/// One way of naming units that must not be loaded.
class AdStopPreloadMethod {
public:
    virtual ~AdStopPreloadMethod() = default;
    virtual bool isStopPreload(AdShowType showType, AdType adType, const std::string& adId) = 0;
};

class AdBanFixAdIdMethod : public AdStopPreloadMethod {
public:
    explicit AdBanFixAdIdMethod(const base::Json& array);
    /// Only string elements are ids: anything else would enter the empty id, which stops every show-type question.
    void initBanAdIds(const std::vector<base::Json>& items);
    bool isStopPreload(AdShowType, AdType, const std::string& adId) override { return _adIds.contains(adId); }

private:
    std::set<std::string> _adIds;
};

class AdBanFixAdTypeMethod : public AdStopPreloadMethod {
public:
    explicit AdBanFixAdTypeMethod(const base::Json& array);
    void initBanAdTypes(const std::vector<base::Json>& items);
    bool isStopPreload(AdShowType, AdType adType, const std::string&) override { return _adTypes.contains(adType); }

private:
    std::set<AdType> _adTypes;
};

class AdBanFixAdShowTypeMethod : public AdStopPreloadMethod {
public:
    explicit AdBanFixAdShowTypeMethod(const base::Json& array);
    void initBanAdShowTypes(const std::vector<base::Json>& items);
    bool isStopPreload(AdShowType showType, AdType, const std::string&) override {
        return _showTypes.contains(showType);
    }

private:
    std::set<AdShowType> _showTypes;
};

/// A "StopPreload" rule: ad ids, ad types and show types that must not be loaded. Asked before preloads, price
/// requests and banner and interstitial shows.
class AdStopPreloadAction {
public:
    explicit AdStopPreloadAction(const base::Json& config);
    virtual ~AdStopPreloadAction() = default;

    bool isStopPreload(AdShowType showType, AdType adType, const std::string& adId) const;

private:
    /// The ad-id method first, then ad types, then show types.
    std::vector<std::shared_ptr<AdStopPreloadMethod>> _methods;
};

}  // namespace ad
