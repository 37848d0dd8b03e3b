#pragma once

#include <map>

#include "bubble/board/BsObjectPool.h"

/// The pools of reusable nodes, by type. They lend without keeping on a device that is short of memory.
class GlobalObjectPool {
public:
    /// The pool of `QCoreLayer` scenes, by scene name.
    static constexpr int kScenePool = 1;

    static GlobalObjectPool* getInstance();

    void init() { _initialised = true; }
    /// Null for a type without a pool.
    BsObjectPool* getPool(int typeId);

    bool isEnable() const { return _enabled; }
    /// Stored, and obeyed by the pools from the next launch.
    void setEnable(bool enabled);

private:
    GlobalObjectPool();

    bool _enabled;
    bool _initialised = false;
    std::map<int, BsObjectPool> _pools;
};
