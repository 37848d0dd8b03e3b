/*
 * Checks a pool that hands out drawing commands one after another and starts again from the first
 * after each frame. The after-draw event, sent here by endFrame, is what sets it back. Commands
 * keep their addresses as the pool grows, so pointers taken earlier in a frame stay good.
 */
#include <gtest/gtest.h>

#include "bake/CommandBuff.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace {

using bake::CommandBuff;

void endFrame() {
    engine::EventDispatcher::getInstance()->dispatch(engine::Director::kAfterDrawEvent);
}

TEST(CommandBuff, EachFrameReusesTheSameCommandsInOrder) {
    CommandBuff pool;
    std::vector<engine::TrianglesCommand*> first;
    for (int i = 0; i < 3; ++i) first.push_back(pool.nextFreeCommand());
    endFrame();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pool.nextFreeCommand(), first[i]);
}

TEST(CommandBuff, GrowsOnceKeepingTheCommandsInPlace) {
    CommandBuff pool;
    engine::TrianglesCommand* firstCommand = pool.nextFreeCommand();
    for (std::size_t i = 1; i < CommandBuff::kInitialCommands; ++i) pool.nextFreeCommand();
    EXPECT_EQ(pool.commandCount(), 10000u);
    pool.nextFreeCommand();
    // Growth takes the count from n to 2n + 1: 10000 becomes 20001.
    EXPECT_EQ(pool.commandCount(), 20001u);
    endFrame();
    EXPECT_EQ(pool.nextFreeCommand(), firstCommand);
    EXPECT_EQ(pool.commandCount(), 20001u);
}

TEST(CommandBuff, AddCommandFillsItFromTheTriangles) {
    CommandBuff pool;
    engine::Vertex verts[3];
    const std::uint16_t indices[3] = {0, 1, 2};
    const engine::Mat4 transform(2);
    auto* command = pool.addCommand(nullptr, 4.f, nullptr, nullptr, engine::BlendFunc::kAdditive,
                                    {verts, indices, 3, 3}, transform, 0);
    EXPECT_EQ(command->globalZ, 4.f);
    // The command refers to the caller's vertices without copying them, so they must live until
    // it's drawn.
    EXPECT_EQ(command->vertices.data(), verts);
    EXPECT_EQ(command->indices.size(), 3u);
    EXPECT_EQ(command->paint.blendFunc, engine::BlendFunc::kAdditive);
    EXPECT_EQ(command->transform, transform);
}

TEST(CommandBuff, DestroyingThePoolKeepsOthersListeners) {
    int heard = 0;
    engine::ScopedListener other(engine::Director::kAfterDrawEvent, [&](engine::CustomEvent&) { ++heard; });
    CommandBuff::getInstance()->nextFreeCommand();
    CommandBuff::destroyInstance();
    endFrame();
    // Removing all listeners of the event, not just the pool's own, would leave this at 0.
    EXPECT_EQ(heard, 1);
    // getInstance makes a new pool after the destruction, with no command in use.
    EXPECT_EQ(CommandBuff::getInstance()->nextFree(), 0u);
    CommandBuff::destroyInstance();
}

}  // namespace
