/*
 * Places rectangles in one fixed-size bin by keeping a list of maximal free rectangles, which may
 * overlap one another. Each round of insertion scores all the remaining pictures against that
 * list, lower being better, and commits the best one. Committing cuts the picture out of the free
 * rectangles it touches, drops those that lie inside others, and records the picture as used,
 * which the contact score reads later. The free and used lists outlive a call, so a further
 * insertion goes on filling the same bin.
 */
#include "texmerge/pack/MaxRects.h"

#include <algorithm>
#include <cstdlib>

namespace binpack {
namespace {

// Starting score for the searches where lower is better, and the mark of a picture that fits
// nowhere.
constexpr int kWorst = 2147483647;

bool isContainedIn(const Rect& a, const Rect& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.width <= b.x + b.width && a.y + a.height <= b.y + b.height;
}

// Overlap of two intervals: 0..10 and 4..20 share 6. Intervals that only meet at an end give 0.
int commonLength(int a1, int a2, int b1, int b2) {
    if (a2 < b1 || b2 < a1) return 0;
    return std::min(a2, b2) - std::max(a1, b1);
}

/// Tries a picture upright and then turned in each free rectangle; `better` decides on the leftover sizes.
template <typename Better>
Rect findBest(const std::vector<Rect>& frees, int w, int h, bool rotate, Better better) {
    // Stays as constructed when nothing fits; callers read a height of 0 as that.
    Rect best;
    for (const Rect& f : frees) {
        // The fit test must come first, because `better` records the score of what it accepts. The
        // last accepted placement is therefore the best, and on a tie the earlier one stays,
        // upright before turned.
        if (f.width >= w && f.height >= h && better(f, w, h)) best = {f.x, f.y, w, h};
        if (rotate && f.width >= h && f.height >= w && better(f, h, w)) best = {f.x, f.y, h, w};
    }
    return best;
}

/// Best by the leftover sides: the shorter first, or the longer first.
Rect findByLeftovers(const std::vector<Rect>& frees, int w, int h, bool rotate, int& bestShort, int& bestLong,
                     bool longFirst) {
    bestShort = bestLong = kWorst;
    return findBest(frees, w, h, rotate, [&](const Rect& f, int tw, int th) {
        const int dx = std::abs(f.width - tw);
        const int dy = std::abs(f.height - th);
        const int s = std::min(dx, dy);
        const int l = std::max(dx, dy);
        // For a 30 x 40 picture in a free 100 x 50, upright leaves 70 and 10, turned leaves 60 and
        // 20. Shorter first picks upright (10 < 20); longer first picks turned (60 < 70).
        const bool better = longFirst ? (l < bestLong || (l == bestLong && s < bestShort))
                                      : (s < bestShort || (s == bestShort && l < bestLong));
        if (better) {
            bestShort = s;
            bestLong = l;
        }
        return better;
    });
}

}  // namespace

MaxRects::MaxRects(int width, int height, bool allowRotation)
    : bin_width(width), bin_height(height), allow_rotation(allowRotation) {
    free_rects.push_back({0, 0, width, height});
}

// `remaining` holds indices into `sizes`; placed ones are erased and those that did not fit stay
// for the caller. `placed` and `placedIndices` run in parallel.
int MaxRects::insert(int method, const std::vector<RectSize>& sizes, std::vector<int>& remaining,
                     std::vector<Rect>& placed, std::vector<int>& placedIndices) {
    placed.clear();
    placedIndices.clear();
    while (!remaining.empty()) {
        int bestScore1 = kWorst;
        int bestScore2 = kWorst;
        int bestAt = -1;
        Rect bestRect;
        // Everything is scored again each round, since the last placement changed the free list
        // and with it the scores.
        for (size_t i = 0; i < remaining.size(); ++i) {
            const RectSize& size = sizes[static_cast<size_t>(remaining[i])];
            int score1 = 0;
            int score2 = 0;
            const Rect rect = score_rect(size.width, size.height, method, score1, score2);
            if (score1 < bestScore1 || (score1 == bestScore1 && score2 < bestScore2)) {
                bestScore1 = score1;
                bestScore2 = score2;
                bestRect = rect;
                bestAt = static_cast<int>(i);
            }
        }
        if (bestAt < 0 || bestRect.height == 0) break;
        place_rect(bestRect);
        placed.push_back(bestRect);
        placedIndices.push_back(remaining[static_cast<size_t>(bestAt)]);
        remaining.erase(remaining.begin() + bestAt);
    }
    return static_cast<int>(placed.size());
}

Rect MaxRects::score_rect(int w, int h, int method, int& score1, int& score2) const {
    score1 = kWorst;
    score2 = kWorst;
    Rect rect;
    switch (method) {
        case ShortSideFit: rect = find_ss(w, h, score1, score2); break;
        // The outputs are swapped so that the longer leftover becomes the first score and the
        // shorter one breaks ties.
        case LongSideFit: rect = find_ls(w, h, score2, score1); break;
        case BestAreaFit: rect = find_ba(w, h, score1, score2); break;
        case BottomLeft: rect = find_bl(w, h, score1, score2); break;
        case ContactPoint: {
            int contact = -1;
            rect = find_cp(w, h, contact);
            // More contact is better, so it is negated for the caller's lower-is-better
            // comparison. The second score stays at its worst, so equal contacts keep the earlier
            // picture.
            score1 = -contact;
            break;
        }
        default: break;
    }
    // Needed above all for contact: without a fit it is still -1, which negates to 1 and could
    // pass for a real score.
    if (rect.height == 0) {
        score1 = kWorst;
        score2 = kWorst;
    }
    return rect;
}

Rect MaxRects::find_ss(int w, int h, int& bestShort, int& bestLong) const {
    return findByLeftovers(free_rects, w, h, allow_rotation, bestShort, bestLong, false);
}

Rect MaxRects::find_ls(int w, int h, int& bestShort, int& bestLong) const {
    return findByLeftovers(free_rects, w, h, allow_rotation, bestShort, bestLong, true);
}

Rect MaxRects::find_ba(int w, int h, int& bestArea, int& bestShort) const {
    bestArea = bestShort = kWorst;
    return findBest(free_rects, w, h, allow_rotation, [&](const Rect& f, int tw, int th) {
        // The same for both orientations, so the shorter leftover decides between upright and
        // turned.
        const int area = f.width * f.height - w * h;
        const int s = std::min(std::abs(f.width - tw), std::abs(f.height - th));
        if (area < bestArea || (area == bestArea && s < bestShort)) {
            bestArea = area;
            bestShort = s;
            return true;
        }
        return false;
    });
}

Rect MaxRects::find_bl(int w, int h, int& bestY, int& bestX) const {
    bestY = bestX = kWorst;
    return findBest(free_rects, w, h, allow_rotation, [&](const Rect& f, int, int th) {
        const int bottom = f.y + th;
        if (bottom < bestY || (bottom == bestY && f.x < bestX)) {
            bestY = bottom;
            bestX = f.x;
            return true;
        }
        return false;
    });
}

Rect MaxRects::find_cp(int w, int h, int& bestContact) const {
    bestContact = -1;
    return findBest(free_rects, w, h, allow_rotation, [&](const Rect& f, int tw, int th) {
        const int contact = score_node_cp(f.x, f.y, tw, th);
        if (contact > bestContact) {
            bestContact = contact;
            return true;
        }
        return false;
    });
}

// Length of the picture's edges that lie on the bin's border or against placed pictures. With 30 x
// 20 placed at the origin of a 100 x 100 bin, a 10 x 40 at (30, 0) scores 10 for the top border
// plus 20 for the shared side.
int MaxRects::score_node_cp(int x, int y, int w, int h) const {
    int score = 0;
    if (x == 0 || x + w == bin_width) score += h;
    if (y == 0 || y + h == bin_height) score += w;
    for (const Rect& u : used_rects) {
        if (u.x == x + w || u.x + u.width == x) score += commonLength(u.y, u.y + u.height, y, y + h);
        if (u.y == y + h || u.y + u.height == y) score += commonLength(u.x, u.x + u.width, x, x + w);
    }
    return score;
}

void MaxRects::place_rect(const Rect& node) {
    const size_t count = free_rects.size();
    // Splits append to the list; only the rectangles there at the start are visited, and overlapped ones go.
    std::vector<bool> overlapped(count, false);
    for (size_t i = 0; i < count; ++i) overlapped[i] = split_free_node(free_rects[i], node);
    std::vector<Rect> next;
    next.reserve(free_rects.size());
    for (size_t i = 0; i < free_rects.size(); ++i) {
        if (i < count && overlapped[i]) continue;
        next.push_back(free_rects[i]);
    }
    free_rects = std::move(next);
    prune_free_list();
    used_rects.push_back(node);
}

// Appends up to four strips of `freeRect` left around `u`, each spanning its full width or height,
// so strips may overlap. Cutting 30 x 20 from the corner of a free 100 x 100 at the origin leaves
// 100 x 80 at (0, 20) and 70 x 100 at (30, 0). False means no overlap, and the rectangle stays;
// touching edges do not count.
bool MaxRects::split_free_node(const Rect& freeRect, const Rect& u) {
    const Rect f = freeRect;  // the list may grow under the reference
    if (u.x >= f.x + f.width || u.x + u.width <= f.x || u.y >= f.y + f.height || u.y + u.height <= f.y) return false;
    if (u.y > f.y) free_rects.push_back({f.x, f.y, f.width, u.y - f.y});
    if (u.y + u.height < f.y + f.height)
        free_rects.push_back({f.x, u.y + u.height, f.width, f.y + f.height - (u.y + u.height)});
    if (u.x > f.x) free_rects.push_back({f.x, f.y, u.x - f.x, f.height});
    if (u.x + u.width < f.x + f.width)
        free_rects.push_back({u.x + u.width, f.y, f.x + f.width - (u.x + u.width), f.height});
    return true;
}

void MaxRects::prune_free_list() {
    for (size_t i = 0; i < free_rects.size(); ++i) {
        for (size_t j = i + 1; j < free_rects.size();) {
            // Of two identical rectangles this test removes the earlier, so one copy survives.
            if (isContainedIn(free_rects[i], free_rects[j])) {
                free_rects.erase(free_rects.begin() + static_cast<long>(i));
                // Makes the outer loop revisit this slot, now holding the next rectangle. At 0 the
                // unsigned index wraps round and the loop's increment brings it back to 0.
                --i;
                break;
            }
            if (isContainedIn(free_rects[j], free_rects[i])) {
                free_rects.erase(free_rects.begin() + static_cast<long>(j));
            } else {
                ++j;
            }
        }
    }
}

}  // namespace binpack
