#include "SdkFixture.h"
#include "base/Files.h"
#include "engine/net/HttpClient.h"
#include "support/LoopbackServer.h"
#include "tarvenn_sdk/TarVennClass/net/GameToolNet.h"
#include "tarvenn_sdk/TarVennClass/net/ServerSendController.h"
#include "tarvenn_sdk/TarVennClass/net/TarvennNet.h"

namespace {

using testing::ElementsAre;

class Net : public SdkFixture {
protected:
    Net() {
        std::string services = "[services]\n";
        for (const char* gateway : {"house_ads", "statistics", "retention", "analysis"})
            services += fmt::format("{0}={1}/{0}\n", gateway, server.url());
        configure(services);
    }

    /// The one text that a request ends in, with retry delays passing as they are needed.
    std::string outcome() {
        EXPECT_TRUE(support::waitUntil([&] {
            support::step(1);
            return !heard.empty();
        }));
        EXPECT_EQ(heard.size(), 1u);
        return std::exchange(heard, {}).at(0);
    }

    support::LoopbackServer server;
    std::vector<std::string> heard;
    GatewayClient::Callback hear = [this](std::string text) { heard.push_back(std::move(text)); };
    TarvennNet* net = TarvennNet::getInstance();
    GameToolNet* tool = GameToolNet::getInstance();
};

TEST_F(Net, JudgesEachAnswerByItsKind) {
    const std::string good = R"({"status":1,"padding":")" + std::string(5000, 'x') + "\"}";
    const std::string zipped = GameToolNet::gzip(good);
    const struct {
        GatewayClient* client;
        NET_ACT act;
        support::LoopbackServer::Reply reply;
        std::string text;
    } cases[] = {
        {net, NET_ACT_HOUSE_AD_LIST, {.body = good}, good},
        {net, NET_ACT_HOUSE_AD_LIST, {.body = R"({"status":"1"})"}, "NETWORK_FAIL"},
        {net, NET_ACT_HOUSE_AD_LIST, {.body = "<html>"}, "NETWORK_FAIL"},
        {net, NET_ACT_BEHAVIOR_DEVICE, {}, ""},
        {net, NET_ACT_BEHAVIOR_DEVICE, {.status = 201}, "NETWORK_FAIL"},
        {tool, NET_ACT_USER_RECORD, {.body = zipped}, good},
        {tool, NET_ACT_USER_RECORD, {.body = GameToolNet::gzip(R"({"status":0})")}, "NETWORK_FAIL"},
        {tool, NET_ACT_USER_PROPS, {.body = "not gzip"}, ""},
        {tool, NET_ACT_USER_PROPS, {.body = zipped.substr(0, zipped.size() - 8)}, ""},  // ends before its checksum
        {tool, NET_ACT_SOURCE_LOG, {.body = "not gzip"}, "not gzip"},
    };
    for (const auto& c : cases) {
        server.reply("*", c.reply);
        c.client->sendHttp(c.act, "D", hear, 0, 5);
        EXPECT_EQ(outcome(), c.text) << c.act;
    }
    EXPECT_EQ(server.requests().at(0).target, "/house_ads/newPush/www/wwwroot/gateway.php?act=106&data=D");
    EXPECT_EQ(server.requests().size(), std::size(cases));
}

TEST_F(Net, RepeatsAPostUntilItSucceedsOrTheRetriesRunOut) {
    const std::string path = "/retention/remain/www/wwwroot/gateway.php";
    server.reply(path, {.body = "fine"});
    for (int i = 0; i < 3; ++i) server.replyOnce(path, {.status = 500});
    net->post(NET_ACT_RETENTION, "act=304", hear, 1, 5);
    EXPECT_EQ(outcome(), "NETWORK_FAIL");
    net->post(NET_ACT_RETENTION, "act=304", hear, 3, 5);
    EXPECT_EQ(outcome(), "fine");

    ASSERT_EQ(server.requests().size(), 4u);
    for (const auto& request : server.requests()) EXPECT_EQ(request.method + " " + request.body, "POST act=304");
}

