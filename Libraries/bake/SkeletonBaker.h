#pragma once

// The bake tool's frame loop: plays animations of a live 3.x skeleton node frame by frame at the baked rate and hands
// every frame's slot triangles, draw order, events and tracked bone points to the baked models, which the loader then
// writes as one bake data file.

#include <string>
#include <vector>

namespace spine {
class SkeletonAnimation;
}

namespace bake {

class VuzAnimationBakeModel;

class SkeletonBaker {
public:
    /// Baked frames per second: what a bake node shows at speed 1.
    static constexpr int kFramesPerSecond = 15;

    /// Number of frames an animation of `seconds` bakes into: frame k is the pose at (k - 1) / 15 s, the last one the
    /// pose at the end (an animation whose length is no whole number of frames holds its end pose in it). A node
    /// between positions k - 1 and k draws frames k - 1 to k blended, so it follows the live skeleton; it ends, or
    /// loops, once its position passes the last frame by a whole frame.
    static int frameCount(float seconds);

    /// Plays `animation` on `node` from the setup pose and records it as a model of bake file key `key`, tracking the
    /// world points of `bones` relative to their place in the first frame. The model is registered with the loader's
    /// current bake, which must have been started with `key`; null when it was not, when the node has no such
    /// animation, or when the loader holds one of that name already (the first stays). The node is the tool's: its
    /// tracks are cleared first, and its event listener is taken for the run and then cleared.
    static VuzAnimationBakeModel* bakeAnimation(spine::SkeletonAnimation& node, const std::string& key,
                                                const std::string& animation,
                                                const std::vector<std::string>& bones = {});

    /// Bakes each of `animations` (every animation of the skeleton, in file order, when empty) and writes them as
    /// `dir`/`key`.vb. False when the node has no skeleton, an animation is missing, or the file cannot be written.
    static bool bakeToFile(spine::SkeletonAnimation& node, const std::string& key, const std::string& dir,
                           std::vector<std::string> animations = {}, const std::vector<std::string>& bones = {});
};

}  // namespace bake
