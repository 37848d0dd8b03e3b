#pragma once

#include <fstream>
#include <numeric>
#include <sstream>

#include "../SdkFixture.h"
#include "base/Json.h"
#include "engine/core/UserDefault.h"
#include "support/LoopbackServer.h"
#include "support/Sandbox.h"

/// The desktop Java part, the ad values' services on a loopback server, and the sample files of this folder.
class AdWorthFixture : public SdkFixture {
protected:
    explicit AdWorthFixture(const std::string& extra = "") {
        configure(extra + "[gs2s]\ngoogleS2SToken=token\ngoogleS2SLinkId=link\n" +
                  "[services]\naccount=" + server.url("/account") + "\ntracking=" + server.url("/tracking") +
                  "\nad_worth_log=" + server.url("/log") + "\n");
    }

    static engine::UserDefault& settings() { return *engine::UserDefault::getInstance(); }

    /// A file of this folder's "samples".
    static std::string sample(const std::string& name) {
        std::ifstream file(support::sourceFolder() / "Tests/Libraries/tarvenn_sdk/ad_worth/samples" / name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    support::LoopbackServer server;
};
