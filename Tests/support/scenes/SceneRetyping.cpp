/*
 * Edits a serialized scene by outlet name: each public function parses the bytes, changes the
 * nodes it finds and returns a new serialization, so the caller's bytes stay as they were. Nodes
 * and properties refer to names by index into the file's string cache, so a new name is appended
 * there before the result is written. Bytes that do not parse, or an outlet that no node has,
 * throw std::invalid_argument.
 */
#include "support/scenes/SceneRetyping.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "sandove/format/SandoveInfo.pb.h"

namespace support {

namespace {

// Searches depth first, parents before children, and changes only the first match. An empty outlet
// matches the node it is called on, which is the scene's root. An empty class name clears the
// node's target instead of its class, so later searches by that outlet pass it over.
bool retype(SandoveInfo::Node& node, const SandoveInfo::VuzFile& file, const std::string& outlet,
            const std::string& className, int classIndex) {
    if (outlet.empty() || (node.membervariabletarget() != 0 && file.stringcache(node.membervariablename()) == outlet)) {
        if (className.empty()) {
            node.set_membervariabletarget(0);
        } else {
            node.set_classname(classIndex);
        }
        return true;
    }
    for (SandoveInfo::Node& child : *node.mutable_children()) {
        if (retype(child, file, outlet, className, classIndex)) return true;
    }
    return false;
}

SandoveInfo::Node* findOutlet(SandoveInfo::Node& node, const SandoveInfo::VuzFile& file, const std::string& outlet) {
    // A target of 0 marks a node without an outlet, so its name index is not looked up.
    if (node.membervariabletarget() != 0 && file.stringcache(node.membervariablename()) == outlet) return &node;
    for (SandoveInfo::Node& child : *node.mutable_children()) {
        if (SandoveInfo::Node* found = findOutlet(child, file, outlet)) return found;
    }
    return nullptr;
}

SandoveInfo::VuzFile parse(std::string_view message) {
    SandoveInfo::VuzFile file;
    if (!file.ParseFromArray(message.data(), static_cast<int>(message.size())))
        throw std::invalid_argument("no scene file");
    return file;
}

}  // namespace

std::string resizeScene(std::string_view message, const std::string& outlet, float width, float height) {
    SandoveInfo::VuzFile file = parse(message);
    SandoveInfo::Node* node = findOutlet(*file.mutable_root(), file, outlet);
    if (!node) throw std::invalid_argument(fmt::format("the scene has no node {}", outlet));
    constexpr int kSizeType = 1;
    // Each property of the size type is changed; a node that has none gets none, and the scene
    // comes back without an error.
    for (SandoveInfo::Property& property : *node->mutable_properties()) {
        if (property.type() != kSizeType) continue;
        property.mutable_value()->mutable_size()->set_width(width);
        property.mutable_value()->mutable_size()->set_height(height);
    }
    return file.SerializeAsString();
}

std::string rescaleScene(std::string_view message, const std::string& outlet, float x, float y) {
    SandoveInfo::VuzFile file = parse(message);
    SandoveInfo::Node* node = findOutlet(*file.mutable_root(), file, outlet);
    if (!node) throw std::invalid_argument(fmt::format("the scene has no node {}", outlet));
    constexpr int kScaleType = 4;
    const auto& strings = file.stringcache();
    // When "scale" is missing, the search ends at the cache's size, which is the index the append
    // then gives it: with 5 strings, 5.
    const auto name = static_cast<int>(std::find(strings.begin(), strings.end(), "scale") - strings.begin());
    if (name == file.stringcache_size()) file.add_stringcache("scale");
    SandoveInfo::Property* scale = nullptr;
    for (SandoveInfo::Property& property : *node->mutable_properties()) {
        if (property.name() == name) scale = &property;
    }
    if (!scale) scale = node->add_properties();
    scale->set_name(name);
    scale->set_type(kScaleType);
    scale->mutable_value()->mutable_vec2()->set_x(x);
    scale->mutable_value()->mutable_vec2()->set_y(y);
    return file.SerializeAsString();
}

std::string retypeScene(std::string_view message, const SceneClasses& classes) {
    SandoveInfo::VuzFile file = parse(message);
    for (const auto& [outlet, className] : classes) {
        const auto& strings = file.stringcache();
        const auto known = std::find(strings.begin(), strings.end(), className);
        // Taken before the append, which may invalidate the iterators. A class added for one pair
        // is found in the cache by later pairs.
        const int index = static_cast<int>(known - strings.begin());
        if (known == strings.end() && !className.empty()) file.add_stringcache(className);
        if (!retype(*file.mutable_root(), file, outlet, className, index))
            throw std::invalid_argument(fmt::format("the scene has no node {}", outlet));
    }
    return file.SerializeAsString();
}

}  // namespace support
