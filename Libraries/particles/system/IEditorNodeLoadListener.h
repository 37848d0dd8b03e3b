#pragma once

namespace KPS {

/// What a node built from a scene file is told once the scene loader has set all its properties.
class IEditorNodeLoadListener {
public:
    virtual ~IEditorNodeLoadListener() = default;
    virtual void onEditorNodeLoaded() = 0;
};

}  // namespace KPS
