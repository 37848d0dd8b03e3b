#pragma once

#include <vector>

#include "engine/core/Math.h"

class EditorVuzSafeAreaLayer;

/// Holds the safe area that is being previewed, and moves every editor layer when it changes.
class EditorVuzSafeAreaManager {
public:
    static EditorVuzSafeAreaManager* getInstance();

    engine::Rect getSafeAreaRect() const { return _safeArea; }
    void updateSafeAreaRect(const engine::Rect& area);

    /// Layers are not owned; each enters and removes itself.
    void addVuzSafeAreaLayer(EditorVuzSafeAreaLayer* layer);
    void removeVuzSafeAreaLayer(EditorVuzSafeAreaLayer* layer);

private:
    engine::Rect _safeArea;
    std::vector<EditorVuzSafeAreaLayer*> _layers;
};
