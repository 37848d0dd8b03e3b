/*
 * Gets the creatives of the listed ads onto the device and finds the files in them. An entry's
 * location starts as the archive's address and becomes a folder name once that folder exists;
 * `_settle`, `startDownloadTask` and `_onDownloaded` make this change, and `_setLocation` stores
 * it. `getAdResData` and `getIconScenePath` settle the entry first, then check the folder's files
 * and delete a creative that lacks a required one. The existence of the folder is the only sign
 * that an archive was unpacked, which is why incomplete folders must not remain.
 */
#include "engine/core/FileUtils.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennAd.h"
#include "tarvenn_sdk/TarVennClass/net/TarvennNet.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

using base::Json;
using engine::FileUtils;

namespace {

/// The part of a creative's file names that marks the icon scene and its pictures.
constexpr std::string_view kIconMark = "_adIcon";
/// Pictures with this in their name are not loaded ahead of the show.
constexpr std::string_view kUnlistedPicture = "vuzAdPng";

/// A folder name that would stand for the house-ad folder itself, or its parent.
bool isUsableFolder(const std::string& name) {
    // Checked before a name from an entry is joined to the house-ad folder. With an empty name
    // `removeFolder` would delete all creatives, and with ".." the folder above them.
    return !name.empty() && name != "." && name != "..";
}

// An entry's location text, read as either an archive's address or the name of an unpacked folder.
struct Location {
    bool isAddress;
    /// The archive's name; empty for a folder name.
    std::string fileName;
    std::string folder;
};

// An address ending in "promo7.zip" gives the file name "promo7.zip" and the folder "promo7"; the
// plain text "promo7" gives the same folder and no file name.
Location locationOf(const std::string& text) {
    if (!TarvennTool::isPath(text)) return {false, {}, text};
    const std::string fileName = TarvennTool::getFileNameForPath(text);
    return {true, fileName, TarvennTool::getFileNameNoSuffix(fileName)};
}

bool folderExists(const std::string& name) {
    return FileUtils::getInstance()->isDirectoryExist(TarvennAd::getHouseAdFolder() + name);
}

void removeFolder(const std::string& name) {
    FileUtils::getInstance()->removeDirectory(TarvennAd::getHouseAdFolder() + name + "/");
}

}  // namespace

std::optional<std::string> TarvennAd::_settle(int index) {
    const Location location = locationOf(_element(index, kLocation));
    if (!isUsableFolder(location.folder)) return std::nullopt;
    // A folder name is returned without a look at the disk. If the folder has gone, the callers
    // miss the required files and treat the creative as incomplete.
    if (!location.isAddress) return location.folder;
    if (!folderExists(location.folder)) return std::nullopt;
    _setLocation(index, location.folder);
    return location.folder;
}

void TarvennAd::_setLocation(int index, const std::string& folder) {
    // Changes a copy and puts it back, then stores the whole list at once so that the next launch
    // starts from the folder name. A product's second entry is not touched; it is settled in its
    // own turn.
    Json::Array entry = _entries[index].asArray();
    entry[kLocation] = folder;
    _entries[index] = Json(std::move(entry));
    _store();
}

void TarvennAd::startDownloadTask() {
    std::scoped_lock lock(mutex());
    const std::string root = getHouseAdFolder();
    for (int index = 0; index < getAdMaxNum(); ++index) {
        const std::string url = _element(index, kLocation);
        const Location location = locationOf(url);
        if (!location.isAddress || !isUsableFolder(location.folder)) continue;
        // The folder can be there already, for instance unpacked for another placement, since all
        // placements share the house-ad folder. Then only the location changes and nothing is
        // downloaded.
        if (folderExists(location.folder)) {
            _setLocation(index, location.folder);
            continue;
        }
        FileUtils::getInstance()->createDirectory(root);
        // The callback keeps the index, not the entry, so `_onDownloaded` has to read the entry
        // again when the archive arrives.
        TarvennNet::getInstance()->downloadFile(url, root + location.fileName,
                                                [self = std::weak_ptr(_self), index](std::string result) {
                                                    std::scoped_lock lock(mutex());
                                                    if (const auto alive = self.lock(); alive && *alive)
                                                        (*alive)->_onDownloaded(index, result);
                                                });
    }
}

