// With BUBBLE_SCREENSHOTS set to a folder, the house interstitial is also saved there as a picture, and with DISPLAY
// set as well it is shown in a window on that display.
#include "HouseAdFixture.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MissingAssets.h"
#include "engine/scene/Director.h"
#include "sandove/old/SceneReader.h"
#include "support/LogCapture.h"
#include "support/Time.h"
#include "support/scenes/SceneRetyping.h"
#include "support/stage/Stage.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterTarvenn.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConditionGameResume.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennAdController.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/TarvennTableViewLayer.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/VuzAdLayerController.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/VuzInterstitialAdLayer.h"
#include "tarvenn_sdk/TarVennClass/platform/CallNative.h"

namespace {

using engine::Color3B;
using support::looksLike;

/// Writes a letter for each event that an adapter reports.
struct Listener : ad::AdPreloadListener, ad::AdIntersitialShowListener {
    // The letters are L for loaded, F for a failed load, S for shown, X for a failed show, K for a
    // click and C for closed.
    void onLoadSuccess(ad::AdAdapter*) override { heard += 'L'; }
    void onLoadFail(ad::AdAdapter*) override { heard += 'F'; }
    void onIntersitialAdShown(ad::AdAdapter*) override { heard += 'S'; }
    void onIntersitialAdShowFailed(std::string reason) override {
        heard += 'X';
        // No other event touches this text, so it holds the reason of the last failed show even
        // after later events.
        failure = std::move(reason);
    }
    void onIntersitialAdClicked(ad::AdAdapter*) override { heard += 'K'; }
    void onIntersitialAdClosed(ad::AdAdapter*) override { heard += 'C'; }

    // Letters stand in order of arrival, so one comparison checks which events came, how often and
    // in what order: "LSKC" is one load, one show, one click and one close. A test that shows
    // several times clears it between its rounds.
    std::string heard;
    std::string failure;
};

/// Stands in for a scene file of both downloaded creatives until it goes, with the class of each node of those outlet
/// names changed, or the name taken away for an empty class.
class RetypedCreative {
public:
    // The creatives must be unpacked by now: the header is cut off before retyping and put back in
    // front of the result, and substr throws on a file shorter than the header.
    RetypedCreative(const std::string& file, const support::SceneClasses& classes) {
        constexpr std::string_view header = oldscene::SceneReader::kHeader;
        for (const char* package : {"com.tarvenn.puzzle", "com.tarvenn.garden"}) {
            const std::string path = TarvennAd::getHouseAdFolder() + package + "/" + file;
            const std::string bytes = engine::FileUtils::getInstance()->getStringFromFile(path);
            support::writeFile(path, std::string(header) +
                                         support::retypeScene(std::string_view(bytes).substr(header.size()), classes));
            // The bytes as read, not the retyped ones, are kept, header included, so that the
            // destructor can write them back unchanged.
            _kept.emplace_back(path, bytes);
        }
    }
    ~RetypedCreative() {
        for (const auto& [path, bytes] : _kept) support::writeFile(path, bytes);
    }
    // A copy would write the kept bytes back a second time, when a later change to the same files
    // may already be in place.
    RetypedCreative(const RetypedCreative&) = delete;
    RetypedCreative& operator=(const RetypedCreative&) = delete;

private:
    std::vector<std::pair<std::string, std::string>> _kept;
};

// Brings a stage and two unpacked creatives to the point where a show can start. The constructor
// leaves four entries, puzzle at 0 and 1 and garden at 2 and 3, and the tests count on these
// indexes. show() then takes the adapter through preload and show, and the listener collects what
// the adapter tells.
class HouseAdLayer : public HouseAdFixture {
protected:
    HouseAdLayer() : stage(windowed ? support::Stage::kWindowGL : support::Stage::kOffscreenGL) {
        // The replies are set before the device id is handed over below, since that call sets off
        // the list request.
        answerLists({{"com.tarvenn.puzzle", "p1"}, {"com.tarvenn.garden", "g1"}});
        serveCreative("com.tarvenn.puzzle", "puzzle");
        serveCreative("com.tarvenn.garden", "garden");
        adapter = ad::AdAdapter::create(ad::AdType_Native_Tarvenn, kPlacement, kPlacement, "tarvenn");
        CallNative::nativeTarvennRequestInterstitialAdMapCallback("device-7");
        houseAd = TarvennAdController::getInstance()->getTarvennInterstitialAd(kPlacement);
        // Each product is listed twice, hence four entries. Field 2 starts as the archive's
        // address and turns into the package's folder name once the creative is unpacked, so this
        // waits for both downloads and not just for the list. EXPECT is used because GoogleTest's
        // ASSERT macros cannot return from a constructor.
        EXPECT_TRUE(support::waitUntil([&] {
            const auto entries = houseAd->getAdArray();
            return entries.size() == 4 && entries[0][2] == Json("com.tarvenn.puzzle") &&
                   entries[2][2] == Json("com.tarvenn.garden");
        }));
    }