TEST_F(Net, WithoutAnAddressSendsNothingAndFailsAfterTheUsualDelays) {
    net->sendHttp(NET_ACT_SERVER_CONFIG, server.url("/smuggled"), hear, 2, 5);
    net->sendHttp(NET_ACT_SERVER_CONFIG, "", hear, 2, 5);
    net->sendHttp(NET_ACT_USER_RECORD, "", {}, 0, 5);
    support::runFor(9.9);
    EXPECT_THAT(heard, ElementsAre());
    support::runFor(0.5);
    EXPECT_THAT(heard, ElementsAre("NETWORK_FAIL", "NETWORK_FAIL"));
    EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(Net, DownloadsAnAddressOnceAtATime) {
    server.reply("/file", {.body = "content"});
    const std::string path = support::scratchFolder() / "file";
    EXPECT_TRUE(net->downloadFile(server.url("/file"), path, hear));
    EXPECT_FALSE(net->downloadFile(server.url("/file"), path, hear));
    ASSERT_TRUE(support::waitUntil([&] { return !heard.empty() && heard.back() == "DOWNLOAD_SCUESS"; }));
    EXPECT_THAT(heard, testing::Contains("DOWNLOAD_PROGRESS100.00"));
    EXPECT_EQ(base::readFile(path), "content");

    heard.clear();
    tool->downloadFile(server.url("/file"), path, hear);
    EXPECT_EQ(outcome(), "DOWNLOAD_SCUESS");
    server.reply("/file", {.status = 404});
    EXPECT_TRUE(net->downloadFile(server.url("/file"), path, hear));
    EXPECT_TRUE(support::waitUntil([&] { return !heard.empty() && heard.back() == "DOWNLOAD_FAIL"; }));

    // The address is released only after its callback has run.
    std::vector<bool> restarted;
    EXPECT_TRUE(net->downloadFile(server.url("/file"), path, [&](std::string text) {
        if (!text.starts_with("DOWNLOAD_PROGRESS"))
            restarted.push_back(net->downloadFile(server.url("/file"), path, {}));
    }));
    ASSERT_TRUE(support::waitUntil([&] { return !restarted.empty(); }));
    EXPECT_THAT(restarted, ElementsAre(false));
    heard.clear();
    EXPECT_TRUE(net->downloadFile(server.url("/file"), path, hear));
    EXPECT_TRUE(support::waitUntil([&] { return !heard.empty() && heard.back() == "DOWNLOAD_FAIL"; }));
}

TEST_F(Net, SpacesUploadsOutAsTheInstallAges) {
    auto* throttle = ServerSendController::getInstance();
    const struct {
        int day, waited;
        bool allowed;
    } cases[] = {
        {0, 0, true}, {2, 0, true}, {3, 299, false}, {5, 300, true}, {6, 599, false}, {6, 600, true}, {-1, 600, false},
    };
    for (const auto& c : cases) {
        base::WallClock::setSeconds(kNoon + c.day * kDay);
        throttle->onSendSuccess(ServerSendController::RETENTION);
        base::WallClock::advance(c.waited);
        EXPECT_EQ(throttle->isSendCheckOk(ServerSendController::RETENTION), c.allowed) << c.day << " " << c.waited;
    }
    EXPECT_TRUE(throttle->isSendCheckOk(ServerSendController::USER_STATISTICS));
    // Days change at UTC midnight: a launch at 23:59 is a day old one minute later.
    constexpr int kLaunchDay = 20000, kThirdMidnight = (kLaunchDay + 3) * kDay;
    EXPECT_TRUE(throttle->isSendCheckOk(kThirdMidnight - 100, 0, kLaunchDay, kThirdMidnight - 1));
    EXPECT_FALSE(throttle->isSendCheckOk(kThirdMidnight - 100, 0, kLaunchDay, kThirdMidnight));
    EXPECT_TRUE(throttle->isSendCheckOk(0, 0, kLaunchDay, kLaunchDay * kDay - 1));
    throttle->resetAllOnPause();
    EXPECT_TRUE(throttle->isSendCheckOk(ServerSendController::RETENTION));
}

}  // namespace
