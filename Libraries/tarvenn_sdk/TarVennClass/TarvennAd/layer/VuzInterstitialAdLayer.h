#pragma once

#include <map>
#include <string>

#include "engine/scene/Layer.h"
#include "engine/widgets/Control.h"
#include "sandove/loaders/LayerLoaders.h"
#include "sandove/reader/NodeLoaderListener.h"
#include "sandove/reader/VUZMemberVariableAssigner.h"
#include "sandove/reader/VUZSelectorResolver.h"
#include "sandove/timeline/VUZAnimationManager.h"
#include "sandove/timeline/VUZAnimationManagerDelegate.h"

/// The full-screen house interstitial, read from the creative's scene "VuzInterstitialAd". It covers everything the
/// game draws and takes every touch; its download button opens the promoted app's store page, and its close button
/// plays the timeline "close" and then closes the ad. The back key does not close it.
class VuzInterstitialAdLayer : public engine::Layer,
                               public sandove::VUZMemberVariableAssigner,
                               public sandove::VUZSelectorResolver,
                               public sandove::NodeLoaderListener,
                               public sandove::VUZAnimationManagerDelegate {
public:
    static constexpr const char* kClassName = "VuzInterstitialAd";
    /// Above all that the game draws.
    static constexpr int kZOrder = 999999;
    static constexpr const char* kCloseTimeline = "close";

    /// Replaces the house interstitial on screen with a new one over the running scene. False when none could be
    /// built or there is no running scene.
    static bool Show();
    /// Reads the scene and reports the show. Null when the file is missing or broken.
    static VuzInterstitialAdLayer* Layer();
    /// The layer on screen, or null.
    static VuzInterstitialAdLayer* getInstance() { return _current; }

    ~VuzInterstitialAdLayer() override;

    void setContent();
    /// Takes the layer away and closes the ad, as its close button does without the timeline.
    void removeSelf();

    void onEnter() override;
    void onExit() override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    void onNodeLoaded(engine::Node* node, sandove::NodeLoader* loader) override;
    bool onAssignVUZMemberVariable(engine::Ref* target, const std::string& name, engine::Node* node) override;
    bool onAssignVUZCustomProperty(engine::Ref*, const std::string&, const engine::Value&) override { return false; }
    sandove::ControlSelector onResolveVUZControlSelector(engine::Ref* target, const std::string& name) override;
    void completedAnimationSequenceNamed(const std::string& name, int sequenceId, int tag) override;

    engine::Control* getCloseButton() const { return _btnClose; }
    engine::Control* getDownloadButton() const { return _btnDownload; }
    /// Holds the strip of the other house ads, when the scene has a place for it.
    engine::Node* getTableViewHolder() const { return _nodeTableView; }

private:
    void onDownloadClick(engine::Ref* sender, engine::Control::EventType event);
    void onCloseClick(engine::Ref* sender, engine::Control::EventType event);
    void onUrlClick(engine::Ref* sender, engine::Control::EventType event);
    void _takeOutlets(const std::string& file);

    static inline VuzInterstitialAdLayer* _current = nullptr;

    engine::RefPtr<sandove::VUZAnimationManager> _player;
    // Children of the layer, so not retained.
    engine::Control* _btnClose = nullptr;
    engine::Control* _btnDownload = nullptr;
    engine::Node* _nodeTableView = nullptr;
    engine::Layer* _layerWrapper = nullptr;
    engine::Node* _ndBg = nullptr;
    /// The outlets as the read gives them, until they are taken.
    std::map<std::string, engine::Node*, std::less<>> _read;
};

/// Makes the VuzInterstitialAdLayer at the root of its scene file.
using VuzInterstitialAdLayerLoader = sandove::LoaderOf<VuzInterstitialAdLayer, sandove::LayerLoader>;
