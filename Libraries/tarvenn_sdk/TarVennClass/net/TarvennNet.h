#pragma once

#include "tarvenn_sdk/TarVennClass/net/GatewayClient.h"

/// The HTTP client for house ads, behaviour and level statistics, retention and the server configuration.
class TarvennNet : public GatewayClient {
public:
    static TarvennNet* getInstance();

    /// Like `sendHttp`, with `data` as the body of a POST.
    void post(NET_ACT act, const std::string& data, const Callback& callback, int retries, int retryDelaySec) {
        _send({act, data, callback, retries, retryDelaySec, true});
    }
    void postDelayTime(NET_ACT act, const std::string& data, const Callback& callback, int retries, int delaySec) {
        _sendLater({act, data, callback, retries, delaySec, true});
    }

    /// Reports progress, then success or failure. False, with no callback, while the address is being downloaded.
    /// The tag is not read.
    bool downloadFile(const std::string& url, const std::string& path, const Callback& callback,
                      const std::string& /*tag*/ = {}) {
        return _download(url, path, callback, true);
    }

private:
    explicit TarvennNet(std::span<const Route> routes) : GatewayClient(routes) {}
};
