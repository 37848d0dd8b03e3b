#include "bubble/app/HotAssetsModule.h"

#include "base/Strings.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "engine/core/ZipReader.h"
#include "engine/net/HttpClient.h"

using base::format;
using namespace engine;

namespace {

constexpr const char* kAddressKey = "--hm-cahced-server";
constexpr int kError = 2;

void log(const std::string& text, int level = 0) {
    CoreFunc::bubLog(text, "hm", level);
}

FileUtils& files() {
    return *FileUtils::getInstance();
}

}  // namespace

HotAssetsModule* HotAssetsModule::getInstance() {
    static auto* instance = new HotAssetsModule;
    return instance;
}

HotAssetsModule::HotAssetsModule()
    : _hotAssetDir(files().getWritablePath() + "hot_assets"),
      _downloadDir(files().getWritablePath() + "hot_assets_download"),
      _address(UserDefault::getInstance()->getStringForKey(kAddressKey)) {
    log(format("hotAssetsDir:%s", _hotAssetDir.c_str()));
    log(format("downloadDir:%s", _downloadDir.c_str()));
}

void HotAssetsModule::startup(const std::string& address) {
    if (!address.empty()) UserDefault::getInstance()->setStringForKey(kAddressKey, _address = address);
    if (_address.empty()) return log("启动失败，zip地址为空");
    if (_busy) return log("启动失败，正在下载zip");
    files().removeDirectory(_downloadDir);
    files().createDirectory(_downloadDir);
    files().createDirectory(_hotAssetDir);
    _downloadFile(_address);
}

void HotAssetsModule::_downloadFile(const std::string& address) {
    log(format("zip下载开始: %s", address.c_str()));
    _busy = true;
    HttpClient::getInstance()->send({.url = address}, std::bind_front(&HotAssetsModule::_onDownloaded, this));
}

void HotAssetsModule::_onDownloaded(const HttpResponse& response) {
    log("zip下载完成");
    _busy = false;
    if (!response.succeeded)
        return log(format("zip下载失败: eCode: %ld, e:%s", long{response.status}, response.error.c_str()), kError);

    log(format("zip下载成功, 总大小: %zu", response.body.size()));
    const std::string path = _getFilePathForDownload(response.request.url);
    // The package is saved whole or not at all (through a temporary file), so a write that fails, short or not, leaves
    // no package behind: it ends here as a file that cannot be written, with nothing to unpack or delete.
    if (response.body.empty() || !files().writeStringToFile(response.body, path)) {
        return log(format("文件无法写入: %s", path.c_str()), kError);
    }
    log(format("zip文件保存, 目录%s", path.c_str()));
    log(format("zip文件最终大小: %ld", files().getFileSize(path)));
    _onZipDownloadSuc(path);
}

void HotAssetsModule::_onZipDownloadSuc(const std::string& zipPath) const {
    log("部署开始");
    if (!files().isFileExist(zipPath)) log("zip文件未找到");

    // Only a file that lands in the folder counts. A folder entry (its name ends in "/", so its base name is empty)
    // would name the hot-asset folder itself as its file, which no write replaces, and an entry that cannot be read or
    // written leaves nothing: counted, a package that holds only such entries would report a deploy and ask for a
    // restart with no new asset in place.
    int written = 0;
    auto archive = ZipReader::fromFile(zipPath);
    for (const ZipReader::Entry& entry : archive.entries()) {
        const std::string name = getFileName(entry.name);
        if (name.empty() || name.starts_with('.')) continue;
        log(format("解压：%s", name.c_str()));
        const auto bytes = archive.read(entry);
        if (bytes && files().writeStringToFile(*bytes, _hotAssetDir + "/" + name)) ++written;
    }
    files().purgeCachedEntries();

    log("删除zip文件");
    files().removeFile(zipPath);
    written > 0 ? log("部署成功，重启app") : log("部署失败，zip文件非法（zip为空或非zip文件）", kError);
}
