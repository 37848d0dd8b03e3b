/*
 * Writes a rule file of 40 groups, puts it on the search path and times how long the rules take to
 * choose the active groups. The ad history is filled beforehand and stays the same between calls.
 * Setup is left out of the timing, and the result is given in reference frames.
 */
#include "AdShowHistory.h"
#include "base/Json.h"
#include "engine/core/FileUtils.h"
#include "host/DesktopJava.h"
#include "support/Figure.h"
#include "support/reference/ReferenceFrame.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdRule.h"

using base::Json;

namespace {

// Keep this a multiple of kNamespaces, or the group that always applies is no longer the lowest in
// every namespace.
constexpr int kGroups = 40;
constexpr int kNamespaces = 4;
constexpr int kHistoryRows = 10000;

/// In each namespace every group but the lowest asks the history and fails, so that all are evaluated.
std::string ruleFile() {
    // The count limits of 100,000 are ten times the rows that the benchmark stores, so those tests
    // fail; raise them along with kHistoryRows.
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
        // Groups are dealt out in turn, so rank counts down within a namespace: group 5 is in n1
        // with rank 1, priority 99 and the sixth test. Ranks run from 0 to 9, priorities from 100
        // to 91.
        const int rank = i / kNamespaces;
        const bool last = rank == kGroups / kNamespaces - 1;
        // Groups 36 to 39 get an empty condition, one for each namespace. The explicit Json gives
        // both branches a common type.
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
    // The set is stored below under the name "floors", which every group lists in its ruleSets;
    // the two names must agree.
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
                                    bench::fillTheAdShowHistory(kHistoryRows);
                                    auto* files = engine::FileUtils::getInstance();
                                    const std::string folder = files->getWritablePath() + "bench_assets/";
                                    files->createDirectory(folder);
                                    files->writeStringToFile(ruleFile(), folder + "ad_rule.json");
                                    // The file is written and its folder made searchable before
                                    // the first getInstance, so the rules can be found whenever
                                    // they are loaded.
                                    files->addSearchPath(folder, true);
                                    ad::AdRule* rules = ad::AdRule::getInstance();
                                    return bench::secondsPerCall([&] { rules->updateGroup(); }) / referenceFrame;
                                });

}  // namespace
