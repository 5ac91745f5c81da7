#pragma once
// Draws the scene into the current GL ES 3.0 context: every camera by depth into its viewport
// (lit meshes with their colour overrides, fog, lines, trails, particles, world labels), then the
// GUI canvases over them. A world system whose OnDraw reads the scene and never changes game state.

#include <functional>
#include <memory>
#include <string>

#include "engine/World.h"

namespace isle {

class GlRenderer : public WorldSystem {
public:
    explicit GlRenderer(World& world);
    ~GlRenderer() override;

    // What every renderer drawing into one GL context can share: the programs, the plain and glyph
    // textures and the baked font. The first renderer of the context makes it; each renderer keeps
    // it, and the last holder to let go deletes it (while the context is still there).
    struct Shared;

    // Builds the GL programs and the font atlas in the current context, or takes them from `shared`
    // when an earlier renderer of the context made them (an empty `shared` receives what this one
    // makes); false with the reason.
    bool Init(std::shared_ptr<Shared>& shared, std::string& error);
    // The same with nothing shared.
    bool Init(std::string& error);
    // The drawable size in pixels; the renderer draws nothing before it is set.
    void SetDrawableSize(int width, int height);
    void OnDraw() override;
    // Gets the scene ready to draw before its first frame, a piece at a time while `more` says the
    // frame has room: its meshes go to the GPU, and each program is used once in every state the
    // scene draws with, so the driver builds its code for them now and not in the first frame (a
    // software driver takes milliseconds a state). Draws nothing a player sees. True once done.
    bool Prepare(const std::function<bool()>& more);

    struct Stats {
        int cameras = 0;
        int meshDraws = 0;
        int spriteVertices = 0;
        int meshUploads = 0;  // meshes sent to the GPU while drawing the frame
    };
    const Stats& LastFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace isle
