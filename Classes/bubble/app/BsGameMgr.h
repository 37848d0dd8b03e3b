#pragma once

#include "bubble/app/BsGameScene.h"

/// Makes the game's one scene, and is how everything else reaches it.
class BsGameMgr {
public:
    static BsGameMgr* getInstance();

    /// Only the first call counts.
    void run();
    /// Null before run(), and once the director has ended.
    BsGameScene* getGameScene() const { return _scene.get(); }

private:
    engine::WeakRef<BsGameScene> _scene;
};
