#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/render/Image.h"

namespace engine {

/// Checks picture files ahead of their first draw, on one or two threads that share a queue.
class ImageLoader {
public:
    /// A file that decodes well, with what decoding it gives. Its bytes are kept instead of its pixels, which take ten
    /// or more times the memory; they are decoded again when the picture is first drawn.
    struct Checked {
        std::string fullPath;
        std::string bytes;
        Image::Shape shape;
        bool opaque = false;
    };
    /// Nothing for a file that is missing or does not decode.
    using Completion = std::function<void(std::optional<Checked>)>;

    /// Main thread only. `completion` is run, and destroyed, there too.
    void load(const std::string& fullPath, Completion completion);
    /// Blocks until every picture is checked. Completions still need a scheduler step.
    void waitUntilIdle();

private:
    struct Request {
        std::string fullPath;
        uint64_t id;
    };

    void work(const std::stop_token& stop);

    /// Completions hold engine objects, whose counts are not atomic, so they never visit the threads.
    std::unordered_map<uint64_t, Completion> _completions;
    uint64_t _nextId = 0;
    std::mutex _mutex;
    std::condition_variable_any _wake;
    std::deque<Request> _requests;
    size_t _undecoded = 0;
    std::vector<std::jthread> _threads;
};

}  // namespace engine
