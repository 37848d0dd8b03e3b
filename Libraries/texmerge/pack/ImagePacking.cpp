#include "texmerge/pack/ImagePacking.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Plist.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TaskPool.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "texmerge/pack/Packer.h"

namespace pkr {
namespace {

constexpr int kRgba8888 = 2;
constexpr int kRgb888 = 3;
/// Two pixels beyond the request's padding hold the ring around each picture.
constexpr int kRingPadding = 2;
constexpr float kCleanupDelay = 0.1f;
/// Atlases in WebP are encoded lossy at the highest quality.
constexpr float kWebpQuality = 100;

std::string bareName(const std::string& name) {
    const size_t cut = name.find_last_of("/\\");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

bool within(float v, float end) {
    return v >= 0 && v <= end;
}

/// Whether a source atlas's frame lies within its decoded texture. The property list says so, and may say anything:
/// a frame that leaves its texture would be cut from pixels that are not there, into an atlas sized by numbers beyond
/// an int.
bool frameWithinTexture(const Image_st& frame, const engine::Image& texture) {
    const engine::Rect& r = frame.rect;
    return within(r.origin.x, float(texture.getWidth())) && within(r.origin.y, float(texture.getHeight())) &&
           within(r.size.width, float(texture.getWidth()) - r.origin.x) &&
           within(r.size.height, float(texture.getHeight()) - r.origin.y);
}

/// Whether a frame's offset and untrimmed size are numbers that a picture can have.
bool framePlacementFits(const Image_st& frame) {
    const auto side = static_cast<float>(engine::Image::kMaxSide);
    return std::abs(frame.offset.x) <= side && std::abs(frame.offset.y) <= side &&
           within(frame.source_size.width, side) && within(frame.source_size.height, side);
}

bool isUsableFormat(const engine::Image& image) {
    return image.getPixelFormat() == engine::PixelFormat::RGBA8888 ||
           image.getPixelFormat() == engine::PixelFormat::RGB888;
}

// The completion of every packing job, on the main thread.
void packCallBackImp(Params& job) {
    if (job.saved_ok) {
        job.result.status = job.layout_only ? kPackLaidOut : kPackComposed;
        job.callback(&job.result);
        job.result.status = kPackWritten;
        job.callback(&job.result);
    } else {
        job.result.status = kPackWriteFailed;
        job.callback(&job.result);
    }
}

}  // namespace

Image_st::Image_st(std::string fullPath, const std::string& givenName)
    : path(std::move(fullPath)), name(bareName(givenName)) {}

std::string lastPathComponent(const std::string& path) {
    const size_t cut = path.rfind('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::optional<Image_st> Image_st::createImageSt(const engine::ValueMap& entry, const std::string& texture,
                                                const std::string& frameName, int format, float scale) {
    const bool v3 = format == 3;
    const char* rectKey = v3 ? "textureRect" : "frame";
    const char* offsetKey = v3 ? "spriteOffset" : "offset";
    const char* sizeKey = v3 ? "spriteSourceSize" : "sourceSize";
    const char* rotatedKey = v3 ? "textureRotated" : "rotated";
    // An entry without its rectangle would enter the atlas as an empty picture.
    for (const char* key : {rectKey, offsetKey, sizeKey, rotatedKey}) {
        if (!entry.contains(std::string_view(key))) return std::nullopt;
    }
    Image_st image;
    image.path = texture;
    image.name = frameName;
    image.rotated = engine::lookup(entry, rotatedKey).asBool();
    image.rect = engine::plist::parseRect(engine::lookup(entry, rectKey).asString());
    if (image.rotated) std::swap(image.rect.size.width, image.rect.size.height);
    image.offset = engine::plist::parsePoint(engine::lookup(entry, offsetKey).asString());
    image.source_size = engine::plist::parseSize(engine::lookup(entry, sizeKey).asString());
    image.from_plist = true;
    image.scale =
        entry.contains(std::string_view("scaleRatio")) ? engine::lookup(entry, "scaleRatio").asFloat() : scale;
    return image;
}

void Image_st::CreateImages(const std::string& plist, const std::vector<std::string>& frames, float scale,
                            std::vector<Image_st>& out) {
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(plist)) return;
    // The loader logs a damaged file by name.
    const engine::Value root = engine::plist::load(plist);
    if (root.getType() != engine::Value::Type::Map) return;
    const engine::Value& framesValue = root["frames"];
    if (framesValue.getType() != engine::Value::Type::Map) return;
    const engine::ValueMap& entries = framesValue.asMap();

    int pixelFormat = kRgba8888;
    engine::Size textureSize;
    float ratio = scale;
    int format = 3;
    std::string texturePath;
    const engine::Value& metadata = root["metadata"];
    if (metadata.getType() == engine::Value::Type::Map) {
        const auto& m = metadata.asMap();
        if (m.contains(std::string_view("format"))) format = base::toInt(engine::lookup(m, "format").asString());
        if (engine::lookup(m, "pixelFormat").asString() == "RGB888") pixelFormat = kRgb888;
        if (m.contains(std::string_view("size")))
            textureSize = engine::plist::parseSize(engine::lookup(m, "size").asString());
        if (m.contains(std::string_view("scaleRatio"))) ratio = engine::lookup(m, "scaleRatio").asFloat() * scale;
        if (m.contains(std::string_view("realTextureFileName")))
            texturePath = files->fullPathForFilename(engine::lookup(m, "realTextureFileName").asString());
    }

    std::vector<std::string> names = frames;
    if (names.empty()) {
        for (const auto& [name, entry] : entries) names.push_back(name);
    }
    for (const std::string& name : names) {
        auto it = entries.find(name);
        if (it == entries.end() || it->second.getType() != engine::Value::Type::Map) continue;
        auto image = createImageSt(it->second.asMap(), texturePath, name, format, ratio);
        if (!image) continue;
        image->pixel_format = pixelFormat;
        image->texture_size = textureSize;
        out.push_back(std::move(*image));
    }
}

bool packImages(const PackCfg& cfg, std::function<void(CallBackParam*)> callback) {
    auto* files = engine::FileUtils::getInstance();
    std::vector<Image_st> list;
    for (const ImagesInPlist& source : cfg.plists) {
        Image_st::CreateImages(files->fullPathForFilename(source.plist), source.frames, cfg.scale, list);
    }
    for (const std::string& name : cfg.images) {
        const std::string fullPath = files->fullPathForFilename(name);
        if (!fullPath.empty()) list.push_back(Image_st::CreateOneImage(fullPath, name));
    }
    if (list.empty()) return false;

    auto job = std::make_shared<Params>();
    job->images = std::move(list);
    for (const Image_st& image : job->images) {
        if (std::find(job->texture_paths.begin(), job->texture_paths.end(), image.path) == job->texture_paths.end())
            job->texture_paths.push_back(image.path);
    }
    job->out_dir = cfg.out_dir.empty() ? files->getInsyncPath() : cfg.out_dir;
    job->out_name = cfg.name;
    job->callback = std::move(callback);
    job->mode = cfg.mode;
    job->keep_full_size = cfg.keep_full_size;
    job->allow_rotation = cfg.allow_rotation;
    job->trim = cfg.trim;
    job->width = cfg.width;
    job->height = cfg.height;
    job->size_is_max = cfg.size_is_max;
    job->scale = cfg.scale;
    job->layout_only = cfg.layout_only;
    job->webp = cfg.webp;
    job->padding = cfg.padding + kRingPadding;
    job->saved_ok = true;
    // The job is handed to the worker and back, never shared: the main thread next touches it in the report. It runs
    // on the queue that exit does not wait for: an unfinished merge is simply made again, as its area was not saved.
    engine::TaskPool::getInstance()->enqueue(
        engine::TaskPool::Queue::Network,
        [job] {
            pack_imp(*job);
            saveParamsFiles(*job);
        },
        [job] { packCallBackImp(*job); });
    return true;
}

void deal_trim_metrics(const engine::Image& image, Sprite& s) {
    const int W = image.getWidth();
    const int H = image.getHeight();
    auto counts = [&](int x, int y) { return image.getPixel(x, y)[3] != 0; };
    int top = -1, bottom = -1;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (!counts(x, y)) continue;
            if (top < 0) top = y;
            bottom = y;
            break;
        }
    }
    if (top < 0) {
        s.src_x = s.src_y = 0;
        s.width = s.height = 1;
        s.offset_x = s.offset_y = 0;
        return;
    }
    int left = W, right = -1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < W; ++x) {
            if (!counts(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (right - left + 1 < W) {
        left = std::max(left - 1, 0);
        if (right + 1 < W) ++right;
    }
    if (bottom - top + 1 < H) {
        top = std::max(top - 1, 0);
        if (bottom <= H - 2) ++bottom;
    }
    // Keeps the parity of the full size, so that the picture's centre stays on the same pixel grid.
    const int w = right - left + 1;
    if (w < W && w % 2 != W % 2) {
        if (left > 0) {
            --left;
        } else {
            ++right;
        }
    }
    const int h = bottom - top + 1;
    if (h < H && h % 2 != H % 2) {
        if (top > 0) {
            --top;
        } else {
            ++bottom;
        }
    }
    s.src_x = left;
    s.src_y = top;
    s.width = right - left + 1;
    s.height = bottom - top + 1;
    s.offset_x = left + s.width / 2 - W / 2;
    s.offset_y = (H - 1 - bottom) + s.height / 2 - H / 2;
}

bool deal_single_img_metrics(const engine::Image& image, Sprite& s, bool trim) {
    if (!isUsableFormat(image)) return false;
    s.src_rotated = false;
    s.channels = image.getBytesPerPixel();
    s.src_x = s.src_y = 0;
    s.offset_x = s.offset_y = 0;
    s.width = s.tex_width = s.source_width = image.getWidth();
    s.height = s.tex_height = s.source_height = image.getHeight();
    if (trim && image.getPixelFormat() == engine::PixelFormat::RGBA8888) deal_trim_metrics(image, s);
    return true;
}

void pack_imp(Params& job) {
    // Each source once. A picture whose source does not decode, or is neither RGB nor RGBA, is left out and the rest
    // are packed, as a frame that its source atlas lacks is: stopping the whole job for it would throw away the
    // pictures that did decode, for a file that packing again cannot mend, while a scene's sprite whose picture is in
    // no merged atlas simply keeps its source.
    DecodedSources sources;
    for (const std::string& path : job.texture_paths) {
        if (path.empty()) continue;
        auto image = getspritedata(path);
        if (image && isUsableFormat(*image)) sources.emplace(path, std::move(*image));
    }
    std::vector<Sprite> sprites;
    for (const Image_st& image : job.images) {
        auto source = sources.find(image.path);
        if (source == sources.end()) continue;
        Sprite s;
        s.name = bareName(image.name);
        s.path = image.path;
        s.scale = image.scale;
        s.from_plist = image.from_plist;
        if (image.from_plist) {
            if (!frameWithinTexture(image, source->second)) {
                base::logWarning("The frame {} of {} leaves its texture of {} x {} and is left out", image.name,
                                 image.path, source->second.getWidth(), source->second.getHeight());
                continue;
            }
            if (!framePlacementFits(image)) {
                base::logWarning(
                    "The frame {} of {} has an offset of {} x {} or an untrimmed size of {} x {} that no "
                    "picture can have, and is left out",
                    image.name, image.path, image.offset.x, image.offset.y, image.source_size.width,
                    image.source_size.height);
                continue;
            }
            s.src_rotated = image.rotated;
            s.channels = image.pixel_format == kRgba8888 ? 4 : 3;
            s.src_x = static_cast<int>(image.rect.origin.x);
            s.src_y = static_cast<int>(image.rect.origin.y);
            s.width = static_cast<int>(image.rect.size.width);
            s.height = static_cast<int>(image.rect.size.height);
            // As the property list says, which the frame's own check does not need.
            s.tex_width = base::truncate(image.texture_size.width);
            s.tex_height = base::truncate(image.texture_size.height);
            s.offset_x = static_cast<int>(image.offset.x);
            s.offset_y = static_cast<int>(image.offset.y);
            s.source_width = static_cast<int>(image.source_size.width);
            s.source_height = static_cast<int>(image.source_size.height);
        } else if (!deal_single_img_metrics(source->second, s, job.trim)) {
            continue;
        }
        sprites.push_back(std::move(s));
    }
    // With nothing left there is nothing to make, and that is reported as a failed job: an empty success would have
    // the area saved as merged into no atlas, and never packed again. So it stays as it was, as when no picture at
    // all is found.
    if (sprites.empty()) {
        job.saved_ok = false;
        return;
    }

    Params settings;
    settings.mode = job.mode;
    settings.padding = job.padding;
    settings.width = job.width;
    settings.height = job.height;
    settings.size_is_max = job.size_is_max;
    settings.allow_rotation = job.allow_rotation;
    settings.keep_full_size = job.keep_full_size;
    const auto atlases = Packer(std::move(settings), std::move(sprites)).compute_results();
    // Nothing fitted in an atlas: a failed job, as one with no picture is.
    if (atlases.empty()) {
        job.saved_ok = false;
        return;
    }

    CallBackParam& out = job.result;
    out.plist_data.assign(atlases.size(), {});
    out.image_data.assign(atlases.size(), {});
    for (size_t i = 0; i < atlases.size(); ++i) {
        Result& atlas = *atlases[i];
        if (!job.layout_only) {
            std::string base = job.out_dir + job.out_name;
            if (atlases.size() > 1) base += "-" + std::to_string(i);
            const std::string imageFile = base + (job.webp ? ".webp" : ".png");
            const std::string plistFile = base + ".plist";
            out.plist_data[i] = create_plist_data(atlas, lastPathComponent(imageFile), job.scale);
            out.image_data[i] = create_png_data(sources, atlas, job.scale).rgba;
            out.plist_files.push_back(plistFile);
            out.image_files.push_back(imageFile);
            atlas.width = base::truncate(static_cast<float>(atlas.width) * job.scale);
            atlas.height = base::truncate(static_cast<float>(atlas.height) * job.scale);
        }
        out.sizes.emplace_back(static_cast<float>(atlas.width), static_cast<float>(atlas.height));
    }
}

void unpremultiplyAlpha(uint8_t* rgba, int width, int height) {
    // A premultiplied colour is never above its alpha, so the quotient fits a byte; one that is above it saturates
    // at full strength rather than wrap round to a dark value.
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = rgba + i * 4;
        const unsigned a = p[3];
        if (a == 0) continue;
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min(255u, p[c] * 256u / (a + 1)));
    }
}

