/*
 * Sets up a token service and a logging service on loopback servers and gives tests the means to
 * script, force and await uploads. The constructor prepares the key, the first token reply, the
 * upload handler and a quiet analytics configuration; a test then calls configureLog before it
 * first uses the log. The upload handler takes its replies from _script and notes what it accepted
 * in _acceptedBodies, both under _mutex because requests arrive while the test is running.
 */
#include "CloudLogFixture.h"

#include "engine/core/TaskPool.h"
#include "engine/core/UserDefault.h"
#include "kvstore/Store.h"
#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzEventLogger.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogStore.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogTokenHandle.h"

CloudLogFixture::CloudLogFixture() {
    support::writeAsset("logging_key.pem", _keys.privatePem());
    // Renewal is due at kNoon + 3000 and the expiry is at kNoon + 3600, which leaves 600 s in
    // which the token is still valid but already to be replaced.
    tokens.reply("/token", {.body = tokenReply(kNoon, kNoon + 3000, 3600)});
    serveUploads(logging);
    // An install whose registration is behind it, with no launch event active: the start-up sends nothing.
    engine::UserDefault::getInstance()->setBoolForKey("ana20201231_k1reg", true);
    activate({});
}

void CloudLogFixture::serveUploads(support::LoopbackServer& server, bool scripted) {
    server.on("/v2/entries:write", [this, scripted](const support::LoopbackServer::Request& request) {
        const std::lock_guard lock(_mutex);
        support::LoopbackServer::Reply reply{.body = "{}"};
        if (scripted && !_script.empty()) {
            reply = _script.front();
            _script.pop_front();
        }
        // Only a complete 200 counts as accepted. A body that was refused, stalled or cut off will
        // be sent again, and noting it here would make its events look delivered twice.
        if (reply.status == 200 && !reply.stall && reply.cutAfter < 0) _acceptedBodies.push_back(request.body);
        return reply;
    });
}

void CloudLogFixture::configureLog(const std::string& extraLines) {
    configureLog(extraLines, logging);
}

void CloudLogFixture::configureLog(const std::string& extraLines, const support::LoopbackServer& uploads) {
    // The extra lines land in the middle of the section, so they must end with a newline;
    // otherwise token_url would become part of the last one.
    configure("[services]\ncloud_logging=" + uploads.url() + "\n[VuzGoolgLog]\n" + extraLines +
              "token_url=" + tokens.url("/token") + "\nproject_id=" + kProject +
              "\ntoken_key_file=logging_key.pem\ntoken_digest_prefix=" + kPrefix +
              "\ntoken_digest_separator=" + kSeparator + "\ntoken_digest_suffix=" + kSuffix + "\n");
}

void CloudLogFixture::activate(const std::vector<std::string>& names) {
    base::Json::Object active;
    for (const std::string& name : names) active[name] = true;
    support::writeAsset("sdk_event.json", base::Json(base::Json::Object{{"activated", active}}).dump());
}

std::string CloudLogFixture::encryptForClient(const std::string& plain) const {
    return _keys.encrypt(plain);
}

// The first two arguments are points in time and the lifetime is a duration, so the expiry is
// issued + lifetime.
std::string CloudLogFixture::tokenReply(long issued, long renewAt, long lifetime, const std::string& token) const {
    // Long enough to need two blocks.
    return encryptForClient(base::Json(base::Json::Object{{"access_token", token},
                                                          {"timestamp_expire", renewAt},
                                                          {"timestamp_get", issued},
                                                          {"expires_in", lifetime},
                                                          {"scope", std::string(120, 's')}})
                                .dump());
}

void CloudLogFixture::setOnline(bool online) {
    host::installDesktopJava().defineConstant(java::kPlatform, "isNetworkAvailable", online);
}

bool CloudLogFixture::waitForToken() {
    return support::waitUntil([] { return !vuzlog::VuzLogTokenHandle::getToken().empty(); });
}

// True means that the flush has ended, not that the upload was accepted: a 500 ends it as well.
bool CloudLogFixture::flushNow() {
    vuzlog::VuzEventLogger::getInstance()->forcedFlush();
    return waitUntilIdle();
}

bool CloudLogFixture::waitUntilIdle() {
    if (!support::waitUntil([] { return !vuzlog::VuzEventLogger::isFlushing; })) return false;
    // The reply's store work, and its completion on the main thread, come after the flag clears.
    for (int round = 0; round < 3; ++round) {
        engine::TaskPool::getInstance()->waitUntilIdle(engine::TaskPool::Queue::Other);
        support::step();
    }
    // Read again in case one of the steps has started another flush.
    return !vuzlog::VuzEventLogger::isFlushing;
}

// Keeps the order of the entries, so back() is the event that was queued last.
std::vector<base::Json> CloudLogFixture::payloadsOf(const support::LoopbackServer::Request& request) {
    std::vector<base::Json> payloads;
    const base::Json body = base::Json::parse(request.body);
    for (const base::Json& entry : body["entries"].asArray()) {
        payloads.push_back(entry["jsonPayload"]);
    }
    return payloads;
}

// Replaces what is left of an earlier script instead of adding to it.
void CloudLogFixture::script(std::vector<support::LoopbackServer::Reply> replies) {
    const std::lock_guard lock(_mutex);
    _script.assign(replies.begin(), replies.end());
}

// A multiset keeps duplicates, so an event accepted twice shows up as a difference.
std::multiset<std::string> CloudLogFixture::acceptedNames() const {
    const std::lock_guard lock(_mutex);
    std::multiset<std::string> names;
    for (const std::string& text : _acceptedBodies) {
        const base::Json body = base::Json::parse(text);
        for (const base::Json& entry : body["entries"].asArray()) {
            names.insert(entry["jsonPayload"]["event_name"].asString());
        }
    }
    return names;
}

// A list that was never written reads as empty. An entry is the event's number, a bar and its
// JSON, as in 1|{"event_name":"e1"}.
std::vector<std::string> CloudLogFixture::stored() {
    return vuzlog::logStore()->getStringList("VuzGoogleLogEventsV2").value_or(std::vector<std::string>{});
}
