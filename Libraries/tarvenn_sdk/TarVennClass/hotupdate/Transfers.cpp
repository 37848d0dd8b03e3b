#include "tarvenn_sdk/TarVennClass/hotupdate/Transfers.h"

#include <httplib.h>

#include <fstream>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Md5.h"
#include "engine/core/FileUtils.h"

using engine::FileUtils;

namespace TRHotUpdate {
namespace {

constexpr int kOk = 200;
constexpr int kPartialContent = 206;
constexpr int kRangeNotSatisfiable = 416;

/// Runs one request on a client of its own, which the interrupter can break.
httplib::Result send(const std::string& server, Interrupter& interrupter,
                     const std::function<httplib::Result(httplib::Client&)>& request) {
    httplib::Result result(nullptr, httplib::Error::Unknown);
    if (interrupter.isInterrupted()) return result;
    try {
        httplib::Client client(server);
        client.set_socket_options([&](socket_t socket) { interrupter.watch(socket); });
        if (client.is_valid()) result = request(client);
    } catch (const std::exception& failure) {
        // An unknown scheme, or a port that is no number.
        base::logError("HTTP error: {}", failure.what());
    }
    interrupter.watch(-1);
    return result;
}

bool _checkMD5(const std::string& filePath, const std::string& expectedMd5) {
    return base::md5HexOfFile(filePath) == expectedMd5;
}

/// Brings the file to its full length, though not necessarily to the right bytes.
bool fetchRest(const std::string& url, const std::string& file, Interrupter& interrupter) {
    const int64_t size = FileUtils::getInstance()->getFileSize(file);
    int status = downloadFileUsingHttpLib(url, file, size < 0 ? "" : fmt::format("bytes={}-", size), interrupter);
    if (status == kRangeNotSatisfiable && FileUtils::getInstance()->removeFile(file)) {
        status = downloadFileUsingHttpLib(url, file, "", interrupter);
    }
    return status == kOk || status == kPartialContent;
}

bool fetchVerified(const AssetDownloadState& asset, const std::string& file, Interrupter& interrupter) {
    // An earlier run may have finished it.
    if (_checkMD5(file, asset.md5())) return true;
    if (!fetchRest(asset.downloadurl(), file, interrupter)) return false;
    if (_checkMD5(file, asset.md5())) return true;
    FileUtils::getInstance()->removeFile(file);
    return false;
}

}  // namespace

HttpResult requestWithRetry(const std::string& server, const TRUtils::HttpRequestConfig& config,
                            Interrupter& interrupter) {
    const auto post = [&](httplib::Client& client) {
        client.set_connection_timeout(config.timeout);
        client.set_read_timeout(config.timeout);
        const httplib::Headers headers(config.headers.begin(), config.headers.end());
        return client.Post(config.path, headers, config.body, "application/json");
    };
    HttpResult last{.error = httplib::to_string(httplib::Error::Unknown)};
    double delay = config.retryDelay;
    for (int attempt = 0; attempt < config.maxRetries; ++attempt, delay *= 2) {
        const httplib::Result result = send(server, interrupter, post);
        last =
            result ? HttpResult{result->status, result->body} : HttpResult{.error = httplib::to_string(result.error())};
        if (last.status == kOk || !interrupter.sleep(delay)) break;
    }
    return last;
}

int downloadFileUsingHttpLib(const std::string& url, const std::string& filePath, const std::string& rangeValue,
                             Interrupter& interrupter) {
    const size_t scheme = url.find("://");
    const size_t pathStart = url.find('/', scheme == url.npos ? 2 : scheme + 3);
    if (pathStart == url.npos) return 0;

    httplib::Headers headers{{"Accept-Encoding", "gzip, deflate"}};
    if (!rangeValue.empty()) headers.emplace("Range", rangeValue);

    std::ofstream file;
    const auto onResponse = [&](const httplib::Response& response) {
        if (response.status != kOk && response.status != kPartialContent) return true;
        file.open(filePath, std::ios::binary | (response.status == kOk ? std::ios::trunc : std::ios::app));
        if (!file) base::logError("Failed to open the file: {}", filePath);
        return file.is_open();
    };
    const auto write_data = [&](const char* bytes, size_t size) {
        return !file.is_open() || file.write(bytes, static_cast<std::streamsize>(size)).good();
    };
    const httplib::Result result = send(url.substr(0, pathStart), interrupter, [&](httplib::Client& client) {
        return client.Get(url.substr(pathStart), headers, onResponse, write_data);
    });

    if (!result || !file.is_open())
        base::logError("HTTP error: {}", result ? std::to_string(result->status) : "unknown");
    const bool written = !file.is_open() || file.flush().good();
    return result && written ? result->status : 0;
}

bool downloadFile(AssetDownloadState& asset, const std::string& folder, Interrupter& interrupter) {
    asset.set_stage(ASSET_DOWNLOADING);
    const std::string file = folder + "/" + asset.fileid();
    const bool contained = base::isContainedPath(asset.fileid());
    if (!contained)
        base::logError("The hot update refuses the file_id {:?}, which names no file inside its folder",
                       asset.fileid());
    const bool done = contained && fetchVerified(asset, file, interrupter);
    asset.set_stage(done ? ASSET_DOWNLOADED : ASSET_DOWNLOAD_ERROR);
    if (done) asset.set_filesize(FileUtils::getInstance()->getFileSize(file));
    return done;
}

}  // namespace TRHotUpdate
