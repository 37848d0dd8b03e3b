/*
 * Hands out render commands from a reusable pool. Each addCommand takes the next place, fills it
 * and queues it on the renderer; the after-draw event then sets the position back to the start, so
 * the next frame refills the same commands. The pool itself is made on first use and lasts until
 * destroyInstance.
 */
#include "CommandBuff.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace bake {
namespace {

std::unique_ptr<CommandBuff>& instance() {
    static std::unique_ptr<CommandBuff> pool;
    return pool;
}

}  // namespace

CommandBuff* CommandBuff::getInstance() {
    if (!instance()) instance() = std::make_unique<CommandBuff>();
    return instance().get();
}

// Pointers from getInstance or addCommand dangle after this; the next getInstance builds a new
// pool.
void CommandBuff::destroyInstance() {
    instance().reset();
}

CommandBuff::CommandBuff()
    : _commands(kInitialCommands),
      _afterDraw(engine::Director::kAfterDrawEvent, [this](engine::CustomEvent&) { reset(); }) {}

// Only the pool's own after-draw listener goes; other code's listeners of that event stay.
CommandBuff::~CommandBuff() = default;

engine::TrianglesCommand* CommandBuff::nextFreeCommand() {
    // Grows from 10000 to 20001, and the added one lets even an empty pool grow.
    if (_nextFree >= _commands.size()) _commands.resize(2 * _commands.size() + 1);
    return &_commands[_nextFree++];
}

engine::TrianglesCommand* CommandBuff::addCommand(engine::Renderer* renderer, float globalZ, engine::Texture* texture,
                                                  engine::ProgramState* programState,
                                                  const engine::BlendFunc& blendFunc, const BakeTriangles& triangles,
                                                  const engine::Mat4& transform, std::uint32_t /*flags*/) {
    engine::TrianglesCommand* command = nextFreeCommand();
    // A batch without an array, or with a negative count, has nothing to draw.
    const std::span<const engine::Vertex> verts(triangles.verts,
                                                triangles.verts ? std::size_t(std::max(triangles.vertCount, 0)) : 0);
    const std::span<const std::uint16_t> indices(
        triangles.indices, triangles.indices ? std::size_t(std::max(triangles.indexCount, 0)) : 0);
    command->init(globalZ, texture, programState, blendFunc, verts, indices, transform);
    // Without a renderer the command is filled but not queued, and it still takes up its place
    // until the next reset.
    if (renderer) renderer->addCommand(command);
    return command;
}

bool stringVectorEquals(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return a == b;
}

}  // namespace bake
