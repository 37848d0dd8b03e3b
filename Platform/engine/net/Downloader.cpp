/*
 * Runs queued downloads, a limited number at a time, each writing a temporary file that is renamed
 * at the end. The network thread receives the bytes and writes the file, while the queue, the
 * count and the callbacks belong to the main thread. News crosses over as tasks posted to the
 * scheduler. Both sides share a `Link`, whose pointer the destructor clears, so that late news is
 * dropped.
 */
#include "engine/net/Downloader.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/net/Transfer.h"

namespace engine {

/// How transfers reach their downloader, for as long as there is one.
struct Downloader::Link {
    // Written on the main thread and read on the network thread too, hence atomic. The network
    // thread may only compare it with null: the downloader could be destroyed right after the
    // test.
    std::atomic<Downloader*> downloader;
};

class Downloader::FileTransfer : public Transfer {
public:
    FileTransfer(DownloadTask task, const Options& options, std::shared_ptr<Link> link)
        : _task(std::move(task)), _temporaryPath(_task.storagePath + options.temporarySuffix), _link(std::move(link)) {
        request.url = _task.url;
        request.connectTimeoutSeconds = stallSeconds = options.timeoutSeconds;
        // 0 sets no limit on the whole transfer, so a large file may take its time as long as it
        // does not stall.
        request.timeoutSeconds = 0;
    }

    bool receive(std::string_view bytes) override { return _open() && _file.write(bytes.data(), bytes.size()).good(); }

    bool progress(int64_t received, int64_t expected) override {
        // libcurl also reports when nothing has arrived; only a changed count is posted, and none
        // before the first byte.
        if (std::exchange(_reported, received) != received) {
            _tell([received, expected](Downloader& downloader, const DownloadTask& task) {
                if (const auto callback = downloader.onProgress) callback(task, received, expected);
            });
        }
        // False aborts the transfer, which is how the destructor's clearing of the link stops work
        // under way.
        return _link->downloader != nullptr;
    }

    void finish(int status, std::string error) override {
        if (error.empty() && !_putInPlace()) error = "cannot write " + _task.storagePath;
        // The body of an answer such as 404 was written there too, and goes with it.
        if (!error.empty() && _created) FileUtils::getInstance()->removeFile(_temporaryPath);
        _tell([status, error](Downloader& downloader, const DownloadTask& task) {
            downloader._finish(task, status, error);
        });
    }

private:
    bool _open() {
        if (!_created &&
            FileUtils::getInstance()->createDirectory(std::filesystem::path(_temporaryPath).parent_path())) {
            _file.open(_temporaryPath, std::ios::binary);
            _created = _file.is_open();
        }
        return _created;
    }

    bool _putInPlace() {
        // An empty body never reaches `receive`, so the file is opened here and a download of 0
        // bytes still leaves a file.
        if (!_open()) return false;
        _file.close();
        return _file && FileUtils::getInstance()->renameFile(_temporaryPath, _task.storagePath);
    }

    void _tell(std::function<void(Downloader&, const DownloadTask&)> news) {
        // The transfer may be gone when the news runs, so link and task go along as shared pointer
        // and copy.
        Scheduler::getInstance()->post([link = _link, task = _task, news = std::move(news)] {
            if (Downloader* downloader = link->downloader) news(*downloader, task);
        });
    }

    const DownloadTask _task;
    const std::string _temporaryPath;
    const std::shared_ptr<Link> _link;
    std::ofstream _file;
    bool _created = false;
    int64_t _reported = 0;
};

Downloader::Downloader(Options options) : _options(std::move(options)), _link(std::make_shared<Link>(this)) {}

Downloader::~Downloader() {
    _link->downloader = nullptr;
}

void Downloader::download(DownloadTask task) {
    _waiting.push_back(std::move(task));
    _startWaiting();
}

void Downloader::_startWaiting() {
    // A maximum of 0 counts as 1, or nothing would ever start.
    for (; !_waiting.empty() && _active < std::max(_options.maxActiveTasks, 1u); _waiting.pop_front()) {
        ++_active;
        // A refused address finishes inside this call, but its news is posted, so `_finish` does
        // not run in the middle of the loop.
        Transfer::start(std::make_unique<FileTransfer>(std::move(_waiting.front()), _options, _link));
    }
}

void Downloader::_finish(const DownloadTask& task, int status, const std::string& error) {
    // The slot is freed and refilled first, as nothing may touch the members after the callback.
    --_active;
    _startWaiting();
    // Copies are called, and called last, because they may destroy the downloader.
    if (!error.empty()) {
        if (const auto callback = onError) callback(task, status, error);
    } else if (const auto callback = onSuccess) {
        callback(task);
    }
}

}  // namespace engine
