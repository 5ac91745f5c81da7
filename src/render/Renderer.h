#pragma once
// Draws the scene into the current GL ES 3.0 context. A world system whose OnDraw reads the scene
// and never changes game state.

#include <memory>
#include <string>

#include "engine/World.h"

namespace isle {

class Renderer : public WorldSystem {
public:
    explicit Renderer(World& world);
    ~Renderer() override;

    // Builds the GL programs and the font atlas; false with the reason when the driver refuses.
    bool Init(std::string& error);
    void OnDraw() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace isle
