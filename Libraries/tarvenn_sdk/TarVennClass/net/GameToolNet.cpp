#include "tarvenn_sdk/TarVennClass/net/GameToolNet.h"

#define ZLIB_CONST
#include <zlib.h>

#include "base/Compression.h"
#include "tarvenn_sdk/TarVennClass/util/Draws.h"
#include "tarvenn_sdk/TarVennClass/util/PayloadCodec.h"

GameToolNet* GameToolNet::getInstance() {
    static constexpr Route kRoutes[] = {
        {NET_ACT_ANALYSIS, "analysis", "/statistics/www/wwwroot/gateway.php?act=109&data=", kGzipped | kHasStatus},
        {NET_ACT_S2S_CALL, "tracking", "/adtrack/www/wwwroot/gateway.php?act=114"},
        {NET_ACT_S2S_IGNORE, "tracking", "/adtrack/www/wwwroot/gateway.php?act=112"},
        {NET_ACT_SOURCE_LOG, "retention", "/remain/www/wwwroot/gateway.php?act=307"},
        {NET_ACT_USER_RECORD, "analysis", "/statistics/www/wwwroot/gateway.php?act=113&data=", kGzipped | kHasStatus},
        {NET_ACT_USER_PROPS, "analysis", "/statistics/www/wwwroot/gateway.php?act=111&data=", kGzipped},
        {NET_ACT_USER_PURCHASE, "analysis", "/statistics/www/wwwroot/gateway.php?act=114&data=", kGzipped},
        {NET_ACT_NETWORK_PROBE, "analysis", "/statistics/www/wwwroot/gateway.php?act=115&data=", kGzipped},
    };
    static auto* instance = new GameToolNet(kRoutes);
    return instance;
}

std::string GameToolNet::encrypt(const std::string& text) {
    return tarvenn::payload::encode(text, randomString);
}

std::string GameToolNet::decrypt(const std::string& text) {
    return tarvenn::payload::decode(text);
}

std::string GameToolNet::gzip(const std::string& text) {
    return tarvenn::payload::gzip(text);
}

std::vector<uint8_t> GameToolNet::zip(const std::string& text) {
    const std::string bytes = gzip(text);
    return {bytes.begin(), bytes.end()};
}

std::string GameToolNet::UnGzip(const std::string& data) {
    return base::decompress(data).value_or("");
}

int GameToolNet::randomInt(int a, int b) {
    return tarvenn::draws::between(a, b);
}

std::string GameToolNet::randomString(int length) {
    return tarvenn::draws::text(length, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
}

int gzDecompress(const char* src, int srcLen, char* dst, int dstLen) {
    constexpr int kGzipWindowBits = MAX_WBITS + 16;
    if (srcLen < 0 || dstLen < 0) return Z_STREAM_ERROR;
    z_stream stream{.next_in = reinterpret_cast<const Bytef*>(src),
                    .avail_in = static_cast<uInt>(srcLen),
                    .next_out = reinterpret_cast<Bytef*>(dst),
                    .avail_out = static_cast<uInt>(dstLen)};
    if (const int result = inflateInit2(&stream, kGzipWindowBits); result != Z_OK) return result;
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return result;
}
