/*
 * Passes picture files from the main thread to workers and the results back through the scheduler.
 * The request carries only a path and a number; the completion waits in a map that the main thread
 * alone touches, and the number finds it again. One mutex guards the queue and the count of
 * unfinished files.
 */
#include "engine/render/ImageLoader.h"

#include "base/Log.h"
#include "engine/core/EngineConfig.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"

namespace engine {
namespace {

/// Decodes the file once, to be sure of it, and keeps its bytes.
std::optional<ImageLoader::Checked> check(const std::string& file) {
    const FileUtils* files = FileUtils::getInstance();
    ImageLoader::Checked checked{.fullPath = files->fullPathForFilename(file)};
    auto bytes = files->getContents(checked.fullPath);
    if (!bytes) return std::nullopt;
    const auto image = Image::decode({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
    if (!image) {
        base::logError("{} is not a picture that can be decoded", checked.fullPath);
        return std::nullopt;
    }
    checked.bytes = std::move(*bytes);
    checked.shape = {image->getWidth(), image->getHeight(), image->getPixelFormat()};
    checked.opaque = image->isOpaque();
    return checked;
}

}  // namespace

void ImageLoader::load(const std::string& fullPath, Completion completion) {
    // Threads start with the first request and are not taken away if the setting later falls to
    // one.
    const size_t wanted = EngineConfig::isAddImageAsyncWith2Threads() ? 2 : 1;
    while (_threads.size() < wanted) _threads.emplace_back([this](std::stop_token stop) { work(stop); });

    _completions.emplace(++_nextId, std::move(completion));
    const std::lock_guard lock(_mutex);
    _requests.push_back({fullPath, _nextId});
    ++_undecoded;
    // Workers and waitUntilIdle sleep on the same condition, so waking just one sleeper could wake
    // the wrong one.
    _wake.notify_all();
}

void ImageLoader::waitUntilIdle() {
    std::unique_lock lock(_mutex);
    _wake.wait(lock, [this] { return _undecoded == 0; });
}

void ImageLoader::work(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
        std::unique_lock lock(_mutex);
        // False means that a stop was requested while the queue was empty.
        if (!_wake.wait(lock, stop, [this] { return !_requests.empty(); })) return;
        const Request request = std::move(_requests.front());
        _requests.pop_front();
        lock.unlock();

        // The capture runs check here on the worker, with the mutex free; only the finished result
        // is posted.
        Scheduler::getInstance()->post([this, id = request.id, checked = check(request.fullPath)]() mutable {
            // Taken out of the map before it runs, so a completion may itself call load.
            _completions.extract(id).mapped()(std::move(checked));
        });
        lock.lock();
        // Lowered only after the post, so once waitUntilIdle returns, the completions are already
        // with the scheduler.
        --_undecoded;
        _wake.notify_all();
    }
}

}  // namespace engine
