// The real game, started as a player starts it, plays two levels, watches a video, goes to the background and back.
// With every service of its SDK at a server on this machine, the SDK comes up in its fixed order and each service that
// the play concerns hears from it; with the default pack, the same play opens no connection at all.

#include <fcntl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

#include "base/Json.h"
#include "base/Md5.h"
#include "base/Strings.h"
#include "engine_ext/util/UrlEncodeHelper.h"
#include "support/LoopbackServer.h"
#include "support/RsaKeyPair.h"
#include "support/Sandbox.h"
#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/net/GameToolNet.h"
#include "tarvenn_sdk/TarVennClass/util/PayloadCodec.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using base::Json;
using support::LoopbackServer;
using testing::Contains;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr const char* kPackage = "com.tarvenn.bubble";
constexpr const char* kRetentionPath = "/remain/www/wwwroot/gateway.php";
constexpr const char* kLevelStatisticsPath = "/appfloor/selfpush/gameframe/www/wwwroot/gateway.php";
constexpr const char* kUserStatisticsPath = "/statistics/www/wwwroot/gateway.php";
constexpr const char* kAccountPath = "/adsaccount/www/gateway.php";
constexpr const char* kCountryPath = "/adsaccount/www/getCountry.php";
constexpr const char* kEcpmPath = "/palvek/getecpm.php";
constexpr const char* kHotUpdatePath = "/hot-update/OnStart";
constexpr const char* kTokenPath = "/token";
constexpr const char* kCloudLogPath = "/v2/entries:write";
constexpr const char* kCloudLogProject = "bubble";
constexpr const char* kToken = "token-1";
/// The texts around the user id and the time in the token request's proof.
constexpr const char* kDigestPrefix = "pre<";
constexpr const char* kDigestSeparator = "|";
constexpr const char* kDigestSuffix = ">suf";
/// What the time service answers, in seconds since 1970.
constexpr long kServerTime = 1798500000;
constexpr const char* kCountry = "US";
constexpr long kDay = 86400;
/// Real time that the network may take, at most, to show each step of the play. A checked game makes its frames
/// several times slower, and its game time lags behind real time.
constexpr auto kNetworkPatience = support::realTime(20);

/// The components in the order that the SDK starts them, as its debug log names them.
const std::vector<std::string> kStartOrder = {
    "AdGroupManager",
    "HotUpdateController",
    "TarvennTime",
    "VuzGoogleRemoteConfig",
    "AdConfig",
    "AdTimeCountUtils",
    "TarvennAppConfig",
    "TarvennServerConfig",
    "TarvennPlatform",
    "TarvennLanguage",
    "TarvennFile",
    "TarvennUserData",
    "GameTimeDataMonitor",
    "AdWorthUtils",
    "AdWorthDataUtils",
    "AdWorthEventDataUtils",
    "AdWorthEventUtils",
    "CountryUtils",
    "TarvennRetained",
    "GTUser",
    "AdSourceUtils",
    "AdUtils",
    "UserBehaviorData",
    "VuzGoogleAnalytics",
    "vuzlog",
    "UnityEventManager",
    "GDPR",
    "VuzMusic",
};

/// The play, in steps; between steps the network has its time.
const std::vector<std::string> kPlay = {
    "level 1\nbot\nwait 6\nstate\npress btnPlay\nwait 5",
    "level 2\nbot\nwait 6\nstate\npress btnPlay\nwait 5\npress btnClose",
    // Videos are ready once the ad system has started, which waits half a minute.
    "wait 45\npress btn_free_gold\nwait 1\nstate\npress btn_purchase\nwait 6\nstate",
    "background\nwait 5",
    "foreground\nwait 5\nstate",
};

