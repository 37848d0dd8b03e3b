/*
 * Takes the house ad list from the gateway's reply to the stored setting, and from there to the
 * positions and icons that pick an entry from it. The first group of tests drives a TarvennAd
 * directly; the second goes through the controllers and the calls that Java makes. They meet in
 * the stored list, which a TarvennAd reads when it is made, so a test that wants a given list
 * stores it first. Replies must likewise be set before the request, and since answers arrive in
 * the background, a test waits with one of the settle helpers before it checks.
 */
#include <filesystem>
#include <set>

#include "HouseAdFixture.h"
#include "base/Files.h"
#include "engine/core/UserDefault.h"
#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennAdController.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennIconAdController.h"
#include "tarvenn_sdk/TarVennClass/platform/CallNative.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Helpers for waiting on the client and for comparing lists as JSON, shared with the position
// tests below.
class HouseAdList : public HouseAdFixture {
protected:
    /// Lets answers and retry delays arrive until `done`.
    static void settle(const std::function<bool()>& done) {
        // A timeout ends only this function, as GoogleTest's fatal failures do, so the calling
        // test goes on to its own checks.
        ASSERT_TRUE(support::waitUntil([&] {
            support::step(1);
            return done();
        }));
    }
    // The wait ends at `count` requests or more, and the extra run afterwards gives a surplus
    // request the time to arrive. An exact count checked after this call therefore also proves
    // that nothing more was sent. With 0 it serves to show that nothing is sent at all.
    void settleRequests(size_t count) {
        settle([&] { return server.requests().size() >= count; });
        support::runFor(1);
    }
    // The location is the archive's address until the creative is unpacked, and the name of its
    // folder from then on.
    static Json entry(const std::string& package, const std::string& adId, const std::string& location) {
        return Json::Array{package, adId, location};
    }
    // An emptied setting does not read as an array, which lets a test clear it and then wait for
    // the next write.
    static Json stored(const std::string& placement = kPlacement) {
        return Json::parse(TarvennFile::getAdDataArrayString(placement));
    }
};

TEST_F(HouseAdList, AsksForTheListAndKeepsEachProductThatIsNotInstalledTwice) {
    // A package promoted earlier: it is sent along as adPList, and it stays first in the set of
    // packages checked below.
    TarvennFile::addAdPackage("com.tarvenn.old");
    installed = {"com.tarvenn.old", "com.tarvenn.installed"};
    TarvennFile::getInstance()->setMaxLevel(12);
    // Names under .invalid are reserved never to resolve, so the download cannot succeed and the
    // location stays as it was sent.
    answerLists({{"com.tarvenn.puzzle", "a1", "http://cdn.invalid/"}, {"com.tarvenn.installed", "a2"}});
    TarvennAd ad(kPlacement);
    ad.requestAdArray("device-7");
    // Of the two products the installed one is dropped and the other is entered twice, which makes
    // two.
    settle([&] { return ad.getAdMaxNum() == 2; });

    const auto lists = gatewayRequests("106");
    ASSERT_EQ(lists.size(), 1u);
    const Json query = dataOf(lists[0]);
    EXPECT_EQ(query["placementId"], Json(kPlacement));
    EXPECT_EQ(query["DeviceID"], Json("device-7"));
    EXPECT_EQ(query["screen"], Json("portrait"));
    EXPECT_EQ(query["adPList"], Json(Json::Array{"com.tarvenn.old"}));
    EXPECT_EQ(query["sdkVersion"], Json(2));
    EXPECT_EQ(query["launchDay"], Json(1));
    EXPECT_EQ(query["maxLevel"], Json(12));
    for (const char* key : {"country", "lan"}) EXPECT_TRUE(query[key].isString()) << key;

    const Json puzzle = entry("com.tarvenn.puzzle", "a1", "http://cdn.invalid/");
    EXPECT_EQ(Json(ad.getAdArray()), Json(Json::Array{puzzle, puzzle}));
    EXPECT_EQ(stored(), Json(ad.getAdArray()));
    // A new object finds the two entries without a request, from the stored list.
    EXPECT_EQ(TarvennAd(kPlacement).getAdMaxNum(), 2);
    // The installed product is remembered as promoted although it never enters the list.
    EXPECT_EQ(Json::parse(TarvennFile::getAdPackageSet()),
              Json(Json::Array{"com.tarvenn.old", "com.tarvenn.puzzle", "com.tarvenn.installed"}));
    ASSERT_EQ(events("ANA_kInternalAdConfig").size(), 1u);
    const Json event = Json::parse(events("ANA_kInternalAdConfig")[0]);
    // Each id follows a comma, so the text starts with one. The event names each kept product
    // once, whereas the text for all saved entries, checked below, repeats the id for both.
    EXPECT_EQ(event["ad_id"], Json(",a1"));
    EXPECT_EQ(event["type"], Json(20601));
    EXPECT_EQ(ad.getAdPlacementIdSavedAll(), ",a1,a1");
    EXPECT_EQ(ad.getAdPlacementIdByMapIndex(1), "a1");
    // With two entries the valid indexes are 0 and 1; on either side the answer is the text "0"
    // and not an empty one.
    EXPECT_EQ(ad.getAdPlacementIdByMapIndex(2), "0");
    EXPECT_EQ(ad.getAdPlacementIdByMapIndex(-1), "0");
}

