#pragma once

#include "engine/widgets/TableViewCell.h"
#include "sandove/loaders/NodeLoader.h"
#include "sandove/reader/VUZMemberVariableAssigner.h"
#include "sandove/reader/VUZSelectorResolver.h"
#include "sandove/timeline/VUZAnimationManager.h"
#include "sandove/timeline/VUZAnimationManagerDelegate.h"

/// One cell of the house interstitial's strip, read from the creative's scene "TarvennTableViewCell": a holder
/// "nodeIconAd" into which an ad's icon scene is clipped.
class TarvennTableViewCell : public engine::TableViewCell,
                             public sandove::VUZMemberVariableAssigner,
                             public sandove::VUZSelectorResolver,
                             public sandove::VUZAnimationManagerDelegate {
public:
    static constexpr const char* kClassName = "TarvennTableViewCell";

    /// Null when the file is missing or broken.
    static TarvennTableViewCell* Layer();
    ~TarvennTableViewCell() override;

    /// Puts the icon scene of that path into the holder.
    void setContent(const std::string& iconScenePath);

    void onEnter() override;
    void onExit() override;
    bool onAssignVUZMemberVariable(engine::Ref* target, const std::string& name, engine::Node* node) override;
    bool onAssignVUZCustomProperty(engine::Ref*, const std::string&, const engine::Value&) override { return false; }
    void completedAnimationSequenceNamed(const std::string&, int, int) override {}

private:
    engine::RefPtr<sandove::VUZAnimationManager> _player;
    engine::Node* _nodeIconAd = nullptr;
};

/// Makes the TarvennTableViewCell at the root of its scene file.
using TarvennTableViewCellLoader = sandove::LoaderOf<TarvennTableViewCell, sandove::NodeLoader>;
