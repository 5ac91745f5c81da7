/*
 * Runs each fade as a routine that steps once a frame until the elapsed time reaches the duration.
 * The gradient goes through the renderer's property block, the fog through the render settings.
 */
#include "game/camera/ChangeColor.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"

namespace isle {

void ChangeColor::Awake() { renderer_ = GetComponent<Renderer>(); }

void ChangeColor::DoChangeColor(float _time) {
    if (!renderer_) renderer_ = GetComponent<Renderer>();
    if (renderer_) StartRoutine(FadeGradient(Color1, Color2, _time));
}

Routine ChangeColor::FadeGradient(Color top, Color bottom, float time) {
    float t = 0;
    // A time of zero never enters the loop, so the division below never meets it.
    while (t < time) {
        t += Time::DeltaTime();
        if (Renderer* r = renderer_.Get()) {
            float f = t / time;
            r->GetPropertyBlock(block_, 0);
            block_.SetColor(prop::TopColor, Color::Lerp(r->GetEffectiveColor(0, prop::TopColor), top, f));
            block_.SetColor(prop::BottomColor, Color::Lerp(r->GetEffectiveColor(0, prop::BottomColor), bottom, f));
            r->SetPropertyBlock(block_, 0);
        }
        co_await NextFrame();
    }
}

void ChangeColor::DoChangeFog(float _time, Color _fogColor) {
    // A clear colour means none was given, and the fade goes to the FogColor already held.
    if (!(_fogColor == Color::Clear())) FogColor = _fogColor;
    StartRoutine(FadeFog(FogColor, _time));
}

Routine ChangeColor::FadeFog(Color to, float time) {
    // Read once, so the fade is even: 0.5 seconds into a 2 second fade, the fog is a quarter of
    // the way.
    const Color from = RenderSettings::fogColor();
    float t = 0;
    while (t < time) {
        t += Time::DeltaTime();
        RenderSettings::SetFogColor(Color::Lerp(from, to, t / time));
        co_await NextFrame();
    }
}

}  // namespace isle
