/*
 * Checks how the packer lays out pictures in atlases of fixed, bounded and free size. Each test
 * fills a Params, hands it to a Packer with a list of pictures and looks at the results, where a
 * picture carries its position and whether it was turned. Padding is kept free at the edges as
 * well as between neighbours. Pictures that cannot be placed are missing from the results, so
 * names and counts matter as much as positions.
 */
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "texmerge/pack/Packer.h"

namespace {

pkr::Sprite picture(int w, int h, std::string name = "p") {
    pkr::Sprite s;
    s.name = std::move(name);
    s.width = w;
    s.height = h;
    return s;
}

struct Placed {
    int x, y, w, h;
};

// A turned picture covers its height across and its width down: one of 60 by 10 takes an area 10
// wide and 60 high.
Placed areaOf(const pkr::Sprite& s) {
    return s.atlas_rotated ? Placed{s.atlas_x, s.atlas_y, s.height, s.width}
                           : Placed{s.atlas_x, s.atlas_y, s.width, s.height};
}

/// Every picture inside its atlas with `padding` free pixels towards the edges and its neighbours.
void expectSound(const pkr::Result& atlas, int padding) {
    // A failed ASSERT leaves only this function, and the calling test goes on. Starting j after i
    // checks each pair once.
    for (size_t i = 0; i < atlas.sprites.size(); ++i) {
        const Placed a = areaOf(atlas.sprites[i]);
        ASSERT_GE(a.x, padding);
        ASSERT_GE(a.y, padding);
        ASSERT_LE(a.x + a.w + padding, atlas.width);
        ASSERT_LE(a.y + a.h + padding, atlas.height);
        for (size_t j = i + 1; j < atlas.sprites.size(); ++j) {
            const Placed b = areaOf(atlas.sprites[j]);
            // A gap along one axis is enough. With padding 4, a picture at x 4 that is 40 wide
            // keeps its right neighbour from starting before 48.
            const bool apart = a.x + a.w + padding <= b.x || b.x + b.w + padding <= a.x || a.y + a.h + padding <= b.y ||
                               b.y + b.h + padding <= a.y;
            ASSERT_TRUE(apart) << i << " and " << j;
        }
    }
}

TEST(Packer, GrowsAndCutsTheAtlasToWhatIsUsed) {
    for (bool bounded : {false, true}) {
        SCOPED_TRACE(bounded);
        pkr::Params params;
        params.padding = 4;
        if (bounded) {
            params.size_is_max = true;
            params.width = params.height = 2048;
        }
        // The size is the picture plus padding on both sides: 300 + 2 * 4 = 308 and 200 + 2 * 4 =
        // 208. A maximum of 2048 must not change that.
        const auto results = pkr::Packer(params, {picture(300, 200)}).compute_results();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0]->width, 308);
        EXPECT_EQ(results[0]->height, 208);
        EXPECT_EQ(results[0]->sprites[0].atlas_x, 4);
        EXPECT_EQ(results[0]->sprites[0].atlas_y, 4);
    }
}

TEST(Packer, FixedSizeStartsFurtherAtlases) {
    pkr::Params params;
    params.padding = 4;
    params.width = params.height = 64;
    const auto results = pkr::Packer(params, {picture(40, 40, "a"), picture(40, 40, "b")}).compute_results();
    // Side by side the two would need 4 + 40 + 4 + 40 + 4 = 92 pixels, more than 64, so each gets
    // its own atlas. A fixed size is not cut down.
    ASSERT_EQ(results.size(), 2u);
    for (const auto& r : results) {
        EXPECT_EQ(r->width, 64);
        EXPECT_EQ(r->height, 64);
        ASSERT_EQ(r->sprites.size(), 1u);
        EXPECT_EQ(r->sprites[0].atlas_x, 4);
        EXPECT_EQ(r->sprites[0].atlas_y, 4);
    }
    // Of equal candidates the earlier one goes first.
    EXPECT_EQ(results[0]->sprites[0].name, "a");
}

TEST(Packer, TurnsOnlyWhatFitsOnlyTurned) {
    pkr::Params params;
    params.padding = 0;
    params.width = 16;
    params.height = 80;
    params.allow_rotation = true;
    // The long picture cannot enter an atlas 16 wide, but turned it takes 10 by 60, which leaves
    // room for the square within the height of 80. The square fits as it is and stays unturned
    // although turning is allowed.
    const auto results = pkr::Packer(params, {picture(60, 10, "long"), picture(10, 10, "square")}).compute_results();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(results[0]->sprites.size(), 2u);
    for (const auto& s : results[0]->sprites) EXPECT_EQ(s.atlas_rotated, s.name == "long") << s.name;
}

TEST(Packer, KeepFullSizeLeavesThePowerOfTwo) {
    pkr::Params params;
    params.padding = 4;
    params.keep_full_size = true;
    const auto results = pkr::Packer(params, {picture(300, 200)}).compute_results();
    ASSERT_EQ(results.size(), 1u);
    // The needed 308 by 208 is rounded up on each side separately.
    EXPECT_EQ(results[0]->width, 512);
    EXPECT_EQ(results[0]->height, 256);
}