/// The compiled content pack, with some files in place of its own: links to the rest, so nothing large is copied.
fs::path packWith(const std::map<std::string, std::string>& files) {
    const fs::path pack = support::scratchFolder() / "pack";
    fs::create_directories(pack);
    for (const auto& entry : fs::directory_iterator(support::contentFolder())) {
        if (!files.contains(entry.path().filename())) fs::create_symlink(entry.path(), pack / entry.path().filename());
    }
    for (const auto& [name, text] : files) support::writeFile(pack / name, text);
    return pack;
}

std::string readFile(const fs::path& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

/// The pack's app.txt with the values given for some keys, whatever their section.
std::string appConfigWith(const std::map<std::string, std::string>& values) {
    std::istringstream original(readFile(support::contentFolder() / "app.txt"));
    std::string result;
    std::set<std::string> replaced;
    for (std::string line; std::getline(original, line);) {
        const std::string key(base::trim(line.substr(0, line.find('='))));
        if (line.find('=') != std::string::npos && values.contains(key)) {
            line = key + " = " + values.at(key);
            replaced.insert(key);
        }
        result += line + "\n";
    }
    EXPECT_EQ(replaced.size(), values.size()) << "app.txt lacks a key";
    return result;
}

/// The pack's ad.json, with every install drawn into the level and user statistics.
std::string adConfigSamplingAll() {
    const Json config = Json::parse(readFile(support::contentFolder() / "ad.json"));
    Json::Object parameters = Json::parse(config["parameters"].asString()).asObject();
    parameters["LSR"] = parameters["GTSR"] = "1000";
    Json::Object changed = config.asObject();
    changed["parameters"] = Json(parameters).dump();
    return Json(changed).dump();
}

/// Records the datagrams that reach a port of the loopback address: the time queries.
class DatagramListener {
public:
    explicit DatagramListener(int port) : _socket(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot listen for datagrams");
        const timeval tick{.tv_sec = 0, .tv_usec = 100000};
        setsockopt(_socket, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick);
        _thread = std::thread([this] {
            while (!_stopping) {
                char bytes[512];
                const ssize_t size = recv(_socket, bytes, sizeof bytes, 0);
                const std::lock_guard lock(_mutex);
                if (size > 0) _datagrams.emplace_back(bytes, size);
            }
        });
    }

    ~DatagramListener() {
        _stopping = true;
        _thread.join();
        close(_socket);
    }

    std::vector<std::string> datagrams() const {
        const std::lock_guard lock(_mutex);
        return _datagrams;
    }

private:
    int _socket;
    std::atomic<bool> _stopping = false;
    std::thread _thread;
    mutable std::mutex _mutex;
    std::vector<std::string> _datagrams;
};

/// One launch of the driver, under strace, fed its commands one step at a time.
class Launch {
public:
    explicit Launch(const fs::path& pack)
        : _trace(support::scratchFolder() / "trace"), _log(support::scratchFolder() / "log") {
        std::signal(SIGPIPE, SIG_IGN);
        int input[2];
        if (pipe2(input, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        const std::string data = support::scratchFolder() / "data";
        const std::vector<std::string> words = {"strace",
                                                "-f",
                                                "-qq",
                                                "-e",
                                                "trace=execve,socket,connect",
                                                "-o",
                                                _trace,
                                                "--",
                                                BUBBLE_DRIVE_PROGRAM,
                                                "--data",
                                                data,
                                                "--content",
                                                pack,
                                                "--no-draw",
                                                "--seed",
                                                "1"};
        std::vector<char*> argv;
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (support::scratchFolder() / "out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, _log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The SDK's debug log says what starts when.
        setenv("BUBBLE_LOG", "debug", true);
        // A sanitized game checks for leaks at exit by tracing its own threads, which strace already does.
        const std::string sanitizer = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        if (sanitizer.find("detect_leaks=0") == std::string::npos)
            setenv("ASAN_OPTIONS", (sanitizer.empty() ? "" : sanitizer + ":").append("detect_leaks=0").c_str(), true);
        const int error = posix_spawnp(&_pid, "strace", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        _input = input[1];
        if (error != 0) throw std::runtime_error("strace cannot be started; it is among the packages that tests need");
    }

    ~Launch() {
        if (_input >= 0) close(_input);
        if (_pid > 0) waitpid(_pid, nullptr, 0);
    }

    void send(const std::string& lines) {
        const std::string text = lines + "\n";
        if (write(_input, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            throw std::runtime_error("the game has ended: " + readFile(_log));
    }

    /// Lets game time pass in small steps, in pace with real time, until `done` holds or patience runs out.
    bool pumpUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + kNetworkPatience;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            send("wait 0.1");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    struct Ending {
        int status;
        std::vector<Json> states;
        std::string log;
        std::string trace;
    };

    /// Closes the game as closing its window does.
    Ending finish() {
        close(std::exchange(_input, -1));
        int status = -1;
        waitpid(std::exchange(_pid, 0), &status, 0);
        Ending ending{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, readFile(_log), readFile(_trace)};
        std::istringstream lines(readFile(support::scratchFolder() / "out"));
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with('{')) ending.states.push_back(Json::parse(line));
        }
        return ending;
    }

private:
    fs::path _trace;
    fs::path _log;
    pid_t _pid = 0;
    int _input = -1;
};

/// What the play must show on screen, whatever the network did: two levels won and a video's reward.
void expectThePlayWent(const Launch::Ending& ending) {
    ASSERT_EQ(ending.status, 0) << ending.log;
    ASSERT_EQ(ending.states.size(), 5u) << ending.log;
    EXPECT_EQ(ending.states[0]["status"].asString(), "won");
    EXPECT_EQ(ending.states[1]["status"].asString(), "won");
    EXPECT_EQ(ending.states[1]["lastLevel"].asInt(), 2);
    constexpr int kVideoReward = 250;
    EXPECT_EQ(ending.states[3]["gold"].asInt() - ending.states[2]["gold"].asInt(), kVideoReward);
    EXPECT_EQ(ending.states[4]["screen"].asString(), "home");
}

std::vector<std::string> startedComponents(const std::string& log) {
    static const std::regex kStarted(R"(TarvennSdk: .*\bstarted (\w+)$)");
    std::vector<std::string> names;
    std::istringstream lines(log);
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, match, kStarted)) names.push_back(match[1]);
    }
    return names;
}

/// Each line of strace's record that makes a socket or connects one.
std::vector<std::string> traced(const std::string& trace, const char* call) {
    std::vector<std::string> lines;
    std::istringstream text(trace);
    for (std::string line; std::getline(text, line);) {
        if (line.find(std::string(" ") + call + "(") != std::string::npos) lines.push_back(line);
    }
    return lines;
}

/// The JSON between "data=[" and "]" of a form body such as "act=304&data=[...]&test=1".
Json formData(const std::string& body) {
    const std::string start = "data=[";
    const size_t from = body.find(start);
    const size_t to = body.rfind(']');
    if (from == std::string::npos || to == std::string::npos || to < from) return {};
    return Json::parse(UrlEncodeHelper::url_decode(body.substr(from + start.size(), to - from - start.size())));
}

/// The names of the analytics events that reached the cloud log, with their payloads.
std::multimap<std::string, Json> loggedEvents(const LoopbackServer& server) {
    std::multimap<std::string, Json> events;
    for (const auto& upload : server.requests(kCloudLogPath)) {
        const Json body = Json::parse(upload.body);
        for (const Json& entry : body["entries"].asArray())
            events.emplace(entry["jsonPayload"]["event_name"].asString(), entry["jsonPayload"]);
    }
    return events;
}

bool isAct(const LoopbackServer::Request& request, const std::string& act) {
    return (request.query.contains("act") && request.query.at("act") == act) ||
           request.body.starts_with("act=" + act + "&");
}

/// A server on loopback that answers as each of the SDK's services would, and a time server on the same port.
class ServicesPlay : public testing::Test {
protected:
    ServicesPlay() {
        server.reply("*", {.body = R"({"status":1})"});
        server.on(kRetentionPath, [](const LoopbackServer::Request& request) {
            return LoopbackServer::Reply{.body = isAct(request, "303") ? fmt::format(R"({{"data":{}}})", kServerTime)
                                                                       : R"({"status":1})"};
        });
        server.reply(kCountryPath, {.body = kCountry});
        server.reply(kHotUpdatePath, {.body = "{}"});
        // The user statistics' answers come compressed.
        server.reply(kUserStatisticsPath, {.body = tarvenn::payload::gzip(R"({"status":1})")});
        const long issued =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        server.reply(kTokenPath, {.body = keys.encrypt(Json(Json::Object{{"access_token", kToken},
                                                                         {"timestamp_expire", issued + kDay},
                                                                         {"timestamp_get", issued},
                                                                         {"expires_in", kDay}})
                                                           .dump())});
        server.reply(kCloudLogPath, {.body = "{}"});
    }

    /// The default pack with every service of app.txt at the server, the cloud log switched on with its token
    /// service's key, and every install drawn into the statistics.
    fs::path packWithEveryService() const {
        const std::string address = server.url();
        const std::string hostAndPort = fmt::format("127.0.0.1:{}", server.port());
        std::map<std::string, std::string> values = {
            {"ntp_server", hostAndPort},
            {"ad_worth_log", hostAndPort},
            {"s2s_bidding_path", "/bid"},
            {"firebase_project_id", "bubble"},
            {"isRequestGoogleS2S", "true"},
            {"type", "logging_all"},
            {"token_url", address + kTokenPath},
            {"project_id", kCloudLogProject},
            {"token_key_file", "log_key.pem"},
            {"token_digest_prefix", kDigestPrefix},
            {"token_digest_separator", kDigestSeparator},
            {"token_digest_suffix", kDigestSuffix},
        };
        for (const char* service :
             {"house_ads", "tracking", "statistics", "account", "house_promotion", "retention", "analysis", "web_site",
              "cloud_logging", "time_ip", "google_ads_conversion", "unity_ads", "host", "vuz_server_host"}) {
            values[service] = address;
        }
        return packWith({{"app.txt", appConfigWith(values)},
                         {"ad.json", adConfigSamplingAll()},
                         {"log_key.pem", keys.privatePem()}});
    }

    bool seen(const std::string& path, const std::string& act = {}) const {
        return std::ranges::any_of(server.requests(path),
                                   [&](const auto& request) { return act.empty() || isAct(request, act); });
    }

    /// The play, with time for the network: what the start sends, then something after each step, then the reports
    /// that the end of the play leads to.
    Launch::Ending playAwaitingReports(Launch& game) {
        EXPECT_TRUE(game.pumpUntil([&] {
            return seen(kAccountPath, "105") && seen(kEcpmPath) && seen(kHotUpdatePath) &&
                   seen(kRetentionPath, "304") && !timeServer.datagrams().empty();
        })) << "the start was not reported";
        for (const std::string& step : kPlay) {
            const size_t before = server.requests().size();
            game.send(step);
            EXPECT_TRUE(game.pumpUntil([&] { return server.requests().size() > before; })) << step;
        }
        const auto reported = [&] {
            return std::vector<bool>{seen(kUserStatisticsPath, "113"), seen(kUserStatisticsPath, "111"),
                                     seen(kLevelStatisticsPath, "203"),
                                     loggedEvents(server).contains("ANA_kAppOnResume")};
        };
        EXPECT_TRUE(game.pumpUntil([&] { return std::ranges::all_of(reported(), std::identity{}); }))
            << "the play was not reported; of user statistics 113, 111, level statistics 203 and the resume event, "
            << "these came: " << ::testing::PrintToString(reported());
        return game.finish();
    }

    /// The install's random id, from the configuration request, which carries the SDK's and app's versions too.
    std::string configurationRequestUid() const {
        static const std::regex kRequest(
            R"re(\{"sdkVersion":"3","appVersion":"\d+","adVersion":"0","packname":"com\.tarvenn\.bubble","uid":"(\w+)"\})re");
        const auto requests = server.requests(kAccountPath);
        std::smatch match;
        if (requests.empty() || !std::regex_match(requests[0].query.at("data"), match, kRequest)) {
            ADD_FAILURE() << "no configuration request as expected";
            return {};
        }
        return match[1];
    }

    /// Retention reports the install with the server's date, once the time service has told it.
    void expectRetentionReport(const std::string& uid) const {
        const auto reports = server.requests(kRetentionPath);
        const auto report = std::ranges::find_if(reports, [](const auto& request) { return isAct(request, "304"); });
        ASSERT_NE(report, reports.end());
        const Json data = formData(report->body);
        EXPECT_EQ(data["p"].asString(), kPackage);
        EXPECT_EQ(data["i"][0].asString(), uid);
        EXPECT_EQ(data["i"][1].asInt64(), kServerTime);
    }

    /// Each level's start and end reach the level statistics, under the install's id.
    void expectLevelReports(const std::string& uid) const {
        std::set<std::pair<int, int>> events;
        for (const auto& request : server.requests(kLevelStatisticsPath)) {
            if (!isAct(request, "203")) continue;
            const Json record = formData(request.body);
            EXPECT_EQ(record["g"][0].asString(), uid);
            events.emplace(record["f"][0].asInt(), record["f"][3].asInt());
        }
        constexpr int kStart = 1, kEnd = 2;
        // The first launch starts the level before the first, level 0, as it opens.
        for (const auto& event : {std::pair(0, kStart), std::pair(1, kStart), std::pair(1, kEnd), std::pair(2, kStart),
                                  std::pair(2, kEnd)}) {
            EXPECT_TRUE(events.contains(event)) << "level " << event.first << ", event " << event.second;
        }
    }

    /// The user statistics' last record, decrypted: the install's, with the gold it ends with and the one video.
    void expectUserRecord(const std::string& uid, int gold) const {
        Json record;
        for (const auto& request : server.requests(kUserStatisticsPath)) {
            if (isAct(request, "113"))
                record = Json::parse(GameToolNet::decrypt(request.target.substr(request.target.find("data=") + 5)));
        }
        ASSERT_TRUE(record.isObject()) << "no user record could be read";
        EXPECT_EQ(record["ruid"].asString(), uid);
        EXPECT_EQ(record["pck"].asString(), kPackage);
        EXPECT_EQ(record["gc"].asInt(), gold);
        EXPECT_EQ(record["tas"].asInt(), 1);
    }

    /// The analytics events reach the cloud log under the token that the token service gave for the install's proof.
    void expectCloudLog(const std::string& uid) const {
        const auto tokenRequests = server.requests(kTokenPath);
        ASSERT_FALSE(tokenRequests.empty());
        const Json proof = Json::parse(tokenRequests[0].body);
        EXPECT_EQ(proof["user_id"].asString(), uid);
        EXPECT_EQ(proof["validation"].asString(),
                  base::md5Hex(kDigestPrefix + uid + kDigestSeparator + proof["timestamp"].asString() + kDigestSuffix));
        for (const auto& upload : server.requests(kCloudLogPath)) {
            EXPECT_EQ(upload.headers.at("authorization"), std::string("Bearer ") + kToken);
            EXPECT_EQ(Json::parse(upload.body)["resource"]["labels"]["project_id"].asString(), kCloudLogProject);
        }

        const auto events = loggedEvents(server);
        for (const char* name :
             {"ANA_kRegistUser", "ANA_kAppStart", "ANA_kLevelStart", "ANA_kAppOnPause", "ANA_kAppOnResume"}) {
            EXPECT_TRUE(events.contains(name)) << name;
        }
        for (const auto& [name, payload] : events) EXPECT_EQ(payload["user_id"].asString(), uid) << name;
        std::set<std::string> levelsEnded;
        for (auto [at, end] = events.equal_range("ANA_kLevelEnd"); at != end; ++at)
            levelsEnded.insert(at->second["level_id"].asString());
        EXPECT_TRUE(levelsEnded.contains("1") && levelsEnded.contains("2"));
        const auto shown = events.find("ANA_kAdShow");
        ASSERT_NE(shown, events.end());
        EXPECT_EQ(shown->second["ad_platform"].asString(), "AdType_Video_Admob");
        // The value events go out through the analytics as well.
        EXPECT_TRUE(
            std::ranges::any_of(events, [](const auto& event) { return event.first.starts_with("ANA_AdWorth"); }));
    }

    /// The value tracking asks for prices in the country that the account service named.
    void expectValueTracking() const {
        const auto prices = server.requests(kEcpmPath);
        ASSERT_FALSE(prices.empty());
        EXPECT_EQ(prices[0].query.at("country"), kCountry);
        EXPECT_EQ(prices[0].query.at("packagename"), kPackage);
    }

    void expectHotUpdateStart(const std::string& uid) const {
        const auto starts = server.requests(kHotUpdatePath);
        ASSERT_FALSE(starts.empty());
        EXPECT_EQ(starts[0].method, "POST");
        const Json body = Json::parse(starts[0].body);
        EXPECT_EQ(body["package_name"].asString(), kPackage);
        EXPECT_EQ(body["random_uuid"].asString(), uid);
    }

    /// The clock asks the time server as a client of its protocol: 48 bytes, mode 3.
    void expectTimeQuery() const {
        const auto datagrams = timeServer.datagrams();
        ASSERT_FALSE(datagrams.empty());
        constexpr size_t kQuerySize = 48;
        constexpr int kModeBits = 7, kClientMode = 3;
        EXPECT_EQ(datagrams[0].size(), kQuerySize);
        EXPECT_EQ(datagrams[0][0] & kModeBits, kClientMode);
    }

    LoopbackServer server;
    support::RsaKeyPair keys;
    DatagramListener timeServer{server.port()};
};

TEST_F(ServicesPlay, EveryServiceOnLoopbackHearsFromTheGame) {
    Launch game(packWithEveryService());
    const Launch::Ending ending = playAwaitingReports(game);
    expectThePlayWent(ending);
    EXPECT_THAT(startedComponents(ending.log), ElementsAreArray(kStartOrder)) << ending.log;

    const std::string uid = configurationRequestUid();
    ASSERT_FALSE(uid.empty());
    expectRetentionReport(uid);
    expectLevelReports(uid);
    expectUserRecord(uid, ending.states.back()["gold"].asInt());
    expectCloudLog(uid);
    expectValueTracking();
    expectHotUpdateStart(uid);
    expectTimeQuery();

    // Nothing leaves the machine: every connection of the internet family is to the loopback address.
    const auto connections = traced(ending.trace, "connect");
    EXPECT_THAT(connections, Contains(HasSubstr("127.0.0.1")));
    for (const std::string& line : connections) {
        if (line.find("AF_INET") != std::string::npos) {
            EXPECT_THAT(line, HasSubstr("127.0.0.1"));
        }
    }
}

TEST(DefaultPack, ThePlayOpensNoSocket) {
    Launch game(support::contentFolder());
    for (const std::string& step : kPlay) game.send(step);
    const Launch::Ending ending = game.finish();
    expectThePlayWent(ending);
    EXPECT_THAT(startedComponents(ending.log), ElementsAreArray(kStartOrder));

    // The network check asks the kernel for the interfaces over a netlink socket, which reaches nothing outside.
    ASSERT_THAT(ending.trace, HasSubstr("execve")) << "strace recorded nothing";
    for (const std::string& line : traced(ending.trace, "socket")) EXPECT_THAT(line, HasSubstr("AF_NETLINK"));
    EXPECT_THAT(traced(ending.trace, "connect"), IsEmpty());
}

}  // namespace