bool save2WebpFile(const std::vector<uint8_t>& rgba, engine::Size size, const std::string& path) {
    const int width = base::truncate(size.width);
    const int height = base::truncate(size.height);
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    // The colours are divided by alpha already, so the image is marked straight for the encoder.
    return engine::Image(width, height, engine::PixelFormat::RGBA8888, rgba, false).saveToFile(path, kWebpQuality);
}

void saveParamsFiles(Params& job) {
    CallBackParam& out = job.result;
    auto* files = engine::FileUtils::getInstance();
    for (size_t i = 0; i < out.plist_files.size(); ++i) {
        if (!files->writeStringToFile(engine::plist::write(engine::Value(out.plist_data[i])), out.plist_files[i]))
            job.saved_ok = false;
    }
    for (size_t i = 0; i < out.image_files.size(); ++i) {
        std::vector<uint8_t> copy = out.image_data[i];
        // A scale read back with the area may make a size that no int holds: it fails below as any wrong size does.
        const int w = base::truncate(out.sizes[i].width);
        const int h = base::truncate(out.sizes[i].height);
        // A picture that is not written fails the job in either format, as a property list does: reported as written,
        // the area would be kept as merged onto an atlas whose picture is missing, and never packed again.
        if (w <= 0 || h <= 0 || copy.size() != static_cast<size_t>(w) * h * 4) {
            job.saved_ok = false;
            continue;
        }
        unpremultiplyAlpha(copy.data(), w, h);
        bool written = false;
        if (job.webp) {
            written = save2WebpFile(copy, out.sizes[i], out.image_files[i]);
        } else {
            // The colours are divided by alpha already, so the image is marked straight for the saver.
            written = engine::Image(w, h, engine::PixelFormat::RGBA8888, std::move(copy), false)
                          .saveToFile(out.image_files[i]);
        }
        if (!written) job.saved_ok = false;
    }
}

