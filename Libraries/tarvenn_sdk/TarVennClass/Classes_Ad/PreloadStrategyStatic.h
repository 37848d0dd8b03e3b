#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategy.h"

namespace ad {

/// One position of the static walk: where a success or a failure may lead.
struct Preload_Strategy_Item {
    std::string adKey;
    bool canGoUp = false;
    bool canGoDown = false;
    std::string upKey;
    std::string downKey;
};

/// A one-way walk from the middle of the pool's keys: successes climb one position at a time, failures descend, and
/// the first result fixes the direction. A walk that comes back to a key it already asked in this pass ends there.
class PreloadStrategyStatic : public PreloadStrategy {
public:
    static PreloadStrategyStatic* create(AdShowType showType, const std::string& poolName,
                                         const std::vector<std::string>& adKeys);

    void saveDataBeforeStart() override {}
    void start(float price) override;
    std::string getCurrentAdKey() override { return _current.adKey; }
    void onAdPreloadSuccess(std::string adKey) override;
    void onAdPreloadFailed(std::string adKey) override;
    void makeRequestEndInfo(RequestInfo&) override {}
    bool isNeedSubThread() override { return false; }

private:
    PreloadStrategyStatic() = default;
    void _init(AdShowType showType, const std::string& poolName, const std::vector<std::string>& adKeys);
    void _moveTo(bool can, std::string key);

    std::string _startKey;
    Preload_Strategy_Item _current;
    std::map<std::string, Preload_Strategy_Item> _items;
    /// The keys asked in this pass.
    std::set<std::string> _asked;
};

}  // namespace ad