TEST_F(HouseAdList, OnlyDevicesWithEnoughMemoryAsk) {
    // The limit itself is not enough: 2700 sends nothing and 2701 does, hence one request from two
    // calls.
    for (const int megabytes : {2700, 2701}) {
        memory = megabytes;
        // The object is destroyed at the end of the statement, before its answer can be handled,
        // so the request must not depend on it.
        TarvennAd(kPlacement).requestAdArray("d");
    }
    settleRequests(1);
    EXPECT_EQ(server.requests().size(), 1u);
}

// A reply that is no JSON or has status 0 counts as refused: the old list stays and there is one
// more try. With status 1 the reply is accepted, and data that gives no list leaves an empty one.
// The event is sent only in the case whose data unscrambles to JSON, even though that is an object
// and not a list.
TEST_F(HouseAdList, AFailedAnswerKeepsTheListAndAnUnreadableOneEmptiesIt) {
    const Json old = Json::Array{entry("p", "x", "folder")};
    const struct {
        const char* name;
        std::string body;
        Json list;
        size_t events;
    } cases[] = {
        {"status 0", R"({"status":0,"data":"x"})", old, 0},
        {"not JSON", "<html>", old, 0},
        {"data a number", R"({"status":1,"data":5})", Json::Array{}, 0},
        {"data not scrambled", R"({"status":1,"data":"plain"})", Json::Array{}, 0},
        {"data no list", R"({"status":1,"data":")" + TarvennTool::encrypt("{}") + "\"}", Json::Array{}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored before the object is made, so that the object starts with the old list in memory
        // and has something to keep.
        TarvennFile::setAdDataArrayString(kPlacement, old.dump());
        server.reply(kGateway, {.body = c.body});
        // Requests and events add up over the cases, so each case compares against the counts from
        // before it.
        const size_t eventsBefore = events("ANA_kInternalAdConfig").size();
        const size_t asked = server.requests().size();
        TarvennAd ad(kPlacement);
        // Every outcome stores the list, so that its end shows.
        TarvennFile::setAdDataArrayString(kPlacement, "");
        ad.requestAdArray("d");
        settle([&] { return stored() == c.list; });
        EXPECT_EQ(Json(ad.getAdArray()), c.list);
        EXPECT_EQ(stored(), c.list);
        EXPECT_EQ(events("ANA_kInternalAdConfig").size() - eventsBefore, c.events);
        // A refused answer is asked for once more.
        EXPECT_EQ(server.requests().size() - asked, c.list == old ? 2u : 1u);
    }
}

