#pragma once

#include <vector>

/// One bin of the maximal-free-rectangles packer: it keeps every maximal free rectangle and places each picture at
/// the best position that the chosen rule scores, turned when that is allowed and better.
namespace binpack {

struct RectSize {
    int width = 0;
    int height = 0;
};

/// Pixels, origin top left, y downward.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Placement rules; lower scores are better.
enum Method { ShortSideFit = 1, LongSideFit = 2, BestAreaFit = 3, BottomLeft = 4, ContactPoint = 5 };

class MaxRects {
public:
    MaxRects(int width, int height, bool allowRotation);

    /// Places as many of `remaining` (indices into sizes) as fit, best first. `remaining` keeps the others in order.
    int insert(int method, const std::vector<RectSize>& sizes, std::vector<int>& remaining, std::vector<Rect>& placed,
               std::vector<int>& placedIndices);

    /// A height of 0 means it does not fit.
    Rect score_rect(int w, int h, int method, int& score1, int& score2) const;
    void place_rect(const Rect& rect);

private:
    bool split_free_node(const Rect& free, const Rect& used);
    void prune_free_list();

    Rect find_ss(int w, int h, int& bestShort, int& bestLong) const;
    Rect find_ls(int w, int h, int& bestShort, int& bestLong) const;
    Rect find_ba(int w, int h, int& bestArea, int& bestShort) const;
    Rect find_bl(int w, int h, int& bestY, int& bestX) const;
    Rect find_cp(int w, int h, int& bestContact) const;
    int score_node_cp(int x, int y, int w, int h) const;

    int bin_width;
    int bin_height;
    bool allow_rotation;
    std::vector<Rect> used_rects;
    std::vector<Rect> free_rects;
};

}  // namespace binpack
