/*
 * Satisfies the system interface with an empty Impl: Init succeeds and OnDraw draws nothing.
 */
#include "render/Renderer.h"

namespace isle {

struct Renderer::Impl {};

Renderer::Renderer(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;
bool Renderer::Init(std::string&) { return true; }
void Renderer::OnDraw() {}

}  // namespace isle