// Each field of a product of the list, each of the values that a reply may hold in turn, through the real client:
// every product keeps its two entries of three texts, and nothing is written outside the house ads' folder.
TEST_F(HouseAdList, EveryValueOfEachFieldOfAProductKeepsTheListWholeAndWritesOnlyInItsFolder) {
    // The iterator yields folders as well as files, so a new empty folder in the wrong place is
    // noticed too.
    const auto files = [] {
        std::set<std::string> found;
        const std::string root = engine::FileUtils::getInstance()->getWritablePath();
        for (const auto& each : std::filesystem::recursive_directory_iterator(root)) found.insert(each.path().string());
        return found;
    };
    const char* fields[] = {"productId", "adsId", "Path"};
    // Each is a JSON text parsed on its own: numbers at and beyond the limits of float and integer
    // types, other kinds in place of a text, and names that would lead out of the folder or break
    // a line. With 19 values for 3 fields the loops make 57 rounds.
    const char* values[] = {
        "0",       "-0",   "-1",   "1e300", "-1e300", "3.4e38", "3e38",   "9223372036854775807", "1e-300",      "\"7\"",
        "\"win\"", "\"\"", "null", "true",  "[1]",    "{}",     "\"..\"", "\"../../x.zip\"",     "\"a\\r\\nb\""};
    // The settings' own file is in place before the first answer.
    TarvennFile::setAdDataArrayString(kPlacement, "");
    engine::UserDefault::getInstance()->flush();
    std::string folder = TarvennAd::getHouseAdFolder();
    // The folder itself is among the paths found and is listed without a slash at its end, so a
    // prefix with one would not match it.
    if (folder.ends_with('/')) folder.pop_back();
    for (const char* field : fields) {
        for (const char* value : values) {
            SCOPED_TRACE(fmt::format("{} = {}", field, value));
            // Starts from a sound product each time, so that only one field is odd in a round.
            Json::Object product{{"productId", "com.tarvenn.puzzle"}, {"adsId", "a1"}, {"Path", "http://cdn.invalid/"}};
            product[field] = Json::parse(value);
            server.reply(kGateway,
                         {.body = Json(Json::Object{{"status", 1},
                                                    {"data", TarvennTool::encrypt(Json(Json::Array{product}).dump())}})
                                      .dump()});
            TarvennAd ad(kPlacement);
            TarvennFile::setAdDataArrayString(kPlacement, "");
            // Taken after the setting is cleared and before the request, so that what is new later
            // comes from handling the answer.
            const std::set<std::string> before = files();
            ad.requestAdArray("d");
            settle([&] { return stored().isArray(); });
            // The list is stored before a download has run its course, so this leaves time for
            // files that follow from the location.
            support::runFor(0.2);
            const Json kept = stored();
            const Json::Array& list = kept.asArray();
            EXPECT_EQ(list.size(), 2u) << kept.dump();
            for (const Json& entry : list) {
                ASSERT_TRUE(entry.isArray());
                ASSERT_EQ(entry.asArray().size(), 3u);
                for (const Json& text : entry.asArray()) EXPECT_TRUE(text.isString()) << entry.dump();
            }
            for (const std::string& path : files()) {
                EXPECT_TRUE(before.contains(path) || path.starts_with(folder)) << path;
            }
        }
    }
}

TEST_F(HouseAdList, ReportsDisplaysAndClicksAndOpensTheStore) {
    // The space and the ampersand would break the query if they were sent as they are; as %20 and
    // %26 they stay inside the value.
    answerLists({{"com.tarvenn.puzzle", "a b&c", "http://cdn.invalid/"}});
    server.reply(kTracking, {.body = R"({"status":1})"});
    TarvennAd ad(kPlacement);
    ad.requestAdArray("device-7");
    settle([&] { return ad.getAdMaxNum() == 2; });
    // The nearest indexes outside a list of two. Neither may report or open the store, which the
    // exact counts below would reveal.
    for (const int outside : {-1, 2}) {
        ad.showAd(outside);
        ad.clickAd(outside);
    }
    ad.showAd(0);
    // Entry 1 is the second copy of the same product, so the click carries the same ad id as the
    // display of entry 0.
    ad.clickAd(1);
    // The list query, the impression, the click and one tracking call make four.
    settleRequests(4);

    const auto reports = gatewayRequests("105");
    std::vector<std::string> commands;
    for (const auto& report : reports) commands.push_back(dataOf(report)["cmd"].asString());
    // Requests travel side by side, so they may arrive in any order.
    EXPECT_THAT(commands, testing::UnorderedElementsAre("Impressions", "Click"));
    for (const auto& report : reports) {
        EXPECT_EQ(dataOf(report)["adsId"], Json("a b&c"));
        EXPECT_EQ(dataOf(report)["DeviceID"], Json("device-7"));
    }
    const auto tracked = server.requests(kTracking);
    ASSERT_EQ(tracked.size(), 1u);
    // Values from the gateway cannot add to the query: they arrive whole.
    EXPECT_THAT(tracked[0].target, testing::HasSubstr("&adsId=a%20b%26c&pn=com.tarvenn.puzzle&"));
    EXPECT_EQ(TarvennTool::decrypt(rawValue(tracked[0], "dd")), "device-7");
    EXPECT_EQ(tracked[0].query.at("placementId"), kPlacement);
    EXPECT_EQ(tracked[0].query.at("launchDay"), "1");
    EXPECT_EQ(table.callsOf("showMarketForTarvenn"), (Calls{{std::string("com.tarvenn.puzzle")}}));
}

/// The list of the SDK guide, which must stay one that the gateway could answer.
std::string guideExample() {
    // A guide that cannot be read becomes an empty text, so the marker is not found and the
    // caller's check for an empty example fails.
    const std::string guide = base::readFile(support::sourceFolder() / "Docs" / "sdk.md").value_or("");
    const std::string start = "<!-- house-ad list example -->\n```json\n";
    const size_t begin = guide.find(start);
    if (begin == std::string::npos) return {};
    const size_t from = begin + start.size();
    // Stops before the line break ahead of the closing fence. Without a closing fence the rest of
    // the guide is taken.
    return guide.substr(from, guide.find("\n```", from) - from);
}

