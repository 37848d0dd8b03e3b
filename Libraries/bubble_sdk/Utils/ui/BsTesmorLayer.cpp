/*
 * Reads a scene file into a layer and stands between the game and the scene's behaviour trees.
 * Creation stores the reader's tree manager and makes the layer the delegate of the managers the
 * reader lists, so their notifications arrive here and go on to the registered callback. Requests
 * to run a tree or set a coder variable go the other way, to the stored manager, and do nothing
 * while there is none. Nothing is replayed, so a callback must be registered before the event it
 * is meant for.
 */
#include "bubble_sdk/Utils/ui/BsTesmorLayer.h"

#include "base/Log.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/core/MissingAssets.h"
#include "engine/scene/Director.h"
#include "sandove/loaders/NodeLoaderLibrary.h"
#include "sandove/reader/VUZReader.h"
#include "sandove/trees/BTManger.h"
#include "sandove/trees/TesmorVuzManager.h"

BsTesmorLayer* BsTesmorLayer::create(const std::string& name, sandove::NodeLoaderLibrary* loaders) {
    return create(name, engine::Director::getInstance()->getWinSize(), loaders);
}

// A scene that fails to load still gives a layer, only without a scene child, so a null result
// does not signal a bad file.
BsTesmorLayer* BsTesmorLayer::create(const std::string& name, engine::Size size, sandove::NodeLoaderLibrary* loaders) {
    BsTesmorLayer* layer = engine::create<BsTesmorLayer>();
    if (!layer) return nullptr;
    // The game's scenes have a QCoreLayer at their roots, so the default loaders are the game's.
    if (!loaders) loaders = QCoreLayer::getQCoreLayerLibrary();
    sandove::VUZReader reader(loaders);
    engine::Node* root = nullptr;
    try {
        root = reader.readNodeGraphFromFile(name, nullptr, size);
    } catch (const sandove::SceneError& error) {
        base::logError("{}", error.what());
    }
    // Reached both when the reader threw and when it returned null, so either failure is reported.
    if (!root) engine::MissingAssets::report("scene", reader.getAnimationManager()->getVUZFileName());
    if (sandove::TesmorVuzManager* manager = reader.getTesmorVuzManager()) layer->setTesmorVuzManger(manager);
    // The map pairs scene roots with managers of their own; setting the delegate on the stored
    // manager alone would leave the others without it.
    for (const auto& [sceneRoot, manager] : reader.getTesmorVuzManagerMapPtr()) {
        manager->setNotifyDevelopmentDelegate(layer);
    }
    if (root) layer->addChild(root);
    return layer;
}

BsTesmorLayer::~BsTesmorLayer() {
    if (!_manager) return;
    // A manager that something else keeps must not tell a layer that is gone.
    _manager->setNotifyDevelopmentDelegate4AllChildren(nullptr);
    // Balances the retain in `setTesmorVuzManger`, and comes last because it may destroy the
    // manager.
    _manager->release();
}

void BsTesmorLayer::setTesmorVuzManger(sandove::TesmorVuzManager* manager) {
    _manager = manager;
    if (manager) manager->retain();
}

std::string BsTesmorLayer::runTesmorWhitFunName(std::string functionName, std::map<std::string, bool> boolVars,
                                                std::map<std::string, std::string> stringVars) {
    return _manager ? _manager->runTesmorWhitFunName(functionName, boolVars, stringVars) : std::string();
}

void BsTesmorLayer::setCoderDataVar(std::string name, std::string value) {
    if (_manager) _manager->setCoderDataVar(name, value);
}

void BsTesmorLayer::setGlobalDataVar(std::string name, std::string value) {
    BTManger::getInstance()->setGlobalDataVar(name, value);
}

void BsTesmorLayer::registerOnNotify(const std::function<void(const TesmorNotifyData&)>& callback) {
    _onNotify = callback;
}

void BsTesmorLayer::registerOnExit(const std::function<void()>& callback) {
    _onExit = callback;
}

void BsTesmorLayer::registerOnEnter(const std::function<void()>& callback) {
    _onEnter = callback;
}

void BsTesmorLayer::onNotifyDevelopment(sandove::TesmorVuzManager* manager, sandove::NotifyDevelopmentWaiter* waiter,
                                        const std::string& name, const std::string& param, bool wait,
                                        engine::Node* node) {
    if (!_onNotify) return;
    const TesmorNotifyData data{manager, waiter, name, param, wait, node};
    // A copy, so that the callback may register another.
    const auto callback = _onNotify;
    callback(data);
}

void BsTesmorLayer::onEnter() {
    // The base class enters first, so the callback meets a layer that has already entered.
    engine::Layer::onEnter();
    if (_onEnter) _onEnter();
}

void BsTesmorLayer::onExit() {
    engine::Layer::onExit();
    if (_onExit) _onExit();
}
