#pragma once

#include <string>
#include <vector>

namespace pkr {

/// One packing job: its pictures, its atlas size rules and where its output goes.
struct Params {
    /// "auto", "short-side", "long-side", "best-area", "bottom-left" or "contact-point".
    std::string mode = "auto";
    /// Free pixels kept around every picture and towards the atlas edges.
    int padding = 2;
    int width = 0;
    int height = 0;
    /// The size is a limit, not the size of every atlas.
    bool size_is_max = false;
    bool allow_rotation = false;
    /// Atlases keep their power-of-two size instead of being cut to what is used.
    bool keep_full_size = false;
    /// The files whose pixels the pictures take, each once.
    std::vector<std::string> texture_paths;
};

}  // namespace pkr
