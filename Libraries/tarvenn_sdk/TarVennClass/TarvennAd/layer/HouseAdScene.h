#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "sandove/loaders/NodeLoader.h"
#include "sandove/timeline/VUZAnimationManager.h"

namespace house_ad {

/// Reads an older scene file, whose root is made by `loader` under `className`, and gives its root together with the
/// root's timeline player. Null, with nothing thrown, for a file that is missing or that the reader refuses: the files
/// come from a download.
engine::Node* readScene(const std::string& path, const std::string& className, sandove::NodeLoader* loader,
                        engine::RefPtr<sandove::VUZAnimationManager>& player);

/// The same for a root of class T, made by `Loader`, which hears how its timelines end unless it is an icon.
template <typename T, typename Loader>
T* readRoot(const std::string& path, const std::string& className, engine::RefPtr<sandove::VUZAnimationManager>& player,
            bool hearsTimelines = true) {
    auto* root = dynamic_cast<T*>(readScene(path, className, Loader::loader(), player));
    if (root && player && hearsTimelines) player->setDelegate(root);
    return root;
}

/// Plays the file's autoplay timeline when the player is idle.
void playAutoPlay(sandove::VUZAnimationManager* player);

}  // namespace house_ad
