#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "texmerge/pack/AtlasImage.h"
#include "texmerge/pack/PackParams.h"

/// The packing pipeline: collects a request's pictures on the main thread, packs, composes and writes the atlases on
/// a worker, and reports on the main thread, once to cache the atlases and once to say the files are written.
namespace pkr {

/// Returns at once. Nothing is queued, no report comes and false is returned when no picture is found.
bool packImages(const PackCfg& cfg, std::function<void(CallBackParam*)> callback);

/// Puts each atlas of a report into the texture and sprite-frame caches.
void cacheParamsImages(const CallBackParam& param);

std::string lastPathComponent(const std::string& path);

// The worker's steps, for the job alone.
void pack_imp(Params& job);
void saveParamsFiles(Params& job);
/// False when the file cannot be decoded or is of another pixel format.
bool deal_single_img_metrics(const engine::Image& image, Sprite& sprite, bool trim);
void deal_trim_metrics(const engine::Image& image, Sprite& sprite);
bool save2WebpFile(const std::vector<uint8_t>& rgba, engine::Size size, const std::string& path);

/// In place: c becomes c * 256 / (a + 1), at most 255, where alpha is not 0.
void unpremultiplyAlpha(uint8_t* rgba, int width, int height);

/// Names of the regular files directly in a folder.
std::vector<std::string> getFilePathVector(const std::string& dir);
/// Its png, jpg and webp files, as dir + "/" + name.
std::vector<std::string> getImagesFromDir(const std::string& dir);
/// Removes the frames that each dictionary lists from the sprite-frame cache.
void clearSpriteFramesFromDics(const std::vector<const engine::ValueMap*>& list);
/// One call of fn after `delay` seconds on the engine scheduler, under `key`.
void scheduleOnce(std::function<void()> fn, float delay, const std::string& key);
void removeUnusedTexturesDely();
void removeUnusedTexturesDely(const std::vector<std::string>& keys);

// Timing and dump points of the pipeline, kept so that callers may mark steps; they print and write nothing.
/// Reads the clock.
void timeUsedLog(const std::string& text);
/// With an empty tag, remembers the time under `name`.
void timeUsedLogM(const std::string& name, const std::string& tag);
void printTextureCachesInfo();
void outputSprite(const std::vector<Sprite>& sprites, const std::string& path);
/// A completion that reports the files written at once; the pipeline reports through its own.
void saveFileCallBackImp(Params& job);

}  // namespace pkr