void cacheParamsImages(const CallBackParam& param) {
    for (size_t i = 0; i < param.image_data.size() && i < param.image_files.size(); ++i) {
        const int w = base::truncate(param.sizes[i].width);
        const int h = base::truncate(param.sizes[i].height);
        if (w <= 0 || h <= 0 || param.image_data[i].size() != static_cast<size_t>(w) * h * 4) return;
        engine::Image image(w, h, engine::PixelFormat::RGBA8888, param.image_data[i], true);
        image.setFilePath(param.image_files[i]);
        auto* textures = engine::TextureCache::getInstance();
        textures->removeTextureForKey(param.image_files[i]);
        engine::Texture* texture = textures->addImage(std::move(image), param.image_files[i]);
        if (!texture) return;
        engine::ValueMap plist = param.plist_data[i];
        const std::string plistName = lastPathComponent(param.plist_files[i]);
        auto meta = plist.find("metadata");
        if (meta != plist.end()) meta->second.editMap()["plist"] = plistName;
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithDictionary(plist, texture, plistName);
    }
}

std::vector<std::string> getFilePathVector(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(dir, error);
    if (error) {
        std::fprintf(stderr, "cannot open %s\n", dir.c_str());
        return names;
    }
    for (const auto& entry : it) {
        if (entry.is_regular_file(error)) names.push_back(entry.path().filename().string());
    }
    return names;
}

