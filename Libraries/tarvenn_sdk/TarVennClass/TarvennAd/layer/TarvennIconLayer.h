#pragma once

#include "engine/scene/Node.h"
#include "sandove/loaders/NodeLoader.h"
#include "sandove/reader/VUZMemberVariableAssigner.h"
#include "sandove/reader/VUZSelectorResolver.h"
#include "sandove/timeline/VUZAnimationManager.h"
#include "sandove/timeline/VUZAnimationManagerDelegate.h"

/// The icon of one house ad, read from the creative's icon scene, whose root is named after the file. It plays its
/// timeline "open" whenever it appears.
class TarvennIconLayer : public engine::Node,
                         public sandove::VUZMemberVariableAssigner,
                         public sandove::VUZSelectorResolver,
                         public sandove::VUZAnimationManagerDelegate {
public:
    static constexpr const char* kOpenTimeline = "open";

    /// Null when the file is missing or broken.
    static TarvennIconLayer* Layer(const std::string& iconScenePath);

    /// Clips the icon to the holder, scaled to its width and centred in it.
    void toParentLayer(engine::Node* parent);

    void onEnter() override;
    bool onAssignVUZMemberVariable(engine::Ref*, const std::string&, engine::Node*) override { return false; }
    bool onAssignVUZCustomProperty(engine::Ref*, const std::string&, const engine::Value&) override { return false; }
    void completedAnimationSequenceNamed(const std::string&, int, int) override {}

private:
    void _playOpen();

    engine::RefPtr<sandove::VUZAnimationManager> _player;
};

/// Makes the TarvennIconLayer at the root of its scene file.
using TarvennIconLayerLoader = sandove::LoaderOf<TarvennIconLayer, sandove::NodeLoader>;
