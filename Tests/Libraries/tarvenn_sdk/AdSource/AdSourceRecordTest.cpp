/*
 * Checks how a record of an install's origin is ranked, written as JSON, stored and logged, and
 * how referrer texts are turned into its fields. Plain cases build an AdSource by itself or call
 * the parsers directly, while the AdSourceStore cases go through the AdSourceData singleton and
 * compare with the raw UserDefault keys. Key names, JSON text and log separators are spelled out
 * in full, so a change to the stored format fails here before it reaches saved data.
 */
#include "../SdkFixture.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceData.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceNetStates.h"
#include "tarvenn_sdk/TarVennClass/AdSource/ReferrerParsers.h"

namespace {

using namespace adsource;

// Gives the raw key store behind AdSourceData, so a test can read exactly what was written and
// plant damaged values that the save methods would not produce.
engine::UserDefault& settings() {
    return *engine::UserDefault::getInstance();
}

// Rank depends on the from type and, for some types, on the exact channel: a store referrer gets 4
// for "facebook" but 1 for "Facebook". A from type outside the known ones, such as 7, ranks 0 like
// FROM_NONE.
TEST(AdSource, RanksByChannelAndStoreReferrersThatPointToTheSocialNetwork) {
    const struct {
        int from;
        const char* channel;
        int priority;
    } cases[] = {
        {FROM_GOOGLE_REFERRER_API, "facebook", 4},
        {FROM_GOOGLE_REFERRER_BROADCAST, "facebook", 4},
        {FROM_ADJUST, "facebook", 3},
        {FROM_GOOGLE_REFERRER_API, "Facebook", 1},
        {FROM_GOOGLE_S2S, "", 6},
        {FROM_FACEBOOK_CONTENT_PROVIDER, "", 5},
        {7, "", 0},
        {FROM_NONE, "facebook", 0},
    };
    for (const auto& c : cases) {
        AdSource source;
        // The arguments are from type, channel, sub-channel from, creative, country, price,
        // campaign id and deep link. Most are strings, so a swapped pair still compiles.
        source.init(c.from, c.channel, "", "", "", 0, "", "");
        EXPECT_EQ(source.getPriority(), c.priority) << c.from << " " << c.channel;
    }
}

// Matching is case-sensitive against listed spellings: "Applovin" and "applovin" map, "AppLovin"
// does not. Text that is not listed gives Other, while an empty channel gives Unknown, so the two
// results must stay distinct.
TEST(AdSource, MapsChannelsToPlatformsExactly) {
    const struct {
        const char* channel;
        ChannelPlatform platform;
    } cases[] = {
        {"Applovin", ChannelPlatform::Applovin},    {"applovin", ChannelPlatform::Applovin},
        {"AppLovin", ChannelPlatform::Other},       {"", ChannelPlatform::Unknown},
        {"(not%20set)", ChannelPlatform::Facebook}, {"Tik Tok For Business", ChannelPlatform::Tiktok},
        {"gclid", ChannelPlatform::Google},         {"mat_click_id", ChannelPlatform::Other},
    };
    for (const auto& c : cases) {
        AdSource source;
        source.channel = c.channel;
        EXPECT_EQ(source.getChannelPlatform(), c.platform) << c.channel;
    }
    EXPECT_STREQ(channelPlatformName(ChannelPlatform::AppleSearch), "apple_search");
}

TEST(AdSource, WritesItsJsonFormInSortedOrderAndReadsItBack) {
    AdSource source;
    source.init(FROM_ADJUST, "unityads", "pid", "video", "BR", 0.5f, "", "");
    // "pid" lands in scf and "video" in scc, which pins the argument order. The price 0.5 is exact
    // as a float, so its text form has no rounding digits.
    EXPECT_EQ(base::Json(source.toJson()).dump(),
              R"({"c":"BR","ch":"unityads","cmpid":"","fbdl":"","ft":5,"p":0.5,"scc":"video","scf":"pid"})");

    AdSource read;
    base::Json::Object object = source.toJson();
    // These two keys are optional on reading. They come back as empty strings, which is what the
    // source held, so the two JSON forms still compare equal.
    object.erase("cmpid");
    object.erase("fbdl");
    read.initWithJsonObject(object);
    EXPECT_EQ(base::Json(read.toJson()), base::Json(source.toJson()));

    // A record lacking a required key, or holding one of another type, is no record.
    const struct {
        const char* key;
        const char* value;  // JSON text, or null for no key
    } damaged[] = {
        {"p", nullptr}, {"ft", nullptr}, {"ft", R"("5")"}, {"ft", "5.5"}, {"ft", "null"}, {"p", R"("0.5")"},
        {"ch", "7"},    {"scf", "true"}, {"scc", "[]"},    {"c", "{}"},   {"cmpid", "1"}, {"fbdl", "false"},
    };
    // Each round starts from a whole record and spoils one key, so a failure names its cause. The
    // from type must be a whole number, hence 5.5 is refused, and the optional keys must still be
    // strings when present.
    for (const auto& d : damaged) {
        SCOPED_TRACE(std::string(d.key) + " " + (d.value ? d.value : "missing"));
        base::Json::Object record = source.toJson();
        if (d.value) {
            record[d.key] = base::Json::parse(d.value);
        } else {
            record.erase(d.key);
        }
        AdSource partial;
        partial.initWithJsonObject(record);
        // A refused record leaves the object at its defaults, with no fields half filled.
        EXPECT_EQ(partial.fromType, FROM_NONE);
        EXPECT_EQ(partial.channel, "");
    }
}

TEST(AdSource, CutsLongDeepLinksForAnalytics) {
    const std::string prefix = deepLinkPrefix();
    // The lengths below count on these 16 characters, so the test stops at once if the prefix has
    // another size.
    ASSERT_EQ(prefix.size(), 16u);
    const auto processed = [](std::string link, std::string from = "", std::string creative = "") {
        AdSource source;
        source.init(FROM_FACEBOOK_API, "facebook", from, creative, "", 0, "", link);
        return source.getProcessedFbDeeplink();
    };
    const std::string hundred(100, 'x');
    EXPECT_EQ(processed(hundred), hundred);
    // The limit is 100 characters, but a link over it is cut to 99: 100 stay whole, 101 become 99.
    EXPECT_EQ(processed(std::string(101, 'y')), std::string(99, 'y'));

    // Each step runs only while the link is still too long.
    const std::string tail = "?pid=abc&creative_name=ad7&x=" + std::string(70, 'z');
    // The tail is 29 + 70 = 99 characters, so dropping the 16 of the prefix is enough and the
    // parameters stay.
    EXPECT_EQ(processed(prefix + tail, "abc", "ad7"), tail);
    const std::string longer = "?pid=abc&creative_name=ad7&x=" + std::string(88, 'z');
    // Without the prefix 117 characters remain; removing the 18 of "&creative_name=ad7" leaves 99,
    // so pid survives.
    EXPECT_EQ(processed(prefix + longer, "abc", "ad7"), "?pid=abc&x=" + std::string(88, 'z'));
    // Two more characters leave 101 after that step, so "pid=abc" goes too, but its separators
    // stay, giving "?&x=".
    EXPECT_EQ(processed(prefix + longer + "zz", "abc", "ad7"), "?&x=" + std::string(90, 'z'));
    const std::string video = "?pid=abc&video=v1&x=" + std::string(120, 'z');
    // Here the creative is found under "video". With every removal done 124 characters remain, so
    // the final cut to 99 applies.
    EXPECT_EQ(processed(video, "abc", "v1"), ("?&x=" + std::string(120, 'z')).substr(0, 99));
}

class AdSourceStore : public SdkFixture {
protected:
    AdSourceData& data = *AdSourceData::getInstance();
};

TEST_F(AdSourceStore, KeepsARecordPerChannelAndTheBestApart) {
    AdSource source;
    source.init(FROM_GOOGLE_REFERRER_API, "google-play", "", "", "US", 0, "", "");
    data.saveAdSource(source);
    // The key ends in the from type, 3 here. Saving a record does not touch the best source, which
    // has its own key and stays FROM_NONE below.
    EXPECT_EQ(settings().getStringForKey("asd213_b1_3"), base::Json(source.toJson()).dump());
    EXPECT_EQ(data.getSource(FROM_GOOGLE_REFERRER_API)->country, "US");
    EXPECT_EQ(data.getMaxPrioritySource()->fromType, FROM_NONE);

    // Damage is written straight into the best source's key. Broken JSON, JSON that is no object
    // and a wrongly typed field must each read as an empty source, and the pointer is still
    // usable.
    settings().setStringForKey("asd213_z1", "{broken");
    EXPECT_EQ(data.getMaxPrioritySource()->fromType, FROM_NONE);
    settings().setStringForKey("asd213_z1", "[1]");
    EXPECT_EQ(data.getMaxPrioritySource()->fromType, FROM_NONE);
    // The optional cmpid and fbdl may be missing, so the text "1" for ft is the sole reason for
    // refusal.
    settings().setStringForKey("asd213_z1", R"({"c":"","ch":"","ft":"1","p":0,"scc":"","scf":""})");
    EXPECT_EQ(data.getMaxPrioritySource()->fromType, FROM_NONE) << "a from type written as text";
    EXPECT_EQ(data.getMaxPrioritySource()->getPriority(), 0);

    EXPECT_FALSE(data.isSourceRequestFinished(FROM_S2S));
    data.setSourceReuestFinished(FROM_S2S);
    EXPECT_TRUE(settings().getBoolForKey("asd213_c1_1"));
}

TEST_F(AdSourceStore, BoundsItsLog) {
    EXPECT_TRUE(data.isLogSynched());
    // The 500 limit covers key, "@_@" and value but not the leading "@@_@@": "k" and "@_@" take 4,
    // leaving 496 for the value.
    data.addAndSaveLog("k", std::string(500 - 4, 'v'));
    EXPECT_EQ(data.getSourceLogString(), "@@_@@k@_@" + std::string(496, 'v'));
    EXPECT_FALSE(data.isLogSynched());

    settings().setStringForKey("adsource_logs2", "");
    data.addAndSaveLog("k", std::string(501 - 4, 'v'));
    // One character over the limit cuts the entry to 499, so 495 of the value remain before the
    // "_cutted" mark.
    EXPECT_EQ(data.getSourceLogString(), "@@_@@k@_@" + std::string(495, 'v') + "_cutted");

    data.setLogSynched(true);
    settings().setStringForKey("adsource_logs2", std::string(1999, 'a'));
    data.addAndSaveLog("kept");
    // The size is checked before appending, so a log of 1999 still takes a whole entry and ends
    // above 2000.
    EXPECT_EQ(data.getSourceLogString(), std::string(1999, 'a') + "@@_@@kept");
    EXPECT_FALSE(data.isLogSynched());

    data.setLogSynched(true);
    settings().setStringForKey("adsource_logs2", std::string(2000, 'a'));
    data.addAndSaveLog("dropped");
    EXPECT_EQ(data.getSourceLogString(), std::string(2000, 'a'));
    // A dropped entry changes nothing, so the log must not be marked as waiting for upload.
    EXPECT_TRUE(data.isLogSynched());
}

TEST(AdSourceNetStates, OnlyAQueryInFlightBlocks) {
    auto& states = *AdSourceNetStates::getInstance();
    EXPECT_TRUE(states.isNetNeedSend(ADSOURCE_NET_S2S));
    // DONE and FAILED both allow another send. FAILED comes last, which leaves the shared
    // singleton unblocked after this test.
    for (const auto state : {ADSOURCE_NET_STATE_SENDING, ADSOURCE_NET_STATE_DONE, ADSOURCE_NET_STATE_FAILED}) {
        states.onNetStateChanged(ADSOURCE_NET_S2S, state);
        EXPECT_EQ(states.isNetNeedSend(ADSOURCE_NET_S2S), state != ADSOURCE_NET_STATE_SENDING) << state;
    }
}

// Values are returned raw: percent codes, "+" and a "#" part are kept. A name also matches the end
// of a longer one, so "b" finds 3 in "ab=3".
TEST(ReferrerParsers, ReadParametersAsWritten) {
    const struct {
        const char* url;
        const char* name;
        const char* value;
    } cases[] = {
        {"a=1&b=2", "b", "2"}, {"a=1&b=2", "a", "1"}, {"ab=3", "b", "3"},
        {"a=&b=2", "a", ""},   {"a=1", "c", ""},      {"x=a%20b+c#f", "x", "a%20b+c#f"},
    };
    for (const auto& c : cases) EXPECT_EQ(readUrlParam(c.url, c.name), c.value) << c.url << " " << c.name;
}

// Order decides when several rules fit: utm_source beats gclid even when it is empty, and
// mat_click_id beats pcampaignid. The deep link prefix counts only at the very start.
TEST(ReferrerParsers, ClassifyStoreReferrersByTheFirstRuleThatApplies) {
    const std::string prefix = deepLinkPrefix();
    const struct {
        std::string referrer;
        const char* channel;
    } cases[] = {
        {"", ""},
        {"utm_source=google-play&utm_medium=organic&gclid=1", "google-play"},
        {"utm_source=&x=1&gclid=2", ""},
        {"gclid=abc", "gclid"},
        {prefix + "?pid=x", "facebook"},
        {"a=1&" + prefix, ""},
        {"mat_click_id=1&pcampaignid=inline|youtubeads", "mat_click_id"},
        {"adsplayload=CAE12", "adsplayload"},
        {"campaigntype=a&network=y", "campaigntype=a"},
        {"pcampaignid=inline|youtubeads", "youtubeads"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseGoogleReferrerBoradcast(c.referrer), c.channel) << c.referrer;
        EXPECT_EQ(parseGoogleReferrerApi(c.referrer), c.channel) << c.referrer;
    }
}

TEST(ReferrerParsers, SplitDeepLinksThatBeginWithThePrefix) {
    struct Fields {
        // These marks differ from what a parse would write, so a field left untouched can be told
        // from one set to empty or 0.
        std::string from = "-", creative = "-", country = "-", campaign = "-", link = "-";
        float price = -1;
    };
    const auto parse = [](const std::string& text) {
        Fields f;
        parseFacebookApiReferrer(text, f.from, f.creative, f.country, f.price, f.campaign, f.link);
        return f;
    };
    const std::string prefix = deepLinkPrefix();
    // Both names of a field are given to show which wins: creative_name over video and ecpm over
    // price. The number parse skips the leading space and stops at "x", giving 1.5.
    const std::string creative =
        prefix + "?pid=p1&creative_name=c1&video=v1&country=BR&ecpm= 1.5x&price=9&campaign_id=77";
    Fields f = parse(creative);
    EXPECT_EQ(f.from, "p1");
    EXPECT_EQ(f.creative, "c1");
    EXPECT_EQ(f.country, "BR");
    EXPECT_FLOAT_EQ(f.price, 1.5f);
    EXPECT_EQ(f.campaign, "77");
    EXPECT_EQ(f.link, creative);

    // Without creative_name the video fills the creative, and a price that is no number becomes 0.
    // The country is overwritten with an empty string, while the link keeps its mark.
    f = parse(prefix + "?pid=p1&video=v1&price=abc");
    EXPECT_EQ(f.creative, "v1");
    EXPECT_EQ(f.price, 0);
    EXPECT_EQ(f.country, "");
    EXPECT_EQ(f.link, "-");

    // A text without the prefix at its start must leave all the outputs alone, so the caller's
    // values survive.
    for (const std::string& ignored : {std::string(), "x" + prefix + "?pid=p1"}) {
        f = parse(ignored);
        EXPECT_EQ(f.from, "-");
        EXPECT_EQ(f.price, -1);
    }
}

}  // namespace