    /// Preloads and shows the unit, and lets the layer come on screen and finish its entrance.
    VuzInterstitialAdLayer* show() {
        // Gives null when the layer did not open, which some tests expect. The pointer holds no
        // reference, so a test that uses the layer after it leaves the stage must take a RefPtr of
        // its own.
        adapter->preload(&listener);
        adapter->show(&listener);
        stage.run(0.7);
        return VuzInterstitialAdLayer::getInstance();
    }
    // Matches any part of a path, so a shared prefix such as "com.tarvenn" asks about both
    // creatives at once.
    bool searchesFolderOf(const std::string& package) const {
        const auto paths = engine::FileUtils::getInstance()->getSearchPaths();
        return std::ranges::any_of(paths,
                                   [&](const std::string& path) { return path.find(package) != std::string::npos; });
    }
    // One text for each show event, the ad id and then the index of the entry in the list: "g1@2"
    // is garden's first entry. The placement is checked on the way, as a number although it is
    // passed around as text.
    std::vector<std::string> shownAds() const {
        std::vector<std::string> ids;
        for (const std::string& event : events("ANA_kInternalAdInterstitialShow")) {
            const Json properties = Json::parse(event);
            EXPECT_EQ(properties["type"], Json(20601));
            ids.push_back(properties["ad_id"].asString() + "@" + properties["result"].dump());
        }
        return ids;
    }

    /// A window may be made smaller than the design to fit its display, so its pixels are not checked.
    const bool windowed = std::getenv("BUBBLE_SCREENSHOTS") && std::getenv("DISPLAY");
    // Must stay declared after `windowed`: members are initialised in the order of their
    // declaration, and the constructor reads that flag to choose the kind of stage.
    support::Stage stage;
    engine::RefPtr<ad::AdAdapter> adapter;
    TarvennInterstitialAd* houseAd = nullptr;
    Listener listener;
};

// Follows one show through its whole life and checks that the close gives back what the show took:
// the search path, the resource data and the flag that an ad is showing.
TEST_F(HouseAdLayer, IsShownOverTheGameAndClosedWithItsButton) {
    adapter->preload(&listener);
    EXPECT_TRUE(adapter->isReady());
    adapter->show(&listener);
    // The show uses up the readiness at once, while the layer itself opens only as the stage runs,
    // so the instance is still null right after the call.
    EXPECT_FALSE(adapter->isReady());
    EXPECT_EQ(VuzInterstitialAdLayer::getInstance(), nullptr);
    stage.run(0.7);
    VuzInterstitialAdLayer* layer = VuzInterstitialAdLayer::getInstance();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), stage.scene());
    EXPECT_EQ(listener.heard, "LS");
    EXPECT_TRUE(searchesFolderOf("com.tarvenn.puzzle"));
    EXPECT_EQ(shownAds(), std::vector<std::string>{"p1@0"});

    if (const char* folder = std::getenv("BUBBLE_SCREENSHOTS")) {
        stage.saveScreenshot(std::string(folder) + "/house_interstitial.png");
    }
    // The colours are sampled after the entrance has finished; each has a tolerance, 40 for the
    // buttons and 20 for the backdrop.
    if (!windowed) {
        EXPECT_TRUE(looksLike(stage.pixel(160, 470), {0x74, 0xcc, 0x38}, 40)) << "the play button";
        EXPECT_TRUE(looksLike(stage.pixel(582, 1040), {0xf2, 0x5c, 0x56}, 40)) << "the close button";
        EXPECT_TRUE(looksLike(stage.pixel(20, 1120), {0x2e, 0x1c, 0x40}, 20)) << "the backdrop";
    }

    stage.tap(layer->getDownloadButton());
    EXPECT_EQ(table.callsOf("showMarketForTarvenn"), (Calls{{std::string("com.tarvenn.puzzle")}}));
    stage.tap(layer->getCloseButton());
    // The second tap lands while the close is already playing. It must not count again, which the
    // single C in "LSKC" below proves.
    stage.tap(layer->getCloseButton());
    stage.run(0.2);
    // The closing animation outlasts the first 0.2 seconds and is over within the next 0.2, so the
    // layer has to be there at the first check and gone at the second.
    EXPECT_EQ(VuzInterstitialAdLayer::getInstance(), layer);
    stage.run(0.2);
    EXPECT_EQ(VuzInterstitialAdLayer::getInstance(), nullptr);
    EXPECT_TRUE(stage.scene()->getChildren().empty());
    EXPECT_EQ(listener.heard, "LSKC");
    // Both creatives use the same names for their scenes and sheets, so a search path left behind
    // could make the next one load files of this one.
    EXPECT_FALSE(searchesFolderOf("com.tarvenn.puzzle"));
    EXPECT_TRUE(VuzAdLayerController::getInstance()->getResData().isNull());
    EXPECT_FALSE(ad::AdUtils::shared()->getAdShowing());

    // The reports travel in the background and the layer does not wait for them. Act 105 carries
    // the impression and the click, hence two requests.
    ASSERT_TRUE(
        support::waitUntil([&] { return gatewayRequests("105").size() == 2 && !server.requests(kTracking).empty(); }));
    std::vector<std::string> reports;
    for (const auto& request : gatewayRequests("105"))
        reports.push_back(dataOf(request)["cmd"].asString() + " " + dataOf(request)["adsId"].asString());
    EXPECT_THAT(reports, testing::UnorderedElementsAre("Impressions p1", "Click p1"));
    // The close moves the list on: the next show is the second entry.
    EXPECT_EQ(houseAd->getCurShowAdIndex(), 1);
}

