#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Json.h"
#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

namespace ad {

/// What one impression of an ad unit is worth, by ad key (the unit id), and the user's country. It also books every
/// shown ad: into the user's value totals, the value-event window, analytics, Firebase, attribution revenue and, for
/// Meta bidders, the maker's log service. eCPMs are values per thousand impressions. Main thread only.
///
/// The tables come from the saved server table and the built-in "ad_worth.json" (the saved one wins), and from the
/// tracking service; the country from the install source, the settings store or the account service's IP lookup.
class AdWorthUtils : public engine::Ref {
public:
    using CountryCallback = std::function<void(const std::string&)>;

    static constexpr const char* kConfigFile = "ad_worth.json";
    static constexpr const char* kDynamicFolder = "dynamic_ad";
    static constexpr const char* kAmazonFile = "ad_amazon_worth.json";

    static AdWorthUtils* getInstance();

    /// Looks for it when it is still empty; may stay empty.
    std::string getCountry();
    /// At once when the country is known. Otherwise the callback waits for it, in place of any that waited before,
    /// which is then never called.
    void getCountry(CountryCallback callback);

    /// A bidder's price, else the real eCPM the network reported, else the table's, else the table's entry for the
    /// text after the first "_"; 0 when nothing is known.
    float getEcpmForAdKey(const std::string& adKey) const;
    float getRealEcpmForAdKey(const std::string& adKey) const;
    void gotRealEcpm(const std::string& adKey, float ecpm) { _realEcpms[adKey] = ecpm; }
    void gotNetworkInfo(const std::string& adKey, const std::string& info) { _networkInfos[adKey] = info; }
    /// Also saves the whole table.
    void setEcpmForAdKey(const std::string& adKey, float ecpm);
    /// The lowest acceptable price of a bidding unit in the user's country; 0 when unknown.
    float getBidderDefaultEcpm(const std::string& adKey) const;
    float getFacebookBoundPrice(AdType type, AdShowType showType, const std::string& adKey) const;
    /// -1 for a price point that the table lacks.
    float getAmazonPrice(const std::string& pricePoint) const;
    /// The pool unit priced closest below the bidder, so that a bidder's win can be reported against it.
    std::string getAdKeyPriceLessThanBidder(const std::string& adKey) const;
    /// Of `keys`, the one whose eCPM (or that of the text after its first "_") lies closest below the price: the
    /// first on equal distances. `fallback` when none lies below.
    std::string _closestKeyBelow(float price, const std::vector<std::string>& keys, const std::string& fallback) const;
    /// Where the ad is shown: the showing page's name, "banner" or "Unknown".
    std::string getAdShowTimingString(const std::string& adKey) const;

    /// Books one shown ad at its ad key's eCPM.
    void hasDisplayPlacement(const std::string& adKey, AdType type, const std::string& typeName);
    /// Books one shown ad at the price that its network reported.
    void hasDisplayPlacementWithPrice(const std::string& adKey, AdType type, const std::string& typeName, float price);

    /// Asks the tracking service for the table of the country (of every country with the dynamic configuration).
    void readEcpmFromServer();
    void refreshOnAdStrategyChanged() { _init(); }
    void refreshOnCountryChanged(const std::string& /*country*/) { _init(); }

    /// Forwards a Meta bidder's encrypted CPM, never decoded, to the log service; the answer is not read.
    void _sendFacebookEncrptedCPMToVuzServer(const std::string& encryptedCpm) const;

private:
    using Table = std::map<std::string, float>;

    AdWorthUtils() = default;

    void _initAmazonCmp();
    void _init();
    void _readCountry();
    void _onCountryReallyChanged(const std::string& country);
    void _getCountryFromIp1();
    void _onIpCountry(const std::string& body);
    static base::Json::Object _readFromServerSaved();
    base::Json::Object _readWholeConfigFromApp() const;
    base::Json::Object _readFromApp(const base::Json::Object& whole) const;
    /// Takes the table's prices, those that are no price left out with a line that names the table.
    void _parseJsonObject(const base::Json::Object& members, const char* table);
    void _compareWithBuiltInData(const base::Json::Object& builtIn);
    void _parseBidderDefaultEcpm(const base::Json::Object& whole);
    void _onServerTable(const std::string& body);
    void _saveTable(const Table& table) const;
    void _sendFirebaseGoogleAROTestEvent(const std::string& adKey, AdType type, float price,
                                         const std::string& timing) const;
    /// The table's entry, else that of the text after the first "_"; nothing when neither exists.
    const float* _tableEcpm(const std::string& adKey) const;

    std::string _country;
    Table _realEcpms;
    std::map<std::string, std::string> _networkInfos;
    Table _ecpms;
    Table _bidderDefaults;
    Table _amazonPrices;
    CountryCallback _pendingCountryCallback;
    /// At most one IP lookup at a time.
    bool _isAskingIp = false;
};

}  // namespace ad
