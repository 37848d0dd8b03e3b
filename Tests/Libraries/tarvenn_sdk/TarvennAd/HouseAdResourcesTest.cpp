#include "HouseAdFixture.h"
#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class HouseAdResources : public HouseAdFixture {
protected:
    /// A list stored as a previous launch left it.
    static TarvennAd adWith(const std::vector<std::string>& locations) {
        Json::Array entries;
        for (const std::string& location : locations) entries.push_back(Json::Array{"com.tarvenn.x", "id", location});
        TarvennFile::setAdDataArrayString(kPlacement, Json(entries).dump());
        return TarvennAd(kPlacement);
    }
    static void writeCreative(const std::string& folder, const std::vector<std::string>& files) {
        for (const std::string& file : files) support::writeFile(folderOf(folder + "/" + file), "x");
    }
    void downloadList(TarvennAd& ad, const std::function<bool()>& done) {
        ad.requestAdArray("device");
        ASSERT_TRUE(support::waitUntil(done));
    }
    std::string location(const TarvennAd& ad, int index) const { return ad.getAdArray().at(index)[2].asString(); }
};

TEST_F(HouseAdResources, ADownloadedCreativeIsUnpackedIntoItsOwnFolderAndListed) {
    answerLists({{"com.tarvenn.puzzle", "a1"}});
    serveCreative("com.tarvenn.puzzle", "puzzle");
    TarvennAd ad(kPlacement);
    downloadList(ad, [&] { return ad.getAdMaxNum() == 2 && location(ad, 0) == "com.tarvenn.puzzle"; });

    // The two copies of the product share one download.
    EXPECT_EQ(server.requests("/creatives/com.tarvenn.puzzle.zip").size(), 1u);
    EXPECT_FALSE(exists(folderOf("com.tarvenn.puzzle.zip")));
    EXPECT_TRUE(folderOf("").starts_with(engine::FileUtils::getInstance()->getInsyncPath()));
    EXPECT_NE(folderOf(""), engine::FileUtils::getInstance()->getInsyncPath());
    const Json data = ad.getAdResData(1);
    EXPECT_EQ(location(ad, 1), "com.tarvenn.puzzle");
    EXPECT_EQ(data,
              Json(Json::Array{folderOf("com.tarvenn.puzzle"),
                               Json::Array{"garden_art.plist", "house_ui.plist", "puzzle_art.plist"}, Json::Array{},
                               Json::Array{}, Json::Array{"garden_art.png", "house_ui.png", "puzzle_art.png"}}));
    const IconScenePathData icon = ad.getIconScenePath(0);
    EXPECT_EQ(icon.adIndex, 0);
    EXPECT_EQ(icon.iconScenePath, folderOf("com.tarvenn.puzzle/com.tarvenn.puzzle_adIcon.scene"));
    EXPECT_EQ(icon.plistPath, folderOf("com.tarvenn.puzzle/com.tarvenn.puzzle_adIcon.plist"));
    ASSERT_EQ(events("ANA_kInternalAdDownload").size(), 1u);
    EXPECT_EQ(Json::parse(events("ANA_kInternalAdDownload")[0])["ad_id"], Json("com.tarvenn.puzzle"));
    // The next launch finds the folder at once.
    EXPECT_EQ(TarvennAd(kPlacement).getAdArray().at(0)[2], Json("com.tarvenn.puzzle"));
}

