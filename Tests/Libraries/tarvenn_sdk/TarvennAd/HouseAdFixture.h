#pragma once

#include <set>

#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "base/Json.h"
#include "engine/core/FileUtils.h"
#include "support/LoopbackServer.h"
#include "support/Zip.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennAd.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace base {
inline void PrintTo(const Json& json, std::ostream* out) {
    *out << json.dump();
}
}  // namespace base

/// House ads against a loopback ads-push gateway, whose creatives are the scenes and sheets of this folder's content.
class HouseAdFixture : public SdkFixture {
protected:
    using Json = base::Json;
    using Request = support::LoopbackServer::Request;

    static constexpr const char* kPlacement = "20601";
    static constexpr const char* kGateway = "/push/newPush/www/wwwroot/gateway.php";
    static constexpr const char* kTracking = "/track/adtrack/www/wwwroot/push/tracking.php";

    struct Product {
        std::string package;
        std::string adId;
        /// The archive's address; by default that of the package's creative on the loopback server.
        std::optional<std::string> url;
    };

    HouseAdFixture() {
        configure(fmt::format("[services]\nhouse_ads={0}/push\ntracking={0}/track\n", server.url()));
        Json::Object active;
        for (const char* name : {"ANA_kInternalAdConfig", "ANA_kInternalAdDownload", "ANA_kInternalAdInterstitialShow"})
            active[name] = true;
        support::writeAsset("sdk_event.json", Json(Json::Object{{"activated", active}}).dump());
        table.define(java::kPlatform, "getTotalMemory", [this] { return memory; });
        table.define(java::kPlatform, "isInstalledApp",
                     [this](const std::string& package) { return installed.contains(package); });
    }

    std::string archiveUrl(const std::string& package) const { return server.url("/creatives/" + package + ".zip"); }

    /// What the gateway answers to a list query.
    std::string listReply(const std::vector<Product>& products) const {
        Json::Array list;
        for (const Product& product : products) {
            list.push_back(Json::Object{{"productId", product.package},
                                        {"adsId", product.adId},
                                        {"Path", product.url.value_or(archiveUrl(product.package))}});
        }
        return Json(Json::Object{{"status", 1}, {"data", TarvennTool::encrypt(Json(list).dump())}}).dump();
    }
    void answerLists(const std::vector<Product>& products) { server.reply(kGateway, {.body = listReply(products)}); }

    /// The archive of a creative: "puzzle" or "garden", the two games of the content, "bare", an interstitial with
    /// nothing but its buttons and no icon, or "closeless", the same without its close button.
    static std::string creative(const std::string& game, const std::string& folder) {
        std::vector<std::pair<std::string, std::string>> entries;
        const auto add = [&](const std::string& name, const std::string& file) {
            entries.emplace_back(folder + "/" + name, engine::FileUtils::getInstance()->getStringFromFile(
                                                          std::string(BUBBLE_FIXTURE_DIR "/bin/") + file));
        };
        add("VuzInterstitialAd.scene", "VuzInterstitialAd_" + game + ".scene");
        for (const char* sheet : {"house_ui", "puzzle_art", "garden_art"}) {
            add(std::string(sheet) + ".plist", std::string(sheet) + ".plist");
            add(std::string(sheet) + ".png", std::string(sheet) + ".png");
        }
        add("TarvennTableViewLayer.scene", "TarvennTableViewLayer.scene");
        add("TarvennTableViewCell.scene", "TarvennTableViewCell.scene");
        if (game == "puzzle" || game == "garden") {
            const std::string icon = "com.tarvenn." + game + "_adIcon";
            for (const char* suffix : {".scene", ".plist", ".png"}) {
                add(folder + "_adIcon" + suffix, icon + suffix);
            }
        }
        return support::zipOf(entries);
    }
    void serveCreative(const std::string& package, const std::string& game) {
        server.reply("/creatives/" + package + ".zip", {.body = creative(game, package)});
    }

    /// The requests of one act of the gateway.
    std::vector<Request> gatewayRequests(const std::string& act) const {
        std::vector<Request> found;
        for (const Request& request : server.requests(kGateway)) {
            if (request.query.at("act") == act) found.push_back(request);
        }
        return found;
    }
    /// A value of the query as sent: scrambled texts may hold "=", which query parsers take apart.
    static std::string rawValue(const Request& request, const std::string& key) {
        const std::string& target = request.target;
        size_t start = target.find("?" + key + "=");
        if (start == std::string::npos) start = target.find("&" + key + "=");
        if (start == std::string::npos) return {};
        start += key.size() + 2;
        return target.substr(start, target.find('&', start) - start);
    }
    static Json dataOf(const Request& request) { return Json::parse(TarvennTool::decrypt(rawValue(request, "data"))); }

    /// The properties of the analytics events of that name, compact.
    std::vector<std::string> events(const std::string& name) const {
        std::vector<std::string> found;
        for (const auto& call : table.callsOf("SendGoogleAnalyticsEventLog")) {
            if (std::get<std::string>(call[0]) == name) found.push_back(std::get<std::string>(call[1]));
        }
        return found;
    }

    static std::string folderOf(const std::string& name) { return TarvennAd::getHouseAdFolder() + name; }
    static bool exists(const std::string& path) {
        std::error_code ignored;
        return std::filesystem::exists(path, ignored);
    }

    support::LoopbackServer server;
    int memory = 4096;
    std::set<std::string> installed;
};