std::vector<std::string> getImagesFromDir(const std::string& dir) {
    std::vector<std::string> paths;
    for (const std::string& name : getFilePathVector(dir)) {
        const size_t dot = name.rfind('.');
        const std::string extension = dot == std::string::npos ? name : name.substr(dot + 1);
        if (extension == "png" || extension == "jpg" || extension == "webp") paths.push_back(dir + "/" + name);
    }
    return paths;
}

void clearSpriteFramesFromDics(const std::vector<const engine::ValueMap*>& list) {
    for (const engine::ValueMap* dictionary : list) {
        if (dictionary) engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromDictionary(*dictionary);
    }
}

void scheduleOnce(std::function<void()> fn, float delay, const std::string& key) {
    auto* scheduler = engine::Scheduler::getInstance();
    scheduler->scheduleOnce(
        scheduler, key, [fn = std::move(fn)](float) { fn(); }, delay);
}

void removeUnusedTexturesDely() {
    scheduleOnce([] { engine::TextureCache::getInstance()->removeUnusedTextures(); }, kCleanupDelay,
                 "removeUnusedTexturesDely");
}

void removeUnusedTexturesDely(const std::vector<std::string>& keys) {
    scheduleOnce(
        [keys] {
            for (const auto& key : keys) engine::TextureCache::getInstance()->removeTextureIfUnused(key);
        },
        kCleanupDelay, "removeUnusedTexturesDely");
}

void timeUsedLog(const std::string& /*text*/) {
    (void)base::MonotonicClock::nowMs();
}

void timeUsedLogM(const std::string& name, const std::string& tag) {
    static std::map<std::string, int64_t> marks;
    if (tag.empty()) marks[name] = base::MonotonicClock::nowMs();
}

void printTextureCachesInfo() {
    (void)engine::TextureCache::getInstance();
}

void outputSprite(const std::vector<Sprite>& /*sprites*/, const std::string& /*path*/) {}

void saveFileCallBackImp(Params& job) {
    job.result.status = kPackWritten;
    if (job.callback) job.callback(&job.result);
}

}  // namespace pkr
