#pragma once

#include <string>

#include "engine/scene/Node.h"

class QCoreLayer;

/// A short message over whatever is on screen. Its scene's timeline shows it and hides it again.
class ToastUI : public engine::Node {
public:
    /// The shared toast, on which each message replaces the one before.
    static ToastUI* getInstance();
    /// Adds itself to the running scene.
    static ToastUI* create() { return engine::create<ToastUI>(); }
    bool init() override;

    void show(const std::string& text);
    /// On a layer of its own, which goes when it has played.
    static void showMutable(const std::string& text);

    static QCoreLayer* createUI();
    static void setUp(QCoreLayer* layer, const std::string& text);

private:
    QCoreLayer* _layer = nullptr;
};
