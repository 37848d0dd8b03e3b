/*
 * Keeps one area's merge record in memory and in the settings store, and answers the merge
 * center's calls while a packing task runs. The constructor reads the stored record; later changes
 * go to `dat` and reach the store at once or through one shared delayed save. During a task the
 * area first drops old frames, then takes in the new list names, and records the new version only
 * when the files are written. The release flags and `reqVersion` must therefore be set before the
 * task is handed over.
 */
#include "texmerge/ModArea.h"

#include "base/Files.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/VuzBatchProtocol.h"

namespace mtp {
namespace {

constexpr const char* kSaveKey = "TexBatchService_ModAreaData_savedata";
constexpr float kTextureReleaseDelay = 0.1f;

base::Json arrayOf(const std::set<std::string>& names) {
    return base::Json(base::Json::Array(names.begin(), names.end()));
}

void dropFramesOfFile(const std::string& plistName) {
    // Only frames that were loaded from that very file.
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plistName, true);
}

}  // namespace

// The keys must stay the same as those `load` reads, or stored areas lose the value. Character
// sets travel as UTF-8 text and are decoded again on loading.
base::Json ModAreaDat::toJson() const {
    base::Json::Object old;
    for (const auto& [name, info] : oldFntInfo) {
        old.emplace(name,
                    base::Json(base::Json::Object{{"newFntName", info.newFntName}, {"needPickFnt", info.needPickFnt}}));
    }
    base::Json::Object fresh;
    for (const auto& [name, info] : newFntInfo) {
        fresh.emplace(name, base::Json(base::Json::Object{{"isMerged", info.isMerged},
                                                          {"charSet", codePointSetToUtf8String(info.charSet)}}));
    }
    return base::Json(base::Json::Object{
        {"status", status},
        {"version", version},
        {"scale", static_cast<double>(scale)},
        {"plist", arrayOf(plist)},
        {"oldFntInfo", base::Json(std::move(old))},
        {"newFntInfo", base::Json(std::move(fresh))},
        {"rawPlistInfo", serializeMap2Json(rawPlistInfo)},
        {"sigleFrameNames", arrayOf(sigleFrameNames)},
    });
}

void ModAreaDat::load(const base::Json& json) {
    if (!json.isObject()) return;
    // Tells a usable number from a member that is present with another type. An absent "version"
    // keeps the current value, while one stored as a string sets it to 0.
    auto number = [&](const char* key) -> const base::Json* {
        return json.has(key) && json[key].isNumber() ? &json[key] : nullptr;
    };
    if (json.has("status")) status = number("status") ? jsonToInt(json["status"]) : 0;
    if (json.has("version")) version = number("version") ? jsonToInt(json["version"]) : 0;
    if (json.has("scale")) scale = number("scale") ? json["scale"].asFloat() : 1.0f;
    json2SetString(json["plist"], plist);
    // Entries are replaced name by name; fonts already in the map but not in the JSON stay.
    for (const auto& [name, info] : json["oldFntInfo"].asObject()) {
        oldFntInfo[name] = {info["newFntName"].asString(),
                            info["needPickFnt"].isBool() && info["needPickFnt"].asBool()};
    }
    for (const auto& [name, info] : json["newFntInfo"].asObject()) {
        // Starts from an empty entry, so the stored letters replace the old set and do not add to
        // it.
        NewFNTData data;
        data.isMerged = info["isMerged"].isBool() && info["isMerged"].asBool();
        stringInsertToUtf32CodePoint(info["charSet"].asString(), data.charSet);
        newFntInfo[name] = std::move(data);
    }
    readJson2Map(json["rawPlistInfo"], rawPlistInfo);
    json2SetString(json["sigleFrameNames"], sigleFrameNames);
}

ModArea::ModArea(const std::string& id, ModAreaDelegate* owner) : areaId(id), delegate(owner) {
    // The merged files are written there.
    auto* files = engine::FileUtils::getInstance();
    files->createDirectory(files->getInsyncPath() + "mergeTexture/");
    base::removeStraySaves(files->getInsyncPath() + "mergeTexture/");
    // The key has to be set before `readData`, which reads the record stored under it. Area "shop"
    // uses "mergetexture_shop".
    setMainDataKey(kKeyPrefix + areaId, false);
    setBackEvent("appEnterBackground");
    readData();
}

