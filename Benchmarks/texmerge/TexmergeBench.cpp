#include <random>
#include <vector>

#include "support/Figure.h"
#include "texmerge/pack/Packer.h"

namespace {

constexpr int kPictures = 500;
constexpr int kSmallest = 16;
constexpr int kLargest = 256;

/// The share of the atlases' pixels that pictures cover, for one packing of random pictures.
double shareUsed(const pkr::Params& params, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> side(kSmallest, kLargest);
    std::vector<pkr::Sprite> pictures(kPictures);
    double pictureArea = 0;
    for (auto& p : pictures) {
        p.width = side(random);
        p.height = side(random);
        pictureArea += double(p.width) * p.height;
    }
    double atlasArea = 0;
    for (const auto& atlas : pkr::Packer(params, pictures).compute_results()) {
        atlasArea += double(atlas->width) * atlas->height;
    }
    return atlasArea > 0 ? pictureArea / atlasArea : 0;
}

// The merge jobs' own settings: unbounded atlases, cut to what is used, with the ring's padding.
const bench::Figure packing("bake packing: 500 pictures of 16-256 px, share of the atlas used", bench::atLeast(0.85),
                            [] {
                                pkr::Params params;
                                params.padding = 2;
                                double worst = 1;
                                for (unsigned seed : {1u, 2u, 3u}) worst = std::min(worst, shareUsed(params, seed));
                                return worst;
                            });

}  // namespace
