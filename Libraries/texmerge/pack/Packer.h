#pragma once

#include <memory>
#include <string>
#include <vector>

#include "texmerge/pack/MaxRects.h"
#include "texmerge/pack/PackParams.h"

namespace pkr {

/// One picture: where its pixels come from and, once packed, where it lies in its atlas.
struct Sprite {
    /// The frame name in the new atlas.
    std::string name;
    std::string path;
    /// Top left in the atlas, in pixels before output scaling.
    int atlas_x = 0;
    int atlas_y = 0;
    bool atlas_rotated = false;
    /// The picture's rectangle in its source, as laid out there (turned sizes for a frame stored turned).
    int src_x = 0;
    int src_y = 0;
    int width = 0;
    int height = 0;
    int tex_width = 0;
    int tex_height = 0;
    bool src_rotated = false;
    /// Bytes per source pixel, 3 or 4.
    int channels = 4;
    int offset_x = 0;
    int offset_y = 0;
    int source_width = 0;
    int source_height = 0;
    float scale = 1;
    bool from_plist = false;
};

/// One atlas and its pictures in placement order.
struct Result {
    int width = 0;
    int height = 0;
    std::vector<Sprite> sprites;
};

/// Places the pictures of a job into as few and as small atlases as its size rules allow.
class Packer {
public:
    Packer(Params params, std::vector<Sprite> sprites);

    /// -1 for an unknown mode.
    static int pack_mode(const std::string& mode);

    /// Pictures that fit in no atlas the rules allow are left out.
    std::vector<std::unique_ptr<Result>> compute_results() const;
    std::vector<std::unique_ptr<Result>> compute_result(int method) const;

    bool has_fixed_size() const;
    bool can_enlarge(int w, int h) const;
    void calculate_initial_size(const std::vector<int>& indices, int& w, int& h) const;

private:
    bool _isBounded() const { return params.size_is_max; }
    /// The sides that an atlas may grow to, or has when its size is fixed.
    int _largestWidth() const;
    int _largestHeight() const;
    /// Whether the picture at `i`, with its padding, fits in the largest atlas, turned where turning is allowed.
    bool _fitsAnAtlas(size_t i) const;
    void _enlarge(int& w, int& h) const;

    Params params;
    std::vector<Sprite> sprites;
    std::vector<binpack::RectSize> sizes;
};

}  // namespace pkr