ModArea::~ModArea() {
    // The delayed save captures `this`, so it must not outlive the area. A save still waiting is
    // cancelled, not carried out.
    engine::Scheduler::getInstance()->unschedule(this, kSaveKey);
}

void ModArea::readData() {
    dat.load(getRefJsonForKey("dat"));
}

void ModArea::saveDataNoDelay() {
    setJsonForKey("dat", dat.toJson());
    flush();
}

void ModArea::saveData(float delay) {
    if (delay <= 0) {
        // Leaves a delayed save that is already waiting in place; it then writes the record once
        // more.
        saveDataNoDelay();
        return;
    }
    auto* scheduler = engine::Scheduler::getInstance();
    // The first request sets the time. Requests at 0 s and 0.05 s with a delay of 0.1 s give one
    // save at about 0.1 s, which writes `dat` as it is then, later changes included.
    if (scheduler->isScheduled(this, kSaveKey)) return;
    scheduler->scheduleOnce(
        this, kSaveKey, [this](float) { saveDataNoDelay(); }, delay);
}

void ModArea::toBackground() {
    // Does not wait for the delayed save, which may not get to run once the app is in the
    // background.
    saveDataNoDelay();
}

void ModArea::removePreloadSpriteFrame(const std::set<std::string>& /*preloadFrames*/) {
    if (releaseMergedFrames) {
        // `dat.plist` still names the lists of the previous merge here; `finishLoadMergePlist`
        // replaces them afterwards.
        for (const auto& name : dat.plist) dropFramesOfFile(name);
    }
    if (releaseRawFrames) {
        for (const auto& [name, frames] : dat.rawPlistInfo) dropFramesOfFile(name);
        // Single images belong to no property list, so their frames are removed by name.
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromVec(
            std::vector<std::string>(dat.sigleFrameNames.begin(), dat.sigleFrameNames.end()));
    }
}

void ModArea::finishLoadMergePlist(const std::set<std::string>& plistNames) {
    // Changes memory only; `dealTextureSaved` sets the names again and stores them.
    dat.plist = plistNames;
}

void ModArea::mustHoldDicForNextMergeClearCache(const std::vector<engine::ValueMap>& /*plistData*/) {}

void ModArea::notifySandoveRefreshSprite() {
    // Set before the event goes out, so a listener that asks for the area's state during it
    // already finds it merged.
    dat.status = kAreaMerged;
    // Listeners get a pointer to this local copy, which is valid only until the function returns;
    // one that needs the id later must copy the string.
    std::string id = areaId;
    engine::EventDispatcher::getInstance()->dispatch(engine::VuzBatchProtocol::kMergeFinishedEvent, &id);
    if (delegate) delegate->areaDealTextureFinish(areaId);
}

void ModArea::removeAppointedTextures(const std::set<std::string>& textures) {
    if (textures.empty()) return;
    // The callback holds its own copy of the names and not `this`, so it can still run after the
    // area is gone.
    schedule_once(kTextureReleaseDelay, [textures] {
        for (const auto& key : textures) engine::TextureCache::getInstance()->removeTextureIfUnused(key);
    });
    if (!releaseRawFrames) return;
    for (const auto& [name, frames] : dat.rawPlistInfo) {
        // The source atlases go at once, not after the delay. Keys without a texture, such as the
        // empty one, give an empty path and are skipped.
        const std::string path = getExistTextureFullPathOfPlistName(name);
        if (!path.empty()) engine::TextureCache::getInstance()->removeTextureForKey(path);
    }
}

void ModArea::dealTextureSaved(const std::set<std::string>& plistNames, const std::set<std::string>& /*preload*/) {
    dat.status = kAreaMerged;
    dat.plist = plistNames;
    // Takes the version that was requested, since later requests are compared with it: with 3
    // stored, a request for 3 is no reason to merge again, but one for 4 is.
    dat.version = reqVersion;
    // Stored before the delegate hears of it, so the record on disk already names the new files.
    saveDataNoDelay();
    if (delegate) delegate->areaTextureSaved(areaId, plistNames);
}

}  // namespace mtp