TEST(Packer, AutoIsBottomLeft) {
    std::mt19937 random(7);
    std::vector<pkr::Sprite> pictures;
    for (int i = 0; i < 40; ++i) pictures.push_back(picture(8 + int(random() % 60), 8 + int(random() % 60)));
    // The mode is left at its default, which has to place every picture exactly where bottom-left
    // puts it.
    pkr::Params automatic;
    pkr::Params bottomLeft;
    bottomLeft.mode = "bottom-left";
    const auto a = pkr::Packer(automatic, pictures).compute_results();
    const auto b = pkr::Packer(bottomLeft, pictures).compute_results();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i]->sprites.size(), b[i]->sprites.size());
        for (size_t k = 0; k < a[i]->sprites.size(); ++k) {
            EXPECT_EQ(a[i]->sprites[k].atlas_x, b[i]->sprites[k].atlas_x);
            EXPECT_EQ(a[i]->sprites[k].atlas_y, b[i]->sprites[k].atlas_y);
        }
    }
}

// What no atlas of the rules can hold is left out, and packing ends.
TEST(Packer, LeavesOutWhatFitsNowhere) {
    pkr::Params bounded;
    bounded.size_is_max = true;
    bounded.width = bounded.height = 128;
    // 300 exceeds the largest side of 128, and one such picture must not keep the small one out.
    auto results = pkr::Packer(bounded, {picture(20, 20, "small"), picture(300, 20, "wide")}).compute_results();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(results[0]->sprites.size(), 1u);
    EXPECT_EQ(results[0]->sprites[0].name, "small");

    pkr::Params unknown;
    unknown.mode = "sideways";
    EXPECT_TRUE(pkr::Packer(unknown, {picture(20, 20)}).compute_results().empty());

    // 40 does not fit into 32, and no empty atlas is returned for it.
    pkr::Params fixed;
    fixed.width = fixed.height = 32;
    EXPECT_TRUE(pkr::Packer(fixed, {picture(40, 8)}).compute_results().empty());
}

// A picture that no atlas can hold is left out at once: growing for it never ended or passed the largest int.
TEST(Packer, RefusesWhatNoPictureCanHold) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    const auto fixed = [](int side) {
        pkr::Params params;
        params.width = params.height = side;
        return params;
    };
    const auto padded = [](int padding) {
        pkr::Params params;
        params.padding = padding;
        return params;
    };
    // Each case is packed together with a small picture. A count of 1 means that only the small
    // one was placed, 0 that the atlas itself was refused. Adding padding to the largest int would
    // overflow, and 1 << 30 plus padding would need a power of two of 1 << 31, which int cannot
    // hold.
    const struct {
        const char* what;
        pkr::Params params;
        pkr::Sprite picture;
        size_t atlases;
    } cases[] = {
        {"a height of 0", padded(0), picture(20, 0), 1},
        {"wider than any atlas", padded(2), picture(1 << 30, 8), 1},
        {"the largest width", padded(4), picture(kLargest, 8), 1},
        {"an atlas larger than any picture", fixed(100000), picture(8, 8), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto results = pkr::Packer(c.params, {c.picture, picture(8, 8, "small")}).compute_results();
        EXPECT_EQ(results.size(), c.atlases);
        for (const auto& atlas : results) {
            EXPECT_GE(atlas->width, 1);
            EXPECT_LE(atlas->width, engine::Image::kMaxSide);
            EXPECT_LE(atlas->height, engine::Image::kMaxSide);
            for (const auto& s : atlas->sprites) EXPECT_EQ(s.name, "small");
        }
    }
    // The largest atlas is still made.
    const auto results = pkr::Packer(padded(0), {picture(8192, 8192)}).compute_results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->width, 8192);
}

TEST(Packer, RandomPicturesNeverOverlap) {
    const char* modes[] = {"short-side", "long-side", "best-area", "bottom-left", "contact-point"};
    std::mt19937 random(2024);
    // The mode repeats every five rounds and the size rule every three, so 30 rounds meet each of
    // the 15 pairs twice. The size is free, at most 256 or fixed at 256.
    for (int round = 0; round < 30; ++round) {
        pkr::Params params;
        params.mode = modes[round % 5];
        params.padding = int(random() % 4);
        params.allow_rotation = random() % 2;
        if (round % 3 == 1) {
            params.size_is_max = true;
            params.width = params.height = 256;
        } else if (round % 3 == 2) {
            params.width = params.height = 256;
        }
        std::vector<pkr::Sprite> pictures;
        const int count = 1 + int(random() % 60);
        for (int i = 0; i < count; ++i) pictures.push_back(picture(1 + int(random() % 120), 1 + int(random() % 120)));
        SCOPED_TRACE(testing::Message() << params.mode << " round " << round);
        size_t placed = 0;
        for (const auto& atlas : pkr::Packer(params, pictures).compute_results()) {
            expectSound(*atlas, params.padding);
            placed += atlas->sprites.size();
        }
        // Nothing may be left out: the largest side of 120 with padding 3 at both ends takes 126,
        // which fits into 256.
        EXPECT_EQ(placed, pictures.size());
    }
}

}  // namespace
