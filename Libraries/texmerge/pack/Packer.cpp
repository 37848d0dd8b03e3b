/*
 * Spreads one job's pictures over atlases by trial: those that can fit at all go into one bin,
 * whose size grows from an estimate until everything is placed or the size rules stop it, and what
 * is left starts the next atlas. The constructor fixes the padded sizes once, and the indices
 * passed to and from the bin point into both that list and the sprites. Each picture carries its
 * padding at the right and bottom, while the atlas adds one strip at the left and top.
 */
#include "texmerge/pack/Packer.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/render/Image.h"

namespace pkr {
namespace {

struct ModeName {
    const char* name;
    int number;
};
/// The longest side of an atlas: its picture must decode again, as any other picture, and the sides stay far from the
/// largest int when doubled.
constexpr int kMaxAtlasSide = engine::Image::kMaxSide;

// The numbers from 1 on are used as binpack::Method values, so the two lists must stay in step; 0
// is settled in compute_results.
constexpr ModeName kModes[] = {{"auto", 0},      {"short-side", 1},  {"long-side", 2},
                               {"best-area", 3}, {"bottom-left", 4}, {"contact-point", 5}};

}  // namespace

Packer::Packer(Params params_, std::vector<Sprite> sprites_)
    : params(std::move(params_)), sprites(std::move(sprites_)) {
    sizes.reserve(sprites.size());
    for (const Sprite& s : sprites) {
        sizes.push_back({base::addSaturated(s.width, params.padding), base::addSaturated(s.height, params.padding)});
    }
}

int Packer::pack_mode(const std::string& mode) {
    for (const auto& m : kModes) {
        if (mode == m.name) return m.number;
    }
    return -1;
}

std::vector<std::unique_ptr<Result>> Packer::compute_results() const {
    int number = pack_mode(params.mode);
    // An unknown mode stays -1 and gets an empty list from compute_result.
    if (number == 0) number = binpack::BottomLeft;
    return compute_result(number);
}

bool Packer::has_fixed_size() const {
    return params.width > 0 && params.height > 0 && !params.size_is_max;
}

bool Packer::can_enlarge(int w, int h) const {
    if (has_fixed_size()) return false;
    return !(w >= _largestWidth() && h >= _largestHeight());
}

int Packer::_largestWidth() const {
    if (has_fixed_size()) return params.width;
    return _isBounded() ? std::min(params.width, kMaxAtlasSide) : kMaxAtlasSide;
}

int Packer::_largestHeight() const {
    if (has_fixed_size()) return params.height;
    return _isBounded() ? std::min(params.height, kMaxAtlasSide) : kMaxAtlasSide;
}

bool Packer::_fitsAnAtlas(size_t i) const {
    const binpack::RectSize& size = sizes[i];
    // A side of 0 with its padding is placed nowhere, in an atlas of any size.
    if (size.width < 1 || size.height < 1) return false;
    // The size already holds one padding and the strip at the left or top takes another: with
    // padding 2, a picture 100 wide counts as 102 and needs an atlas of at least 104.
    const int room = params.padding;
    const bool straight = size.width <= _largestWidth() - room && size.height <= _largestHeight() - room;
    const bool turned = size.height <= _largestWidth() - room && size.width <= _largestHeight() - room;
    return straight || (params.allow_rotation && turned);
}

void Packer::calculate_initial_size(const std::vector<int>& indices, int& w, int& h) const {
    if (has_fixed_size()) {
        w = params.width;
        h = params.height;
        return;
    }
    double area = 0;
    for (int i : indices) {
        const auto& size = sizes[static_cast<size_t>(i)];
        area += static_cast<double>(size.width) * size.height;
    }
    const double root = std::ceil(std::sqrt(area));
    // The first power of two that reaches the root of the summed area, so 90000 pixels with a root
    // of 300 start at 512 x 512. Gaps between pictures may still force it to grow.
    int side = 1;
    while (side < root && side < kMaxAtlasSide) side *= 2;
    w = std::min(_largestWidth(), side);
    h = std::min(_largestHeight(), side);
}

void Packer::_enlarge(int& w, int& h) const {
    const int widest = _largestWidth();
    const int highest = _largestHeight();
    // Sides double in turn, width first: 256 x 256, 512 x 256, 512 x 512. Under a limit, a side
    // that has reached it yields its turn: with 2048 x 512 the width goes on from 1024 while the
    // height rests. One side must grow at each call, or compute_result would repeat the same
    // attempt.
    const bool growHeight = _isBounded() ? (w > h ? h < highest : !(w < widest)) : (w > h || w >= widest);
    if (growHeight) {
        h = std::min(highest, h * 2);
    } else {
        w = std::min(widest, w * 2);
    }
}

std::vector<std::unique_ptr<Result>> Packer::compute_result(int method) const {
    std::vector<std::unique_ptr<Result>> results;
    // No picture can be placed by a rule we do not know; growing would never end.
    if (method < binpack::ShortSideFit || method > binpack::ContactPoint) return results;

    if (std::max(_largestWidth(), _largestHeight()) > kMaxAtlasSide) {
        base::logWarning("An atlas of {} x {} would be larger than any picture; nothing is packed", params.width,
                         params.height);
        return results;
    }
    // What no atlas of these rules can hold is left out at once, where growing for it never ended (a side of 0) or
    // doubled the atlas past the largest int.
    std::vector<int> remaining;
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (_fitsAnAtlas(i)) {
            remaining.push_back(static_cast<int>(i));
        } else {
            base::logWarning("The picture {} of {} x {} fits in no atlas and is left out", sprites[i].name,
                             sprites[i].width, sprites[i].height);
        }
    }
    int w = 0;
    int h = 0;
    calculate_initial_size(remaining, w, h);
    const int padding = params.padding;