TEST_F(HouseAdList, TakesTheGuidesExample) {
    const std::string example = guideExample();
    ASSERT_FALSE(example.empty());
    server.reply(kGateway, {.body = Json(Json::Object{{"status", 1}, {"data", TarvennTool::encrypt(example)}}).dump()});
    // Unpacked already, so that the test fetches nothing from outside.
    support::writeFile(folderOf("com.example.puzzle/VuzInterstitialAd.scene"), "SCN1");
    TarvennAd ad(kPlacement);
    ad.requestAdArray("d");
    settle([&] { return ad.getAdMaxNum() == 2; });
    // The location is the folder's name although nothing was downloaded: the scene file put there
    // beforehand counts as an unpacked creative.
    EXPECT_EQ(ad.getAdArray()[1], entry("com.example.puzzle", "p-001", "com.example.puzzle"));
}

class HouseAdPositions : public HouseAdList {
protected:
    /// Entries A, A, B, B, of which only B has a complete creative.
    void storeRotation(const std::string& placement) {
        // A's location is still an address, so it has no folder to show from; B's is a folder
        // name, and its scene is written below.
        const Json a = entry("a", "ida", "http://cdn.invalid/a.zip");
        const Json b = entry("b", "idb", "b");
        TarvennFile::setAdDataArrayString(placement, Json(Json::Array{a, a, b, b}).dump());
        support::writeFile(folderOf("b/VuzInterstitialAd.scene"), "SCN1");
    }
    TarvennAdController* controller = TarvennAdController::getInstance();
};

TEST_F(HouseAdPositions, AnUnknownPositionIsAnsweredByTheDefaultOne) {
    // Nothing is registered yet, not even the default position "0", so there is nothing to fall
    // back on.
    EXPECT_FALSE(controller->isHasAd("7"));
    EXPECT_EQ(controller->getTarvennInterstitialAd("7"), nullptr);
    controller->clickAdForPosition("7");

    // The list has to be stored before the position is added, since the position's ad reads it
    // when it is made.
    storeRotation("0");
    controller->addAdInit("0", "0");
    EXPECT_TRUE(controller->isHasAd("7"));
    TarvennInterstitialAd* ad = controller->getTarvennInterstitialAd("7");
    ASSERT_EQ(ad, controller->getTarvennInterstitialAd("0"));
    // The walk starts at 0, passes over both entries of A and stops at the first B, index 2.
    EXPECT_EQ(ad->getCurShowAdIndex(), 2);
    EXPECT_EQ(controller->getValidAdResData("7")[0], Json(folderOf("b")));
    controller->clickAdForPosition("7");
    EXPECT_EQ(table.callsOf("showMarketForTarvenn"), (Calls{{std::string("b")}}));
    // A close moves on by one entry, from 2 to 3, and from the last entry back to 0. Both names
    // reach the same object, so it does not matter which one is closed.
    controller->closeAdForPosition("7");
    EXPECT_EQ(ad->getCurShowAdIndex(), 3);
    controller->closeAdForPosition("0");
    EXPECT_EQ(ad->getCurShowAdIndex(), 0);
    // From A the walk finds B again, and stays on it.
    EXPECT_TRUE(CallNative::nativeIsHasTarvennInterstitialAd("7"));
    EXPECT_EQ(ad->getCurShowAdIndex(), 2);
}

TEST_F(HouseAdPositions, AnEmptyListHasNoAdAndItsCloseGoesBackToTheStart) {
    controller->addAdInit("5", "5");
    EXPECT_FALSE(controller->isHasAd("5"));
    // With no entries there is no next index to move to, so the close must leave 0 and not a
    // position past the end.
    controller->closeAdForPosition("5");
    EXPECT_EQ(controller->getTarvennInterstitialAd("5")->getCurShowAdIndex(), 0);
}