void TarvennAd::_onDownloaded(int index, const std::string& result) {
    // The list may have been replaced during the download. An index past its new end is dropped,
    // and the location of the entry now at that index is judged afresh below.
    if (result != kDownloadSuccess || index >= getAdMaxNum()) return;
    const Location location = locationOf(_element(index, kLocation));
    if (!location.isAddress || !isUsableFolder(location.folder)) return;
    // Both entries of a product name the same archive, so the other one may have unpacked it
    // first.
    if (folderExists(location.folder)) {
        _setLocation(index, location.folder);
        return;
    }
    if (TarvennTool::loadZIP(getHouseAdFolder() + location.fileName, location.fileName, "")) {
        _setLocation(index, location.folder);
        vuzAnalytics::VuzGoogleAnalytics::getInstance()->onDownloadInternalAd(_placement, _element(index, kPackage));
    } else {
        // A half-unpacked folder would count as a finished creative from then on. The entry keeps
        // its address, so a later `startDownloadTask` can try again.
        removeFolder(location.folder);
    }
}

Json TarvennAd::getAdResData(int index) {
    std::scoped_lock lock(mutex());
    if (index < 0 || index >= getAdMaxNum()) return nullptr;
    const auto folder = _settle(index);
    if (!folder) return nullptr;
    const std::string path = getHouseAdFolder() + *folder;
    const std::vector<std::string> files = TarvennTool::getFilePathVector(path);
    const std::string interstitial = std::string(kInterstitialScene) + std::string(kSceneExtension);
    bool hasInterstitial = false;
    Json::Array sheets, jpgs, sounds, pngs;
    for (const std::string& file : files) {
        // Tested first, so the icon's own sheet and pictures stay out of the lists. Of
        // "promo7_adIcon.plist", "main.plist", "back.jpg", "vuzAdPng1.png" and "coin.png", the
        // result lists "main.plist", "back.jpg" and "coin.png".
        if (file.find(kIconMark) != std::string::npos) continue;
        const std::string suffix = TarvennTool::getSuffix(file);
        if (suffix == "plist") {
            sheets.push_back(file);
        } else if (suffix == "jpg") {
            jpgs.push_back(file);
        } else if (suffix == "mp3") {
            sounds.push_back(file);
        } else if (file == interstitial) {
            hasInterstitial = true;
        } else if (suffix == "png" && file.find(kUnlistedPicture) == std::string::npos) {
            pngs.push_back(file);
        }
    }
    if (!hasInterstitial) {
        // The entry keeps its folder name. The next list reply with this product finds no folder
        // and puts the address back, which leads to a new download.
        removeFolder(*folder);
        return nullptr;
    }
    return Json::Array{path, sheets, jpgs, sounds, pngs};
}

IconScenePathData TarvennAd::getIconScenePath(int index) {
    std::scoped_lock lock(mutex());
    if (index < 0 || index >= getAdMaxNum()) return {};
    const auto folder = _settle(index);
    if (!folder) return {};
    const std::string path = getHouseAdFolder() + *folder + "/";
    // For the folder "promo7" the icon files are "promo7/promo7_adIcon.scene" and
    // "promo7/promo7_adIcon.plist".
    const std::string icon = path + *folder + std::string(kIconMark);
    IconScenePathData data{icon + ".plist", icon + std::string(kSceneExtension), index};
    const std::string interstitial = path + std::string(kInterstitialScene) + std::string(kSceneExtension);
    auto* files = FileUtils::getInstance();
    // Stricter than `getAdResData`: the icon scene and its sheet must exist besides the
    // interstitial scene, and if any of the three is missing the whole folder is deleted.
    if (files->isFileExist(data.iconScenePath) && files->isFileExist(data.plistPath) &&
        files->isFileExist(interstitial))
        return data;
    removeFolder(*folder);
    return {};
}

void TarvennAd::updateIconScenePathArray() {
    std::scoped_lock lock(mutex());
    _iconScenes.clear();
    for (int index = 0; index < getAdMaxNum(); ++index) {
        IconScenePathData data = getIconScenePath(index);
        if (data.adIndex == -1) continue;
        // The two entries of a product lead to the same scene path, so only the first is kept: two
        // products in entries 0 to 3 give the indexes 0 and 2.
        const bool listed = std::ranges::any_of(
            _iconScenes, [&](const IconScenePathData& other) { return other.iconScenePath == data.iconScenePath; });
        if (!listed) _iconScenes.push_back(std::move(data));
    }
}

std::vector<IconScenePathData> TarvennAd::getIconScenePathArray() const {
    std::scoped_lock lock(mutex());
    return _iconScenes;
}
