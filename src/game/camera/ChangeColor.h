#pragma once
// Fades a two-tone (top and bottom) material and the scene's fog colour; bound to interface and
// animation events.

#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Renderer.h"
#include "framework/SceneSingleton.h"

namespace isle {

class ChangeColor : public SceneSingleton<ChangeColor> {
public:
    ChangeColor() { receivesFrameHooks_ = false; }

    Color FogColor = Color::White();
    Color Color1 = Color::White();  // top
    Color Color2 = Color::Black();  // bottom

    void Awake() override;
    void DoChangeColor(float _time);
    void DoChangeFog(float _time, Color _fogColor);

private:
    Routine FadeGradient(Color top, Color bottom, float time);
    Routine FadeFog(Color to, float time);

    Ref<Renderer> renderer_;
    MaterialPropertyBlock block_;
};

}  // namespace isle
