#pragma once

#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Libraries/tarvenn_sdk/SdkFixture.h"
#include "base/Json.h"
#include "support/LoopbackServer.h"
#include "support/RsaKeyPair.h"

/// A cloud log switched on against two loopback servers: a token service that answers with a key pair made for the
/// test, and a logging service. Nothing of the log starts until the test first uses it.
class CloudLogFixture : public SdkFixture {
protected:
    static constexpr const char* kProject = "demo";
    static constexpr const char* kPrefix = "pre<";
    static constexpr const char* kSeparator = "|sep|";
    static constexpr const char* kSuffix = ">suf";
    static constexpr const char* kToken = "tok-1";

    CloudLogFixture();

    /// "type" and the other keys of [VuzGoolgLog] that a test wants beside the service's.
    void configureLog(const std::string& extraLines = "type=logging_all\n");
    void configureLog(const std::string& extraLines, const support::LoopbackServer& uploads);
    /// Makes the server answer uploads by the script, or always with 200, recording what it accepts.
    void serveUploads(support::LoopbackServer& server, bool scripted = true);
    /// Only the named custom events are active.
    static void activate(const std::vector<std::string>& names);

    /// The token service's reply body for this plaintext: RSA blocks under the test's public key, in Base64.
    std::string encryptForClient(const std::string& plain) const;
    std::string tokenReply(long issued, long renewAt, long lifetime, const std::string& token = kToken) const;

    static void setOnline(bool online);
    /// Waits until the token handle holds a token.
    static bool waitForToken();
    /// Forces a flush and waits until it has ended.
    static bool flushNow();
    static bool waitUntilIdle();

    /// The events of one upload request, as their JSON payloads.
    static std::vector<base::Json> payloadsOf(const support::LoopbackServer::Request& request);
    /// The logging service answers the next uploads so, in order, and then with 200.
    void script(std::vector<support::LoopbackServer::Reply> replies);
    /// The "event_name"s of every upload that the service answered with 200.
    std::multiset<std::string> acceptedNames() const;
    /// The stored entries.
    static std::vector<std::string> stored();

    support::LoopbackServer tokens;
    support::LoopbackServer logging;

private:
    support::RsaKeyPair _keys;
    mutable std::mutex _mutex;
    std::deque<support::LoopbackServer::Reply> _script;
    std::vector<std::string> _acceptedBodies;
};
