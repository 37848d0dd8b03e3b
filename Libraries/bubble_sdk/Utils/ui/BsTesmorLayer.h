#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Layer.h"
#include "sandove/trees/NotifyDevelopmentDelegate.h"

namespace sandove {
class NodeLoaderLibrary;
class TesmorVuzManager;
}  // namespace sandove

/// One notification of a tree, valid only during the call that hands it over.
struct TesmorNotifyData {
    sandove::TesmorVuzManager* manager = nullptr;
    /// End a waiting step with its notifyDevelopmentEnd, during the call or later.
    sandove::NotifyDevelopmentWaiter* waiter = nullptr;
    std::string name;
    std::string param;
    bool wait = false;
    engine::Node* node = nullptr;
};

/// Shows a scene that carries behaviour trees: it keeps the scene's tree manager, lets the game run trees by function
/// name and set the variables they read, and hands the trees' notifications to a callback of the game's.
class BsTesmorLayer : public engine::Layer, public sandove::NotifyDevelopmentDelegate {
public:
    /// The window's size is the scene's parent size. Without loaders, the default ones.
    static BsTesmorLayer* create(const std::string& name, sandove::NodeLoaderLibrary* loaders = nullptr);
    static BsTesmorLayer* create(const std::string& name, engine::Size size, sandove::NodeLoaderLibrary* loaders);
    ~BsTesmorLayer() override;

    /// Retains a manager that is not none; one stored before is kept.
    virtual void setTesmorVuzManger(sandove::TesmorVuzManager* manager);
    sandove::TesmorVuzManager* getTesmorVuzManger() const { return _manager; }
    /// The instance name of the tree started, or empty text when the scene has none under that name.
    virtual std::string runTesmorWhitFunName(std::string functionName, std::map<std::string, bool> boolVars,
                                             std::map<std::string, std::string> stringVars);
    /// A text that the scene's trees read as a coder variable.
    void setCoderDataVar(std::string name, std::string value);
    /// A text that every tree of the game reads.
    static void setGlobalDataVar(std::string name, std::string value);

    virtual void registerOnNotify(const std::function<void(const TesmorNotifyData&)>& callback);
    virtual void registerOnExit(const std::function<void()>& callback);
    virtual void registerOnEnter(const std::function<void()>& callback);

    /// Dropped while no callback is registered, so a waiting tree then keeps waiting.
    void onNotifyDevelopment(sandove::TesmorVuzManager* manager, sandove::NotifyDevelopmentWaiter* waiter,
                             const std::string& name, const std::string& param, bool wait, engine::Node* node) override;
    void onEnter() override;
    void onExit() override;

private:
    sandove::TesmorVuzManager* _manager = nullptr;
    std::function<void(const TesmorNotifyData&)> _onNotify;
    std::function<void()> _onEnter;
    std::function<void()> _onExit;
};
