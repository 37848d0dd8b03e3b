#pragma once

#include <string>

namespace engine {
struct HttpResponse;
}

/// Lets a tester drop new assets into the game from the debug console: it downloads a zip file and unpacks it, flat,
/// into a folder that the next launch searches. This is apart from the SDK's hot update.
class HotAssetsModule {
public:
    static HotAssetsModule* getInstance();

    const std::string& getHotAssetDir() const { return _hotAssetDir; }
    /// An empty address stands for the one that was last given.
    void startup(const std::string& address);
    bool isBusy() const { return _busy; }

    static std::string getFileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

private:
    HotAssetsModule();

    void _downloadFile(const std::string& address);
    void _onDownloaded(const engine::HttpResponse& response);
    void _onZipDownloadSuc(const std::string& zipPath) const;
    std::string _getFilePathForDownload(const std::string& address) const {
        return _downloadDir + "/" + getFileName(address);
    }

    const std::string _hotAssetDir;
    const std::string _downloadDir;
    std::string _address;
    bool _busy = false;
};
