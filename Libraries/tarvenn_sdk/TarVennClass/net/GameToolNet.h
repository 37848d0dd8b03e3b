#pragma once

#include <cstdint>
#include <vector>

#include "tarvenn_sdk/TarVennClass/net/GatewayClient.h"

/// The HTTP client for user statistics and install attribution, with the encodings that they use.
class GameToolNet : public GatewayClient {
public:
    static GameToolNet* getInstance();

    /// Reports only success or failure. Does nothing while the address is being downloaded. The tag is not read.
    void downloadFile(const std::string& url, const std::string& path, const Callback& callback,
                      const std::string& /*tag*/ = {}) {
        _download(url, path, callback, false);
    }

    /// The upload encoding (see PayloadCodec.h).
    static std::string encrypt(const std::string& text);
    static std::string decrypt(const std::string& text);
    /// Of the text up to its first NUL.
    static std::string gzip(const std::string& text);
    static std::vector<uint8_t> zip(const std::string& text);
    /// Takes gzip or zlib data; empty for anything else.
    static std::string UnGzip(const std::string& data);

    static int randomInt(int a, int b);
    static int randomIntEx(int a, int b) { return randomInt(a, b); }
    /// Letters of both cases and digits.
    static std::string randomString(int length);

private:
    explicit GameToolNet(std::span<const Route> routes) : GatewayClient(routes) {}
};

/// Inflates gzip data into a buffer. Returns zlib's result code, which is 1 when the whole stream fitted.
int gzDecompress(const char* src, int srcLen, char* dst, int dstLen);
