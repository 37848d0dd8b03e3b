#pragma once

// The process-wide pool of triangles commands that all bake nodes draw with. A node takes the next free command for
// each slot it draws; the whole pool is free again once the engine has drawn the frame, so a command handed out stays
// untouched while the renderer may still read it, and steady drawing makes no commands.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "bake/VuzSlotBakeModel.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/RenderCommand.h"

namespace engine {
class Renderer;
class Texture;
class ProgramState;
}  // namespace engine

namespace bake {

class CommandBuff {
public:
    static constexpr std::size_t kInitialCommands = 10000;

    static CommandBuff* getInstance();
    static void destroyInstance();

    CommandBuff();
    ~CommandBuff();
    CommandBuff(const CommandBuff&) = delete;
    CommandBuff& operator=(const CommandBuff&) = delete;

    /// Takes the next free command, fills it and queues it on the renderer. The triangles' arrays must stay as they
    /// are until the frame is drawn. The engine's commands carry no flags; `flags` is accepted for callers' sake.
    engine::TrianglesCommand* addCommand(engine::Renderer* renderer, float globalZ, engine::Texture* texture,
                                         engine::ProgramState* programState, const engine::BlendFunc& blendFunc,
                                         const BakeTriangles& triangles, const engine::Mat4& transform,
                                         std::uint32_t flags);
    /// The command at the next free place; the pool grows to 2n + 1 when all n are handed out.
    engine::TrianglesCommand* nextFreeCommand();
    void reset() { _nextFree = 0; }
    void update(float) { reset(); }

    std::size_t commandCount() const { return _commands.size(); }
    std::uint32_t nextFree() const { return _nextFree; }

private:
    std::deque<engine::TrianglesCommand> _commands;  // a deque keeps every command in its place as the pool grows
    std::uint32_t _nextFree = 0;
    engine::ScopedListener _afterDraw;
};

/// Same length and equal strings at every position.
bool stringVectorEquals(const std::vector<std::string>& a, const std::vector<std::string>& b);

}  // namespace bake
