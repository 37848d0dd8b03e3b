#include <cstdio>
#include <filesystem>

#include "base/Files.h"
#include "engine/core/FileUtils.h"
#include "engine/core/ZipReader.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

using engine::FileUtils;

namespace {

constexpr const char* kSeparators = "/\\";

}  // namespace

bool TarvennTool::isPath(const std::string& text) {
    return text.find_first_of(kSeparators) != std::string::npos;
}

std::string TarvennTool::getFileNameForPath(const std::string& path) {
    return path.substr(path.find_last_of(kSeparators) + 1);
}

std::string TarvennTool::getFileNameNoSuffix(const std::string& path) {
    return path.substr(0, path.rfind('.'));
}

std::string TarvennTool::getSuffix(const std::string& path) {
    return path.substr(path.rfind('.') + 1);
}

std::vector<std::string> TarvennTool::getFilePathVector(const std::string& folder) {
    // The folder is read where it lies, and the process's working folder is left alone: moving it would move every
    // relative path of every thread, the engine's and the SDK's own, for the rest of the run. The names come sorted,
    // so that two listings of one folder agree whatever the file system's order.
    const auto* files = FileUtils::getInstance();
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(folder, error);
    // A folder that is there but cannot be opened (no right to read it, or no descriptor left) is told alike.
    bool opened = false;
    if (!error && files->isDirectoryExist(absolute)) {
        auto names = files->listFiles(absolute, &opened);
        if (opened) return names;
    }
    // The bare line on standard error, as the image packer's listing says it, where no log threshold can drop it.
    std::fprintf(stderr, "cannot open %s\n", folder.c_str());
    return {};
}

bool TarvennTool::loadZIP(const std::string& zipName, const std::string& password) {
    // A name that would lead out of the writable path (absolute, or with "..") is refused: the copy is written there.
    return base::isContainedPath(zipName) &&
           loadZIP(FileUtils::getInstance()->getWritablePath() + zipName, zipName, password);
}

bool TarvennTool::loadZIP(const std::string& localZip, const std::string& assetZip, const std::string& password) {
    auto* files = FileUtils::getInstance();
    if (!files->isFileExist(localZip)) {
        const auto bytes = files->getContents(assetZip);
        if (!bytes || !files->writeStringToFile(*bytes, localZip)) return false;
    }
    return unCompress(localZip.c_str(), password);
}

bool TarvennTool::unCompress(const char* zipPath, const std::string& password) {
    if (!zipPath) return false;
    auto* files = FileUtils::getInstance();
    const std::filesystem::path archive = files->fullPathForFilename(zipPath);
    // Anything else is missing or lies in the content pack, which cannot be written to.
    if (!archive.is_absolute()) return false;
    if (!engine::ZipReader::fromFile(archive, password).extractAll(archive.parent_path())) return false;
    files->removeFile(archive);
    return true;
}
