#pragma once

namespace isle {

class World;

// A small island under fog that shows what the engine draws: lit shapes sharing one material with
// their own colours, a line, particles, a world label and a screen panel with a working button.
void BuildDemoScene(World& world);

}  // namespace isle
