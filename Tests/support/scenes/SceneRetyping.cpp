#include "support/scenes/SceneRetyping.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "sandove/format/SandoveInfo.pb.h"

namespace support {

namespace {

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

}  // namespace

std::string retypeScene(std::string_view message, const SceneClasses& classes) {
    SandoveInfo::VuzFile file;
    if (!file.ParseFromArray(message.data(), static_cast<int>(message.size())))
        throw std::invalid_argument("no scene file");
    for (const auto& [outlet, className] : classes) {
        const auto& strings = file.stringcache();
        const auto known = std::find(strings.begin(), strings.end(), className);
        const int index = static_cast<int>(known - strings.begin());
        if (known == strings.end() && !className.empty()) file.add_stringcache(className);
        if (!retype(*file.mutable_root(), file, outlet, className, index))
            throw std::invalid_argument(fmt::format("the scene has no node {}", outlet));
    }
    return file.SerializeAsString();
}

}  // namespace support
