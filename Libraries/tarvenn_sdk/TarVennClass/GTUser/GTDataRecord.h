#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"

namespace gtuser2 {

/// What a prop record and a purchase record have in common: where and when the thing happened.
struct GTDataRecord {
    /// What the maker of a record gives.
    struct Context {
        int placement = 0;
        int customInt1 = 0;
        int customInt2 = 0;
        int level = 0;
        int dayIndex = 0;
        int gameSeconds = 0;
        int64_t firstLoginTime = 0;
    };

    int placement = 0;
    int customInt1 = 0;
    int customInt2 = 0;
    int64_t firstLoginTime = 0;
    int level = 0;
    int maxLevel = 0;
    int dayIndex = 0;
    int gameMinutes = 0;
    int timeZoneHour = 0;
    int64_t time = 0;
    /// A running number, unique among the install's records of one kind.
    int autoIndex = 0;
    /// Those of the prop records that came with this one.
    std::vector<int> autoIndexes;

protected:
    /// Uses up the next number of the stored counter.
    void _init(const Context& context, std::vector<int> related, const char* counterKey);
    void _read(const base::Json& json);
    base::Json::Object _write() const;
};

/// A change in the count of a prop.
struct GTDataProp : GTDataRecord {
    static GTDataProp create(const Context& context, int propId, int count, std::vector<int> autoIndexes);
    /// Nothing when the text is not JSON.
    static std::optional<GTDataProp> create(const std::string& json);
    base::Json toJson() const;

    int propId = 0;
    int propCount = 0;
};

/// A purchase, as the game reports it.
struct GTDataPurchase : GTDataRecord {
    static GTDataPurchase create(const Context& context, int shopId, float price, std::vector<int> autoIndexes);
    /// Nothing when the text is not JSON.
    static std::optional<GTDataPurchase> create(const std::string& json);
    base::Json toJson() const;

    int shopId = 0;
    float price = 0;
};

}  // namespace gtuser2