TEST_F(HouseAdPositions, TheDeviceIdFromJavaRefreshesEveryPosition) {
    // An empty list brings no downloads, so the requests counted below are list queries alone.
    answerLists({});
    controller->addAdInit("0", "0");
    controller->addAdInit("20601", "20601");
    CallNative::nativeTarvennRequestInterstitialAdMapCallback("");
    // Without a device id neither the two positions nor the empty callback may send anything.
    settleRequests(0);
    EXPECT_FALSE(CallNative::nativeIsTarvennHasDeviceId());
    EXPECT_THAT(server.requests(), IsEmpty());

    CallNative::nativeTarvennRequestInterstitialAdMapCallback("device-9");
    settleRequests(2);
    EXPECT_TRUE(CallNative::nativeIsTarvennHasDeviceId());
    std::vector<std::string> asked;
    for (const auto& request : gatewayRequests("106")) asked.push_back(dataOf(request)["placementId"].asString());
    EXPECT_THAT(asked, testing::UnorderedElementsAre("0", "20601"));

    // A second registration of a position keeps its object, and still asks.
    TarvennInterstitialAd* kept = controller->getTarvennInterstitialAd("20601");
    // The device id is known by now, so adding a position asks at once, which makes the third
    // request.
    controller->addAdInit("20601", "20601");
    settleRequests(3);
    EXPECT_EQ(controller->getTarvennInterstitialAd("20601"), kept);
    EXPECT_EQ(gatewayRequests("106").size(), 3u);
}

TEST_F(HouseAdPositions, JavaMayAskForAnAdWhileTheListChanges) {
    answerLists({{"com.tarvenn.puzzle", "p1"}});
    serveCreative("com.tarvenn.puzzle", "puzzle");
    controller->addAdInit("0", "0");
    // Both values are shared between the two threads, so they are atomic; plain ones would be a
    // data race.
    std::atomic<bool> done = false;
    std::atomic<int> answers = 0;
    std::thread java([&] {
        while (!done) answers += CallNative::nativeIsHasTarvennInterstitialAd("0") ? 1 : 0;
    });
    CallNative::nativeTarvennRequestInterstitialAdMapCallback("device-9");
    // The result is kept and checked after the join. An assertion that returned from here would
    // destroy a thread that can still be joined, which ends the program through std::terminate.
    const bool shown = support::waitUntil([&] { return answers > 0; });
    // Must come before the join, since the loop has no other way to end.
    done = true;
    java.join();
    EXPECT_TRUE(shown);
}

TEST_F(HouseAdPositions, OnlyInstalledPromotedPackagesAreReported) {
    // Before a package is promoted there is nothing to report, whatever is installed.
    EXPECT_THAT(controller->getInstalledAdArray(), IsEmpty());
    TarvennFile::addAdPackage("com.tarvenn.one");
    TarvennFile::addAdPackage("com.tarvenn.two");
    installed = {"com.tarvenn.two"};
    EXPECT_EQ(Json(controller->getInstalledAdArray()), Json(Json::Array{"com.tarvenn.two"}));
}

TEST_F(HouseAdPositions, TheIconPlacementOffersEachUsableIconInTurn) {
    // A, A, B, B: only B has its icon scene, its sheet and the interstitial.
    const Json a = entry("a", "ida", "http://cdn.invalid/a.zip");
    const Json b = entry("b", "idb", "b");
    TarvennFile::setAdDataArrayString("icon", Json(Json::Array{a, a, b, b}).dump());
    // The icon's files carry the folder's name in front of "_adIcon", so folder "b" needs
    // "b_adIcon.scene" and its sheet.
    for (const char* file : {"b/VuzInterstitialAd.scene", "b/b_adIcon.scene", "b/b_adIcon.plist"})
        support::writeFile(folderOf(file), "SCN1");
    auto* icons = TarvennIconAdController::getInstance();
    EXPECT_EQ(icons->getNextIconPath().adIndex, -1) << "nothing before init";

    icons->init("icon");
    // Starting at -1 lets the first turn look at entry 0 before it moves on.
    EXPECT_EQ(icons->getCurShowAdIndex(), -1);
    std::vector<int> offered;
    for (int turn = 0; turn < 3; ++turn) offered.push_back(icons->getNextIconPath().adIndex);
    // The first turn passes over A to 2, the second goes on to 3, and the third wraps round past A
    // to 2 again.
    EXPECT_EQ(offered, (std::vector<int>{2, 3, 2}));
    EXPECT_EQ(icons->getNextIconPath().iconScenePath, folderOf("b/b_adIcon.scene"));

    // A later init starts a new list; the earlier one stays usable by whoever still holds it.
    TarvennAd* earlier = icons->getTarvennAd();
    icons->init("icon-2");
    EXPECT_EQ(icons->getCurShowAdIndex(), -1);
    EXPECT_EQ(icons->getTarvennAd()->getAdPlacementId(), "icon-2");
    EXPECT_EQ(earlier->getAdPlacementId(), "icon");
    // Its four entries are still there, so the second init neither emptied nor replaced the list
    // of the first.
    EXPECT_EQ(earlier->getAdMaxNum(), 4);
}

}  // namespace