TEST_F(HouseAdResources, NoNameFromTheGatewayOrAnArchiveReachesOutsideTheHouseAdFolder) {
    // What lies beside the house-ad folder: the saves, and a file that a creative's name might aim at.
    const std::string saves = engine::FileUtils::getInstance()->getInsyncPath();
    support::writeFile(saves + "archived_for_userdata.dat", "save");
    const struct {
        const char* name;
        std::string file;
        std::vector<std::pair<std::string, std::string>> entries;
    } cases[] = {
        {"a climb out", "climb.zip", {{"climb/VuzInterstitialAd.scene", "SCN1"}, {"../../escaped", "x"}}},
        {"an absolute name", "rooted.zip", {{"rooted/VuzInterstitialAd.scene", "SCN1"}, {"/tmp/escaped", "x"}}},
        {"a save's name", "archived_for_userdata.dat.zip", {{"archived_for_userdata.dat/other", "x"}}},
    };
    std::vector<Product> products;
    for (const auto& c : cases) {
        products.push_back({c.file, c.name, server.url("/bad/" + c.file)});
        server.reply("/bad/" + c.file, {.body = support::zipOf(c.entries)});
    }
    for (const std::string& url : {server.url("/"), server.url("/.zip"), server.url("/...zip"), std::string()})
        products.push_back({"com.tarvenn.empty", url, url});
    answerLists(products);
    TarvennAd ad(kPlacement);
    downloadList(ad, [&] { return server.requests().size() == 1 + std::size(cases); });
    support::runFor(1);

    for (int index = 0; index < ad.getAdMaxNum(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(ad.getAdResData(index).isNull());
        EXPECT_EQ(ad.getIconScenePath(index).adIndex, -1);
    }
    EXPECT_TRUE(TarvennTool::isPath(location(ad, 0)));
    EXPECT_FALSE(exists(folderOf("climb")));
    EXPECT_FALSE(exists(folderOf("rooted")));
    EXPECT_FALSE(exists(folderOf("../escaped")));
    EXPECT_FALSE(exists(saves + "../escaped"));
    EXPECT_FALSE(exists("/tmp/escaped"));
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(saves + "archived_for_userdata.dat"), "save");
    EXPECT_FALSE(exists(folderOf("archived_for_userdata.dat")));
    // Names without a folder of their own are never fetched.
    EXPECT_EQ(server.requests().size(), 1 + std::size(cases));
    EXPECT_TRUE(exists(folderOf("")));
}

TEST_F(HouseAdResources, AnIncompleteCreativeIsDeletedAndAMissingOneIsLeftAlone) {
    writeCreative("a.b", {"VuzInterstitialAd.scene", "bg.jpg", "music.mp3", "ui.plist", "ui.png", "x_vuzAdPng.png",
                          "a.b_adIcon.png", "notes.txt"});
    writeCreative("no.scene", {"bg.jpg"});
    writeCreative("no.plist", {"VuzInterstitialAd.scene", "no.plist_adIcon.scene"});
    TarvennAd ad = adWith({"http://cdn.invalid/a.b.zip", "no.scene", "no.plist", "http://cdn.invalid/gone.zip"});

    EXPECT_EQ(ad.getAdResData(0), Json(Json::Array{folderOf("a.b"), Json::Array{"ui.plist"}, Json::Array{"bg.jpg"},
                                                   Json::Array{"music.mp3"}, Json::Array{"ui.png"}}));
    EXPECT_EQ(location(ad, 0), "a.b");
    EXPECT_EQ(TarvennAd(kPlacement).getAdArray().at(0)[2], Json("a.b"));
    EXPECT_TRUE(ad.getAdResData(1).isNull());
    EXPECT_FALSE(exists(folderOf("no.scene")));
    EXPECT_FALSE(ad.getAdResData(2).isNull());
    EXPECT_EQ(ad.getIconScenePath(2).adIndex, -1);
    EXPECT_FALSE(exists(folderOf("no.plist")));
    EXPECT_TRUE(ad.getAdResData(3).isNull());
    EXPECT_TRUE(ad.getAdResData(4).isNull());
    EXPECT_EQ(location(ad, 3), "http://cdn.invalid/gone.zip");
}

TEST_F(HouseAdResources, EachProductGivesOneIconWithItsFirstEntry) {
    for (const char* folder : {"a", "b"}) {
        writeCreative(folder, {"VuzInterstitialAd.scene", std::string(folder) + "_adIcon.scene",
                               std::string(folder) + "_adIcon.plist"});
    }
    TarvennAd ad = adWith({"a", "a", "b", "b"});
    ad.updateIconScenePathArray();
    std::vector<int> indices;
    for (const auto& icon : ad.getIconScenePathArray()) indices.push_back(icon.adIndex);
    EXPECT_THAT(indices, ElementsAre(0, 2));
}

TEST_F(HouseAdResources, AFailedDownloadIsTriedAgainWithTheNextList) {
    answerLists({{"com.tarvenn.puzzle", "a1"}});
    server.replyOnce("/creatives/com.tarvenn.puzzle.zip", {.status = 404});
    serveCreative("com.tarvenn.puzzle", "puzzle");
    TarvennAd ad(kPlacement);
    downloadList(ad, [&] { return server.requests("/creatives/com.tarvenn.puzzle.zip").size() == 1; });
    support::runFor(1);
    EXPECT_TRUE(ad.getAdResData(0).isNull());
    EXPECT_TRUE(TarvennTool::isPath(location(ad, 0)));
    downloadList(ad, [&] { return location(ad, 0) == "com.tarvenn.puzzle"; });
    EXPECT_FALSE(ad.getAdResData(0).isNull());
}

}  // namespace
