#pragma once

#include "engine/render/Sprite.h"
#include "engine/render/VertexArray.h"

/// Fills a triangle mesh with its frame, repeated from the mesh's top left corner. It draws opaque, and a frame does
/// not change its content size.
class TiledPolygonSprite : public engine::Sprite {
public:
    static TiledPolygonSprite* create() { return engine::create<TiledPolygonSprite>(); }
    bool init() override;

    /// With a file that is missing or damaged, nothing is drawn.
    void setPbvertsFile(const std::string& path);

    using Sprite::setSpriteFrame;
    void setSpriteFrame(engine::SpriteFrame* frame) override;
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

private:
    void layTiles();
    void drawMesh();

    std::string _file;
    engine::RefPtr<engine::SpriteFrame> _tile;
    /// Texture coordinates count tiles.
    std::vector<engine::Vertex> _vertices;
    engine::VertexArray _gpuVertices;
    bool _uploaded = false;
    engine::Vec2 _topLeft;
    engine::CustomCommand _command;
    engine::Mat4 _drawTransform{1};
};