TEST_F(HouseAdLayer, ItsStripOffersTheOtherGameAndSwitchesToIt) {
    // The reference keeps the first layer alive after the switch. Without it getParent() would
    // read a freed object, and the second layer might even be given the same address.
    const engine::RefPtr<VuzInterstitialAdLayer> first = show();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getTableViewHolder()->getChildrenCount(), 1u);
    auto* strip = dynamic_cast<TarvennTableViewLayer*>(first->getTableViewHolder()->getChildren()[0].get());
    ASSERT_NE(strip, nullptr);
    // Garden has two entries in the list but appears once in the strip, under its first index, 2.
    // The game on screen is not offered.
    ASSERT_EQ(strip->getEntries().size(), 1u);
    EXPECT_EQ(strip->getEntries()[0].adIndex, 2);
    ASSERT_NE(strip->getTableView()->cellAtIndex(0), nullptr);

    stage.tap(strip->getTableView()->cellAtIndex(0));
    // The first creative's folder leaves the search paths with the tap itself, before the second
    // layer is up.
    EXPECT_FALSE(searchesFolderOf("com.tarvenn.puzzle"));
    stage.run(0.5);
    VuzInterstitialAdLayer* second = VuzInterstitialAdLayer::getInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_TRUE(searchesFolderOf("com.tarvenn.garden"));
    EXPECT_EQ(stage.scene()->getChildrenCount(), 1u);
    // A switch is told as a second show and not as a close: there is no C between the two.
    EXPECT_EQ(listener.heard, "LSS");
    EXPECT_EQ(shownAds(), (std::vector<std::string>{"p1@0", "g1@2"}));
}

TEST_F(HouseAdLayer, AStripCellWiderThanAnIntCanCountStillSlidesIn) {
    const std::string wide =
        engine::FileUtils::getInstance()->getStringFromFile(BUBBLE_FIXTURE_DIR "/bin/TarvennTableViewCell_wide.scene");
    // An unread fixture would otherwise be written over the creatives as an empty scene and test
    // something else.
    ASSERT_FALSE(wide.empty());
    for (const char* package : {"com.tarvenn.puzzle", "com.tarvenn.garden"})
        support::writeFile(TarvennAd::getHouseAdFolder() + package + "/TarvennTableViewCell.scene", wide);
    const engine::RefPtr<VuzInterstitialAdLayer> shown = show();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->getTableViewHolder()->getChildrenCount(), 1u);
    auto* strip = dynamic_cast<TarvennTableViewLayer*>(shown->getTableViewHolder()->getChildren()[0].get());
    ASSERT_NE(strip, nullptr);
    // Converting a floating-point number beyond the range of int is undefined in C++, so a slide
    // worked out that way could end anywhere. The offset must be back at the origin after the
    // entrance, whatever the cell's width.
    EXPECT_EQ(strip->getTableView()->getContentOffset(), engine::Vec2(0, 0)) << "the slide ends where it always does";
}

