#include "base/Json.h"
#include "engine/core/FileUtils.h"
#include "engine_ext/storage/SQLiteManager.h"
#include "host/DesktopJava.h"
#include "support/Figure.h"
#include "support/reference/ReferenceFrame.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdRule.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

using base::Json;

namespace {

constexpr int kGroups = 40;
constexpr int kNamespaces = 4;
constexpr int kHistoryRows = 10000;

/// Shows of every type over the last week, a minute apart.
void fillTheAdShowHistory() {
    TarvennAdStatistics::getInstance()->queryAdShowCount(ad::INTERSTITIAL);  // makes the table
    SQLiteManager::getInstance()->insertData(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
        "INSERT INTO ad_show (time_stamp, type, platform, worth, priority, bid) "
        "SELECT ? - i * 60, i % 3, 'admob', (i % 50) / 10.0, 0, 0 FROM n;",
        {int64_t{kHistoryRows}, int64_t{TarvennTool::getCurTimeSec()}});
}

/// In each namespace every group but the lowest asks the history and fails, so that all are evaluated.
std::string ruleFile() {
    const char* tests[] = {
        R"({"type": "inter_show_count", "operator": "GT", "value": 100000})",
        R"({"type": "today_ad_show_count", "operator": "GT", "value": 100000, "adShowType": "VIDEO"})",
        R"({"type": "ecpm", "operator": "GT", "value": 1000})",
        R"({"type": "one_of_ecpm", "operator": "GT", "value": 1000})",
        R"({"type": "show_count", "operator": "GT", "value": 100000, "show_type": "BANNER"})",
        R"({"type": "inter_first_max", "operator": "GT", "value": 1000, "showCount": 10})",
    };
    Json::Array groups;
    for (int i = 0; i < kGroups; ++i) {
        const int rank = i / kNamespaces;
        const bool last = rank == kGroups / kNamespaces - 1;
        const Json condition =
            last ? Json(Json::Object{})
                 : Json::Object{{"type", "and"},
                                {"conditions", Json::Array{Json::parse(tests[i % std::size(tests)]), Json::Object{}}}};
        groups.push_back(Json::Object{{"name", "g" + std::to_string(i)},
                                      {"namespace", "n" + std::to_string(i % kNamespaces)},
                                      {"priority", 100 - rank},
                                      {"ruleSets", Json::Array{"floors"}},
                                      {"condition", condition}});
    }
    const Json floors = Json::parse(R"({"BoundPrice": [{"type": "first_max_ratio", "target": {"adShowType": "VIDEO"},
        "ad_show_type": "VIDEO", "show_count": 3, "ratio": 0.8}],
        "StopPreload": {"adShowType": ["BANNER"]}})");
    return Json(Json::Object{{"version", "1"},
                             {"global_config", Json::Object{}},
                             {"groups", groups},
                             {"ruleSet", Json::Object{{"floors", floors}}}})
        .dump();
}

const bench::Figure updateGroup("choosing the active rule groups of 40, over 10,000 shows, in reference frames",
                                bench::atMost(10), [] {
                                    const double referenceFrame = bench::referenceFrameSeconds();
                                    host::installDesktopJava();
                                    fillTheAdShowHistory();
                                    auto* files = engine::FileUtils::getInstance();
                                    const std::string folder = files->getWritablePath() + "bench_assets/";
                                    files->createDirectory(folder);
                                    files->writeStringToFile(ruleFile(), folder + "ad_rule.json");
                                    files->addSearchPath(folder, true);
                                    ad::AdRule* rules = ad::AdRule::getInstance();
                                    return bench::secondsPerCall([&] { rules->updateGroup(); }) / referenceFrame;
                                });

}  // namespace
