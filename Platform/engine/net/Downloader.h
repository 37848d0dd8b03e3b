#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct DownloadTask {
    std::string url;
    /// Absolute. Its folder is created, and the file appears only once it is whole.
    std::string storagePath;
    std::string identifier;
};

/// Downloads files in the background. Every task ends in one call of onSuccess or onError, in a later scheduler step.
/// Destroying the downloader, which a callback may do, abandons its tasks silently. Main thread only.
class Downloader {
public:
    struct Options {
        unsigned maxActiveTasks = 6;
        /// How long a connection may take, and how long a transfer may stall.
        int timeoutSeconds = 45;
        std::string temporarySuffix = ".tmp";
    };

    Downloader() : Downloader(Options()) {}
    explicit Downloader(Options options);
    Downloader(const Downloader&) = delete;
    ~Downloader();

    void download(DownloadTask task);

    /// `expected` is 0 while the size is unknown.
    std::function<void(const DownloadTask&, int64_t received, int64_t expected)> onProgress;
    std::function<void(const DownloadTask&)> onSuccess;
    /// `status` is the HTTP status, or 0 when no server answered.
    std::function<void(const DownloadTask&, int status, const std::string& error)> onError;

private:
    class FileTransfer;
    struct Link;

    void _startWaiting();
    void _finish(const DownloadTask& task, int status, const std::string& error);

    Options _options;
    std::deque<DownloadTask> _waiting;
    unsigned _active = 0;
    std::shared_ptr<Link> _link;
};

}  // namespace engine