// Files that go bad between preload and show must end in X, with no layer, search path or resource
// data left behind.
TEST_F(HouseAdLayer, AShowThatCannotOpenIsReportedAsFailed) {
    const auto cut = [](const std::string& package) {
        const std::string scene = folderOf(package + "/VuzInterstitialAd.scene");
        const std::string bytes = engine::FileUtils::getInstance()->getStringFromFile(scene);
        support::writeFile(scene, bytes.substr(0, bytes.size() / 2));
    };
    const struct {
        const char* name;
        std::function<void(const std::string&)> spoil;
    } cases[] = {
        {"scene damaged", cut},
        {"files gone", [](const std::string& package) { std::filesystem::remove_all(folderOf(package)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        listener.heard.clear();
        // The preload comes before the damage, so it reports L and the failure belongs to the
        // show. In the second round the scenes are still cut in half from the first, and L is
        // expected all the same: readiness does not depend on the scene being readable.
        adapter->preload(&listener);
        // Both creatives are spoiled, so no other entry of the list can take the place of the
        // broken one.
        for (const char* package : {"com.tarvenn.puzzle", "com.tarvenn.garden"}) c.spoil(package);
        adapter->show(&listener);
        stage.run(0.3);
        EXPECT_EQ(VuzInterstitialAdLayer::getInstance(), nullptr);
        EXPECT_EQ(listener.heard, "LX");
        EXPECT_FALSE(searchesFolderOf("com.tarvenn"));
        EXPECT_TRUE(VuzAdLayerController::getInstance()->getResData().isNull());
    }
}

// Uses no fixture, because the fixture's constructor would write the address of its server into
// the settings.
TEST(HouseAdGateway, WithoutAnAddressTheUnitHasNoFill) {
    support::writeAsset("app.txt", "version=3\n[services]\nhouse_ads=\n");
    host::installDesktopJava();
    Listener listener;
    const engine::RefPtr<ad::AdAdapter> adapter =
        ad::AdAdapter::create(ad::AdType_Native_Tarvenn, "20601", "20601", "tarvenn");
    CallNative::nativeTarvennRequestInterstitialAdMapCallback("device-7");
    // Time passes before the preload, so that the F stands for a list that never came and not for
    // a request still under way.
    support::runFor(12);
    adapter->preload(&listener);
    EXPECT_EQ(listener.heard, "F");
    EXPECT_EQ(TarvennAdController::getInstance()->getTarvennInterstitialAd("20601")->getAdMaxNum(), 0);
}

TEST_F(HouseAdLayer, ACreativeWithOnlyItsButtonsStillShowsAndCloses) {
    // Its close has no timeline to play, and it has nothing to scale and no strip.
    serveCreative("com.tarvenn.bare", "bare");
    answerLists({{"com.tarvenn.bare", "b1"}});
    houseAd->requestAdArray("device-7");
    // The list already has entries from the constructor, so its size would tell nothing; the
    // folder name appears once the new creative is unpacked.
    ASSERT_TRUE(support::waitUntil([&] { return houseAd->getAdArray().at(0)[2] == Json("com.tarvenn.bare"); }));
    VuzInterstitialAdLayer* layer = show();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTableViewHolder(), nullptr);
    stage.tap(layer->getCloseButton());
    // One step is enough here, while a creative with a closing timeline stays for more than 0.2
    // seconds.
    stage.step();
    EXPECT_EQ(VuzInterstitialAdLayer::getInstance(), nullptr);
    EXPECT_EQ(listener.heard, "LSC");
}

TEST_F(HouseAdLayer, ACreativeWithoutItsCloseButtonIsNotShown) {
    // The layer takes every touch and the back key: shown, it would hold the game for good.
    serveCreative("com.tarvenn.closeless", "closeless");
    answerLists({{"com.tarvenn.closeless", "c1"}});
    houseAd->requestAdArray("device-7");
    ASSERT_TRUE(support::waitUntil([&] { return houseAd->getAdArray().at(0)[2] == Json("com.tarvenn.closeless"); }));
    EXPECT_EQ(show(), nullptr);
    EXPECT_EQ(stage.scene()->getChildrenCount(), 0u);
    // The preload still succeeds, since the creative is unpacked; the lack of the button shows up
    // when the layer is built.
    EXPECT_EQ(listener.heard, "LX");
}

// A creative that lacks a node that the interstitial or its strip takes, or gives it another class, is told as every
// screen's scene is: the line names the file and the node, and for a wrong kind both kinds, where it named neither file
// nor kinds, or gave no line at all; the outlet is listed as missing. What the layer can go without is left out, and
// without its way out it is not shown.
TEST_F(HouseAdLayer, ANodeMissingOrOfAnotherKindIsToldWithItsFile) {
    const struct {
        const char* file;
        const char* outlet;
        const char* className;  // empty: the scene has no such node
        const char* line;
        bool shown;
    } cases[] = {
        {"VuzInterstitialAd.scene", "btnDownload", "Sprite",
         "The node btnDownload of the scene VuzInterstitialAd.scene is a Sprite where a Control is asked for", true},
        {"VuzInterstitialAd.scene", "layerWrapper", "Node",
         "The node layerWrapper of the scene VuzInterstitialAd.scene is a Node where a Layer is asked for", true},
        {"VuzInterstitialAd.scene", "ndBg", "", "The scene VuzInterstitialAd.scene has no node ndBg", true},
        {"TarvennTableViewLayer.scene", "nodeSlide", "", "The scene TarvennTableViewLayer.scene has no node nodeSlide",
         true},
        {"VuzInterstitialAd.scene", "btnClose", "Sprite",
         "The node btnClose of the scene VuzInterstitialAd.scene is a Sprite where a Control is asked for", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outlet);
        // The list of missing assets outlasts a round, so without this an outlet noted earlier
        // could satisfy the check of a later case.
        engine::MissingAssets::clear();
        listener.heard.clear();
        const support::LogCapture log;
        VuzInterstitialAdLayer* layer = nullptr;
        {
            // The inner block ends the damage right after the show, so the files are whole again
            // before the checks and before the next case.
            const RetypedCreative damage(c.file, {{c.outlet, c.className}});
            layer = show();
        }
        EXPECT_EQ(log.count(c.line), 1);
        EXPECT_EQ(log.count("house ad outlet"), 0) << "a line without the file";
        EXPECT_THAT(engine::MissingAssets::list(), testing::Contains(fmt::format("outlet:{}/{}", c.file, c.outlet)));
        EXPECT_EQ(layer != nullptr, c.shown);
        EXPECT_EQ(listener.heard, c.shown ? "LS" : "LX");
        // Takes the layer away without its close button, so that the next case starts with none on
        // the stage.
        if (layer) layer->removeSelf();
    }
}

// The creatives are unpacked and ready to show, so both the failed load and the failed show come
// from the switch alone.
TEST_F(HouseAdLayer, IsNotReadyWhileHouseAdsAreOff) {
    ad::AdUtils::shared()->setTarvennAdActivate(false);
    adapter->preload(&listener);
    EXPECT_FALSE(adapter->isReady());
    adapter->show(&listener);
    stage.run(0.3);
    EXPECT_EQ(listener.heard, "FX");
    EXPECT_EQ(listener.failure, "Tarvenn was set not to show");
    EXPECT_EQ(VuzInterstitialAdLayer::getInstance(), nullptr);
}

TEST_F(HouseAdLayer, TheGameMayOpenAPositionItselfWithoutAnAdapter) {
    auto* controller = VuzAdLayerController::getInstance();
    controller->openCallbackAdLayer("30001");  // neither it nor the default position is registered
    controller->openTableViewAdLayer(0);       // the table-view placement has no list
    stage.run(0.3);
    EXPECT_EQ(VuzInterstitialAdLayer::getInstance(), nullptr);

    controller->openCallbackAdLayer(kPlacement);
    stage.run(0.7);
    VuzInterstitialAdLayer* layer = VuzInterstitialAdLayer::getInstance();
    ASSERT_NE(layer, nullptr);
    // The pause state spans the layer's time on screen: set while it is open, and cleared by the
    // close further down.
    EXPECT_TRUE(ad::AdConditionGameResume::shared()->getOnPauseState());
    EXPECT_EQ(shownAds(), std::vector<std::string>{"p1@0"});
    stage.tap(layer->getCloseButton());
    stage.run(0.4);
    EXPECT_EQ(VuzInterstitialAdLayer::getInstance(), nullptr);
    EXPECT_FALSE(ad::AdConditionGameResume::shared()->getOnPauseState());
    EXPECT_TRUE(VuzAdLayerController::getInstance()->getResData().isNull());
    EXPECT_EQ(listener.heard, "") << "no adapter hears of a show that the game opened";
    EXPECT_EQ(houseAd->getCurShowAdIndex(), 1);
}

}  // namespace
