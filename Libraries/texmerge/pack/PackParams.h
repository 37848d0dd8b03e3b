#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace pkr {

/// A source atlas and the frames wanted from it; no names takes every frame.
struct ImagesInPlist {
    std::string plist;
    std::vector<std::string> frames;
};

/// A packing request, as the merge center fills it.
struct PackCfg {
    std::vector<ImagesInPlist> plists;
    /// Single image files, packed whole.
    std::vector<std::string> images;
    std::vector<std::string> other_paths;
    std::string mode = "auto";
    bool keep_full_size = false;
    bool allow_rotation = false;
    bool trim = false;
    int padding = 0;
    int width = 0;
    int height = 0;
    bool size_is_max = false;
    /// Output scale of the atlases; also applied to the scale ratio read from source property lists.
    float scale = 1;
    /// Only the layout: no pixels and no files.
    bool layout_only = false;
    /// Base file name of the atlases.
    std::string name;
    bool webp = false;
    /// Empty: the local storage folder. Used as it stands, so it should end in "/".
    std::string out_dir;
};

/// Statuses of a report. A failed job, sent alone, is one that could not write a file or had no picture that decodes.
enum PackStatus { kPackComposed = 0, kPackWritten = 1, kPackLaidOut = 4, kPackWriteFailed = 5 };

/// What a job reports, one entry per atlas in every list.
struct CallBackParam {
    int status = kPackComposed;
    /// After scaling (unscaled for a layout-only job).
    std::vector<engine::Size> sizes;
    std::vector<std::string> plist_files;
    std::vector<std::string> image_files;
    /// RGBA, premultiplied, of the matching size.
    std::vector<std::vector<uint8_t>> image_data;
    std::vector<engine::ValueMap> plist_data;
};

/// One input picture: a frame cut from a source atlas, or a whole image file.
struct Image_st {
    Image_st() = default;
    Image_st(std::string fullPath, const std::string& givenName);

    bool rotated = false;
    std::string path;
    std::string name;
    /// In the source texture, as the frame lies there (sizes swapped for a turned frame).
    engine::Rect rect;
    engine::Vec2 offset;
    engine::Size source_size;
    bool from_plist = false;
    /// 2 for RGBA8888, 3 for RGB888.
    int pixel_format = 2;
    engine::Size texture_size;
    float scale = 1;

    /// Appends the wanted frames of one source property list (a full path).
    static void CreateImages(const std::string& plist, const std::vector<std::string>& frames, float scale,
                             std::vector<Image_st>& out);
    /// Nothing for an entry that lacks one of its keys.
    static std::optional<Image_st> createImageSt(const engine::ValueMap& entry, const std::string& texture,
                                                 const std::string& frameName, int format, float scale);
    static Image_st CreateOneImage(const std::string& path, const std::string& name) { return {path, name}; }
};

/// One packing job, from its request to its report.
struct Params {
    std::string mode = "auto";
    bool keep_full_size = false;
    bool allow_rotation = false;
    /// Trim transparent borders of RGBA whole images.
    bool trim = false;
    /// Free pixels kept around every picture and towards the atlas edges.
    int padding = 2;
    int width = 0;
    int height = 0;
    /// The size is a limit, not the size of every atlas.
    bool size_is_max = false;
    float scale = 1;
    bool layout_only = false;
    bool webp = false;
    /// Cleared when the job fails: a file could not be written, or no picture could be read and nothing was made.
    bool saved_ok = true;
    std::vector<Image_st> images;
    /// The files whose pixels the pictures take, each once.
    std::vector<std::string> texture_paths;
    std::string out_dir;
    std::string out_name;
    std::function<void(CallBackParam*)> callback;
    CallBackParam result;
};

}  // namespace pkr