    while (!remaining.empty()) {
        // Each attempt works on a copy, so a size that proves too small is dropped whole and the
        // next one starts from the full list.
        std::vector<int> left = remaining;
        std::vector<binpack::Rect> placed;
        std::vector<int> placedIndices;
        if (w - padding > 0 && h - padding > 0) {
            binpack::MaxRects bin(w - padding, h - padding, params.allow_rotation);
            bin.insert(method, sizes, left, placed, placedIndices);
        }
        if (!left.empty() && can_enlarge(w, h)) {
            _enlarge(w, h);
            continue;
        }
        // The atlas is as large as the rules allow and takes none of these: they fit nowhere.
        if (placed.empty()) break;

        auto result = std::make_unique<Result>();
        result->width = w;
        result->height = h;
        int minX = w, minY = h, maxX = 0, maxY = 0;
        for (size_t n = 0; n < placed.size(); ++n) {
            const binpack::Rect& r = placed[n];
            const auto k = static_cast<size_t>(placedIndices[n]);
            Sprite sprite = sprites[k];
            sprite.atlas_x = r.x + padding;
            sprite.atlas_y = r.y + padding;
            // Told from the width alone: 40 x 20 placed as 20 x 40 is turned, while a square
            // counts as straight.
            sprite.atlas_rotated = r.width != sizes[k].width;
            result->sprites.push_back(std::move(sprite));
            minX = std::min(minX, r.x);
            minY = std::min(minY, r.y);
            maxX = std::max(maxX, r.x + r.width);
            maxY = std::max(maxY, r.y + r.height);
        }
        // The extents include each picture's own padding, so only the left and top strip is added:
        // one 10 x 10 picture with padding 2 spans 12 and gives 14.
        if (!has_fixed_size() && !params.keep_full_size) {
            result->width = maxX - minX + padding;
            result->height = maxY - minY + padding;
            if (minX > 0 || minY > 0) {
                for (Sprite& s : result->sprites) {
                    s.atlas_x -= minX;
                    s.atlas_y -= minY;
                }
            }
        }
        results.push_back(std::move(result));
        remaining = std::move(left);
        // Estimated afresh, so the last atlas can be smaller than those before it.
        if (!remaining.empty()) calculate_initial_size(remaining, w, h);
    }
    return results;
}

}  // namespace pkr
