#pragma once
// Draws the scene into the current GL ES 3.0 context: every camera by depth into its viewport
// (lit meshes with their colour overrides, fog, lines, trails, particles, world labels), then the
// GUI canvases over them. A world system whose OnDraw reads the scene and never changes game state.

#include <memory>
#include <string>

#include "engine/World.h"

namespace isle {

class GlRenderer : public WorldSystem {
public:
    explicit GlRenderer(World& world);
    ~GlRenderer() override;

    // Builds the GL programs and the font atlas in the current context; false with the reason.
    bool Init(std::string& error);
    // The drawable size in pixels; the renderer draws nothing before it is set.
    void SetDrawableSize(int width, int height);
    void OnDraw() override;

    struct Stats {
        int cameras = 0;
        int meshDraws = 0;
        int spriteVertices = 0;
    };
    const Stats& LastFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace isle
