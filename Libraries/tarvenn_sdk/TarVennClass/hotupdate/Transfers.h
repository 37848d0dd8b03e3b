#pragma once

#include <map>
#include <string>

#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateState.pb.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/Interrupter.h"

namespace TRUtils {

/// The settings of one JSON request.
struct HttpRequestConfig {
    explicit HttpRequestConfig(std::string requestPath) : path(std::move(requestPath)) {}

    std::string path;
    std::string body;
    std::multimap<std::string, std::string> headers{{"Accept-Encoding", "gzip, deflate"},
                                                    {"Connection", "keep-alive"},
                                                    {"Accept", "*/*"},
                                                    {"User-Agent", "TarvennSDK/1.0"}};
    /// Attempts in all.
    int maxRetries = 3;
    /// Seconds to wait after the first failure; it doubles after each.
    int retryDelay = 2;
    /// Seconds, for connecting and for each read.
    int timeout = 15;
};

}  // namespace TRUtils

/// The hot update's network calls. They block, check certificates, and never throw.
namespace TRHotUpdate {

struct HttpResult {
    /// 0 when there was no answer; `error` then says why.
    int status = 0;
    std::string body;
    std::string error;
};

/// POSTs to the server ("scheme://host:port") until it answers 200. Gives the last attempt's result.
HttpResult requestWithRetry(const std::string& server, const TRUtils::HttpRequestConfig& config,
                            Interrupter& interrupter);

/// GETs into the file: a 206 answer is appended, a 200 answer replaces it, and any other leaves it alone. Gives the
/// status, or 0 when the transfer broke.
int downloadFileUsingHttpLib(const std::string& url, const std::string& filePath, const std::string& rangeValue,
                             Interrupter& interrupter);

/// Downloads the asset into the folder, going on from a partial file, checks its digest, and records the outcome in it.
bool downloadFile(AssetDownloadState& asset, const std::string& folder, Interrupter& interrupter);

}  // namespace TRHotUpdate
