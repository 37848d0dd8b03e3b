/*
 * Reports a conversion in two steps and turns the answer into a response for the caller's
 * callback. A report first waits in the pending map under its own number while the time is asked
 * of a public service and, if that fails, of a second one. The time completes the conversion url,
 * which is then posted, and the entry leaves the map. The posted request carries the callback
 * itself, so reading the answer needs no shared state. The map is used without a lock, so reports
 * and time answers have to come on one thread.
 */
#include "tarvenn_sdk/TarVennClass/Conversion/AdMobNetWork.h"

#include <limits>
#include <string_view>
#include <utility>

#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "engine/net/HttpClient.h"
#include "fmt/format.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"

namespace {

// Keys of [services] in app.txt.
constexpr const char* kTimeServiceKey = "time_ip";
constexpr const char* kMakerIpServiceKey = "tracking";
constexpr const char* kConversionServiceKey = "google_ads_conversion";

constexpr const char* kTimePath = "/api/ip";
constexpr const char* kMakerIpPath = "/adtrack/www/wwwroot/getip.php";
// The channel of each attributed answer; failed and not attributed ones leave it empty.
constexpr const char* kChannel = "GoogleS2S";

/// The peer reads these codes as they stand, the old ones among them (BL, KT, CS, YU, ZR).
constexpr std::pair<const char*, const char*> kCountries[] = {
    {"AD", "安道尔共和国"},
    {"AE", "阿拉伯联合酋长国"},
    {"AF", "阿富汗"},
    {"AG", "安提瓜和巴布达"},
    {"AI", "安圭拉岛"},
    {"AL", "阿尔巴尼亚"},
    {"AM", "亚美尼亚"},
    {"AO", "安哥拉"},
    {"AR", "阿根廷"},
    {"AT", "奥地利"},
    {"AU", "澳大利亚"},
    {"AZ", "阿塞拜疆"},
    {"BB", "巴巴多斯"},
    {"BD", "孟加拉国"},
    {"BE", "比利时"},
    {"BF", "布基纳法索"},
    {"BG", "保加利亚"},
    {"BH", "巴林"},
    {"BI", "布隆迪"},
    {"BJ", "贝宁"},
    {"BL", "巴勒斯坦"},
    {"BM", "百慕大群岛"},
    {"BN", "文莱"},
    {"BO", "玻利维亚"},
    {"BR", "巴西"},
    {"BS", "巴哈马"},
    {"BW", "博茨瓦纳"},
    {"BY", "白俄罗斯"},
    {"BZ", "伯利兹"},
    {"CA", "加拿大"},
    {"CF", "中非共和国"},
    {"CG", "刚果"},
    {"CH", "瑞士"},
    {"CK", "库克群岛"},
    {"CL", "智利"},
    {"CM", "喀麦隆"},
    {"CN", "中国"},
    {"CO", "哥伦比亚"},
    {"CR", "哥斯达黎加"},
    {"CS", "捷克"},
    {"CU", "古巴"},
    {"CY", "塞浦路斯"},
    {"CZ", "捷克"},
    {"DE", "德国"},
    {"DJ", "吉布提"},
    {"DK", "丹麦"},
    {"DO", "多米尼加共和国"},
    {"DZ", "阿尔及利亚"},
    {"EC", "厄瓜多尔"},
    {"EE", "爱沙尼亚"},
    {"EG", "埃及"},
    {"ES", "西班牙"},
    {"ET", "埃塞俄比亚"},
    {"FI", "芬兰"},
    {"FJ", "斐济"},
    {"FR", "法国"},
    {"GA", "加蓬"},
    {"GB", "英国"},
    {"GD", "格林纳达"},
    {"GE", "格鲁吉亚"},
    {"GF", "法属圭亚那"},
    {"GH", "加纳"},
    {"GI", "直布罗陀"},
    {"GM", "冈比亚"},
    {"GN", "几内亚"},
    {"GR", "希腊"},
    {"GT", "危地马拉"},
    {"GU", "关岛"},
    {"GY", "圭亚那"},
    {"HK", "香港特别行政区"},
    {"HN", "洪都拉斯"},
    {"HT", "海地"},
    {"HU", "匈牙利"},
    {"ID", "印度尼西亚"},
    {"IE", "爱尔兰"},
    {"IL", "以色列"},
    {"IN", "印度"},
    {"IQ", "伊拉克"},
    {"IR", "伊朗"},
    {"IS", "冰岛"},
    {"IT", "意大利"},
    {"JM", "牙买加"},
    {"JO", "约旦"},
    {"JP", "日本"},
    {"KE", "肯尼亚"},
    {"KG", "吉尔吉斯坦"},
    {"KH", "柬埔寨"},
    {"KP", "朝鲜"},
    {"KR", "韩国"},
    {"KT", "科特迪瓦共和国"},
    {"KW", "科威特"},
    {"KZ", "哈萨克斯坦"},
    {"LA", "老挝"},
    {"LB", "黎巴嫩"},
    {"LC", "圣卢西亚"},
    {"LI", "列支敦士登"},
    {"LK", "斯里兰卡"},
    {"LR", "利比里亚"},
    {"LS", "莱索托"},
    {"LT", "立陶宛"},
    {"LU", "卢森堡"},
    {"LV", "拉脱维亚"},
    {"LY", "利比亚"},
    {"MA", "摩洛哥"},
    {"MC", "摩纳哥"},
    {"MD", "摩尔多瓦"},
    {"MG", "马达加斯加"},
    {"ML", "马里"},
    {"MM", "缅甸"},
    {"MN", "蒙古"},
    {"MO", "澳门"},
    {"MS", "蒙特塞拉特岛"},
    {"MT", "马耳他"},
    {"MU", "毛里求斯"},
    {"MV", "马尔代夫"},
    {"MW", "马拉维"},
    {"MX", "墨西哥"},
    {"MY", "马来西亚"},
    {"MZ", "莫桑比克"},
    {"NA", "纳米比亚"},
    {"NE", "尼日尔"},
    {"NG", "尼日利亚"},
    {"NI", "尼加拉瓜"},
    {"NL", "荷兰"},
    {"NO", "挪威"},
    {"NP", "尼泊尔"},
    {"NR", "瑙鲁"},
    {"NZ", "新西兰"},
    {"OM", "阿曼"},
    {"PA", "巴拿马"},
    {"PE", "秘鲁"},
    {"PG", "巴布亚新几内亚"},
    {"PH", "菲律宾"},
    {"PK", "巴基斯坦"},
    {"PL", "波兰"},
    {"PR", "波多黎各"},
    {"PT", "葡萄牙"},
    {"PY", "巴拉圭"},
    {"QA", "卡塔尔"},
    {"RO", "罗马尼亚"},
    {"RU", "俄罗斯"},
    {"SA", "沙特阿拉伯"},
    {"SB", "所罗门群岛"},
    {"SC", "塞舌尔"},
    {"SD", "苏丹"},
    {"SE", "瑞典"},
    {"SG", "新加坡"},
    {"SI", "斯洛文尼亚"},
    {"SK", "斯洛伐克"},
    {"SL", "塞拉利昂"},
    {"SM", "圣马力诺"},
    {"SN", "塞内加尔"},
    {"SO", "索马里"},
    {"SR", "苏里南"},
    {"ST", "圣多美和普林西比"},
    {"SV", "萨尔瓦多"},
    {"SY", "叙利亚"},
    {"SZ", "斯威士兰"},
    {"TD", "乍得"},
    {"TG", "多哥"},
    {"TH", "泰国"},
    {"TJ", "塔吉克斯坦"},
    {"TM", "土库曼斯坦"},
    {"TN", "突尼斯"},
    {"TO", "汤加"},
    {"TR", "土耳其"},
    {"TT", "特立尼达和多巴哥"},
    {"TW", "台湾"},
    {"TZ", "坦桑尼亚"},
    {"UA", "乌克兰"},
    {"UG", "乌干达"},
    {"US", "美国"},
    {"UY", "乌拉圭"},
    {"UZ", "乌兹别克斯坦"},
    {"VC", "圣文森特岛"},
    {"VE", "委内瑞拉"},
    {"VN", "越南"},
    {"YE", "也门"},
    {"YU", "南斯拉夫"},
    {"ZA", "南非"},
    {"ZM", "赞比亚"},
    {"ZR", "扎伊尔"},
    {"ZW", "津巴布韦"},
};

std::string address(const char* key, const char* path) {
    const std::string host = TarvennAppConfig::getInstance()->getServiceAddress(key);
    // An empty address is never sent, and fails on a later frame.
    return host.empty() ? std::string() : host + path;
}

bool isGood(const engine::HttpResponse& response) {
    // Only 200 counts as an answer: another success status, such as 204, is handled as a failure.
    return response.succeeded && response.status == 200;
}

/// The pieces between the delimiters, leaving out empty ones.
std::vector<std::string> tokens(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        // With no further delimiter, find gives npos and the minimum gives the text's end, so the
        // last piece is kept and the next start ends the loop. "a__b_" cut at "_" gives "a" and
        // "b".
        const size_t end = std::min(text.find(delimiter, start), text.size());
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

AdMobResponseEvent failure(const std::string& message) {
    AdMobResponseEvent response(nullptr, nullptr, nullptr, nullptr, 0, S2SRESULT_TYPE_FAILED);
    response.SetErrorMsg(message);
    return response;
}

/// Cut toward zero; a number beyond the 64-bit range keeps the nearest end of it.
long long towardZero(double number) {
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    // The greatest long long, 2^63 - 1, has no exact double, so the test is against 2^63, the
    // first value that the cast could not hold.
    if (number >= kLimit) return std::numeric_limits<long long>::max();
    if (number <= -kLimit) return std::numeric_limits<long long>::min();
    return static_cast<long long>(number);
}

/// A number of the campaign name: the longest decimal number that it begins with. The text is cut at its first "x",
/// which no decimal number holds, so that "0x10" is the 0 that it begins with, where the reader of numbers would take
/// the rest as hexadecimal.
float campaignNumber(std::string_view text) {
    return base::toFloat(text.substr(0, text.find_first_of("xX")));
}

void tell(AdMobS2SCallback callback, AdMobResponseEvent response) {
    if (callback) callback(&response);
}

}  // namespace

AdMobNetWork* AdMobNetWork::getInstance(const char* devToken, const char* linkId) {
    // Made from the first call's token and link id; those of later calls are ignored. It is never
    // deleted, so the request callbacks can hold a plain pointer to it.
    static auto* instance = new AdMobNetWork(devToken, linkId);
    return instance;
}

AdMobNetWork::AdMobNetWork(const char* devToken, const char* linkId)
    : _devToken(devToken ? devToken : ""), _linkId(linkId ? linkId : "") {}

std::string AdMobNetWork::countryCodeOf(const std::string& name) {
    // Compares whole texts, and the first match wins, so the order of the table matters: "捷克"
    // stands under both CS and CZ and gives "CS". A name not in the table gives an empty code.
    for (const auto& [code, country] : kCountries) {
        if (name == country) return code;
    }
    return "";
}

void AdMobNetWork::SendAdMobEvent(const AdMobRequestEvent* event, std::string appVersion, std::string osVersion,
                                  std::string advertisingId, AdMobS2SCallback callback) {
    // The callbacks carry this number and not a pointer to the entry, so each must look the report
    // up again and stops if it is gone.
    const int request = ++_requestCount;
    // Each report keeps its own texts and callback, so that overlapping reports cannot take each other's answers.
    _pending[request] = {event ? *event : AdMobRequestEvent(), std::move(appVersion), std::move(osVersion),
                         std::move(advertisingId), callback};
    // Comes after the entry is stored, because the handlers of the time answer do nothing for a
    // number that is not in the map.
    GetUnixTimeAndIP(request);
}

void AdMobNetWork::GetUnixTimeAndIP(int request) {
    engine::HttpClient::getInstance()->send({.url = address(kTimeServiceKey, kTimePath)},
                                            [this, request](const engine::HttpResponse& response) {
                                                if (isGood(response)) {
                                                    PaseTimeSeverData(response.body, kPublicTimeService, request);
                                                } else {
                                                    _askMakerIpService(request);
                                                }
                                            });
}

// The second and last try for the time: a failure here ends the report with "[err 5]: ip time",
// and no conversion is sent.
void AdMobNetWork::_askMakerIpService(int request) {
    engine::HttpClient::getInstance()->send({.url = address(kMakerIpServiceKey, kMakerIpPath)},
                                            [this, request](const engine::HttpResponse& response) {
                                                if (isGood(response)) {
                                                    PaseTimeSeverData(response.body, kMakerIpService, request);
                                                } else {
                                                    _failTimeLookup(request);
                                                }
                                            });
}

void AdMobNetWork::_failTimeLookup(int request) {
    const auto report = _pending.find(request);
    if (report == _pending.end()) return;
    // Copied out before the erase, which destroys the entry. The entry goes first so that a
    // callback which starts another report finds the map already settled.
    const AdMobS2SCallback callback = report->second.callback;
    _pending.erase(report);
    tell(callback, failure("[err 5]: ip time"));
}

void AdMobNetWork::PaseTimeSeverData(const std::string& body, int source, int request) {
    const auto report = _pending.find(request);
    if (report == _pending.end()) return;
    const base::Json answer = base::Json::parse(body);
    // The two services name their fields differently, so the source picks both keys.
    const bool isPublic = source == kPublicTimeService;
    const std::string& ip = answer[isPublic ? "client_ip" : "ip"].asString();
    const int64_t time = answer[isPublic ? "unixtime" : "time"].asInt64();
    // An answer that is not JSON, or tells no time, is a failed lookup like any other.
    if (!answer.isObject() || time <= 0) {
        // Only a bad answer of the public service leads to another request. The second service's
        // answer comes back with the other source, so the fallback cannot loop.
        if (isPublic) {
            _askMakerIpService(request);
        } else {
            _failTimeLookup(request);
        }
        return;
    }
    // Only the time was checked above; the address is passed on as the answer gave it.
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->onGotIPAndServerTime(ip, time);
    // The url is built while the entry still exists, since SendS2SRequest erases it; the callback
    // is passed by value for the same reason.
    SendS2SRequest(_conversionUrl(report->second, time), "", report->second.callback, request);
}

std::string AdMobNetWork::_conversionUrl(const Pending& report, int64_t time) const {
    const std::string host = TarvennAppConfig::getInstance()->getServiceAddress(kConversionServiceKey);
    // The empty url still goes to the HTTP client, whose failure reaches the caller as "[err 4]:",
    // so a missing service address does not leave the callback waiting.
    if (host.empty()) return "";
    const int type = report.event.GetEventType();
    // Every value is encoded: the event name comes from the value-event file, which an update replaces, the token
    // and link id from the settings, the rest from the platform, and none may end its value or add another.
    const std::string name = percentEncode(report.event.GetEventName());
    const std::string token = percentEncode(_devToken);
    const std::string link = percentEncode(_linkId);
    const std::string advertisingId = percentEncode(report.advertisingId);
    const std::string idType = percentEncode(_idType);
    const std::string appVersion = percentEncode(report.appVersion);
    const std::string osVersion = percentEncode(report.osVersion);
    // A custom event has the fixed type "custom" and its name in a parameter of its own, while a
    // standard one has its name as the type. In both, the app version also fills sdk_version, and
    // the time gets a constant fraction: 1000 is written as 1000.123456.
    if (type == S2SEVENT_TYPE_CUSTOM) {
        return host + fmt::format(
                          "/pagead/conversion/app/1.0?dev_token={}&link_id={}&&app_event_type=custom&"
                          "app_event_name={}&rdid={}&id_type={}&lat=0&app_version={}&os_version={}&"
                          "sdk_version={}&timestamp={}.123456",
                          token, link, name, advertisingId, idType, appVersion, osVersion, appVersion, time);
    }
    std::string url = host + fmt::format(
                                 "/pagead/conversion/app/1.0?dev_token={}&link_id={}&app_event_type={}&"
                                 "rdid={}&id_type={}&lat=0&app_version={}&os_version={}&sdk_version={}&"
                                 "timestamp={}.123456",
                                 token, link, name, advertisingId, idType, appVersion, osVersion, appVersion, time);
    if (type == S2SEVENT_TYPE_IN_APP_PURCHASE) {
        // Always four decimals, so 1.5 becomes value=1.5000. Type 2 alone carries a value; one set
        // on an event of another type is not sent.
        url += fmt::format("&value={:.4f}&currency_code=USD", report.event.GetEventParam1Float());
    }
    return url;
}

void AdMobNetWork::SendS2SRequest(const std::string& url, const std::string& /*unused*/, AdMobS2SCallback callback,
                                  int request) {
    engine::HttpClient::getInstance()->send(
        {.method = engine::HttpRequest::Method::Post, .url = url},
        [callback](const engine::HttpResponse& response) { tell(callback, readAnswer(response)); });
    // The answer's handler holds only the callback, so the entry is no longer needed once the
    // request has been handed over.
    _pending.erase(request);
}

// Checks from the outside in, and the digit of the error text tells where it stopped: 4 for the
// request or its status, 3 for a body that is not JSON, 7 for no "ad_events" list, 6 for an empty
// list without a clear refusal, 1 for a first event that is no object, 2 for no campaign name.
// Digit 5 comes from the time lookup instead.
AdMobResponseEvent AdMobNetWork::readAnswer(const engine::HttpResponse& response) {
    const std::string& body = response.body;
    if (!isGood(response)) return failure("[err 4]:" + body);
    std::string error;
    const base::Json answer = base::Json::parse(body, &error);
    if (!error.empty()) return failure("[err 3]: no Response data");
    const base::Json& events = answer["ad_events"];
    if (!events.isArray()) return failure("[err 7]:" + body);
    if (events.asArray().empty()) {
        const base::Json& attributed = answer["attributed"];
        // "Not attributed" needs an explicit false and no reported errors. If "attributed" is
        // missing or is not a boolean, the answer counts as a failure, so that an unclear reply is
        // not taken for an organic install.
        if (answer["errors"].asArray().empty() && attributed.isBool() && !attributed.asBool()) {
            return AdMobResponseEvent(nullptr, nullptr, nullptr, nullptr, 0, S2SRESULT_TYPE_NOT_ATTRIBUTED);
        }
        return failure("[err 6]:" + body);
    }
    // Only the first event is read; any further ones are ignored.
    const base::Json& first = events[0];
    if (!first.isObject()) return failure("[err 1]:" + body);

    const base::Json& customer = first["external_customer_id"];
    // An integer is read as such, because a double would round ids above 2^53. A fraction is cut,
    // 12.7 giving 12, and anything but a number gives 0.
    const long long customerNumber = !customer.isNumber()   ? 0LL
                                     : customer.isInteger() ? customer.asInt64()
                                                            : towardZero(customer.asDouble());
    const std::string customerId = std::to_string(customerNumber);
    const std::string campaign = first["campaign_name"].asString();
    const auto byUnderscore = tokens(campaign, '_');
    const auto byAt = tokens(campaign, '@');
    const auto byAmpersand = tokens(campaign, '&');
    if (byUnderscore.size() == 8 && byAt.size() == 3 && byAmpersand.size() == 3) {
        // Drops exactly one byte, so the character before the country must be a single-byte one.
        // The piece is never empty, as tokens leaves empty ones out, so substr stays in range.
        const std::string country = countryCodeOf(byUnderscore[0].substr(1));
        // The product of two numbers of the name, each finite, which stops at the end of a float as the other
        // answers' prices do: an infinite one would be saved as no number, and the source refused at every read.
        const float price =
            base::narrowToFloat(static_cast<double>(campaignNumber(byAt[1])) * campaignNumber(byAmpersand[1]));
        return AdMobResponseEvent(kChannel, campaign.c_str(), customerId.c_str(), country.c_str(), price,
                                  S2SRESULT_TYPE_ATTRIBUTED);
    }
    if (!campaign.empty()) {
        // A name of any other shape still counts as attributed, but without customer id or country
        // and with price 0.
        return AdMobResponseEvent(kChannel, campaign.c_str(), nullptr, nullptr, 0, S2SRESULT_TYPE_ATTRIBUTED);
    }
    return failure("[err 2]:" + campaign);
}
