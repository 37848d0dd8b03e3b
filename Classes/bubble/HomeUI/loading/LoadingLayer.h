#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bubble_sdk/Utils/ui/BsResourcesLoader.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

namespace engine {
class Label;
class ProgressTimer;
}  // namespace engine

/// The first screen of every launch. It preloads what "res.json" lists, then fades out over whatever its callback has
/// put beneath it, and removes itself.
class LoadingLayer : public engine::Layer {
public:
    static LoadingLayer* create() { return engine::create<LoadingLayer>(); }
    bool init() override;

    /// Only the first call counts.
    void start(std::function<void()> callback);

private:
    void _onResLoaded(int loaded, int total);
    void _finish();
    void _onDotClick(engine::Ref*, engine::Control::EventType);
    void _onPrivacyClick(engine::Ref*, engine::Control::EventType);
    void _updateDot();

    std::vector<std::string> _resources;
    std::function<void()> _callback;
    std::unique_ptr<BsResourcesLoader> _loader;
    QCoreLayer* _scene = nullptr;
    engine::Label* _label = nullptr;
    engine::ProgressTimer* _progress = nullptr;
    QCoreLayer* _dot = nullptr;
};
