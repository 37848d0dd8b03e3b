/*
 * Looks up animations, skins and bones by exact name with linear searches, so the first of any
 * duplicates wins and an unknown name gives null or -1.
 */
#include "skeleton/SkeletonData.h"

#include <algorithm>

namespace skeleton {

namespace {
template <typename List>
int indexOf(const List& list, const std::string& name) {
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item.name == name; });
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}
}  // namespace

const Animation* SkeletonData::findAnimation(const std::string& animation) const {
    for (const auto& item : animations)
        if (item->name == animation) return item.get();
    return nullptr;
}

// The result points into the skins vector, so it holds only until that vector is changed or
// destroyed.
const SkinData* SkeletonData::findSkin(const std::string& skin) const {
    const int index = indexOf(skins, skin);
    return index < 0 ? nullptr : &skins[index];
}

int SkeletonData::findBone(const std::string& bone) const {
    return indexOf(bones, bone);
}

}  // namespace skeleton
