#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// Warms the engine's caches with pictures, sheets, sounds and scenes, one file after another. Destroying it stops it.
class BsResourcesLoader {
public:
    /// Called with (0, total) first, and then once for each file, whether it loaded or not.
    using Progress = std::function<void(int loaded, int total)>;

    BsResourcesLoader(std::vector<std::string> files, Progress progress)
        : _files(std::move(files)), _progress(std::move(progress)) {}
    BsResourcesLoader(const BsResourcesLoader&) = delete;

    /// Only the first call counts.
    void startup();

private:
    void _loadNext();
    static void _load(const std::string& file, const std::function<void()>& done);
    static void _loadImageAsync(const std::string& file, const std::function<void()>& done);

    std::vector<std::string> _files;
    Progress _progress;
    int _finished = -1;
    /// `_loadNext` runs; a file that completes inside it sets `_loadAgain`, and the loop there takes the next one.
    bool _loading = false;
    bool _loadAgain = false;
    const std::shared_ptr<char> _alive = std::make_shared<char>();
};
