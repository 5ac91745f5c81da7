#pragma once
// The two colours of one object (first and second material), written through the renderer's own
// overrides so copies of one template can differ. Shown at once, faded, or flashed.

#include <string>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Renderer.h"

namespace isle {

class SetColor : public Component {
public:
    SetColor() { receivesFrameHooks_ = false; }

    bool SetRandomOnStart = false;
    std::string propertyIDName = "_BaseColor";
    MaterialRef MatNameChange;  // coloured instead when the object has no active renderer
    Color Color1 = Color::White();
    Color Color2 = Color::White();
    Color flashColor = Color::White();
    Color Color1_start = Color::White();
    Color Color2_start = Color::White();

    void Awake() override;

    // Shows Color1 (and Color2): faded over `_time` with one material, at once with more.
    void DoChangeColor(float _time);
    void ChangeColors(Color col1, Color col2);
    // To flashColor over `time`, then back to Color1 over another `time`.
    Routine DoFlash(float time);
    void Flash(float time) { StartRoutine(DoFlash(time)); }
    void ChangeColor1();
    void ChangeColor2();

    // What slot 0 shows now.
    Color CurrentColor(int slot = 0) const;

protected:
    void OnAttach() override;

private:
    Routine FadeSlot0(Color target, float time);
    void WriteSlot(int slot, const Color& c);
    Renderer* FindRenderer();

    Ref<Renderer> renderer_;
    MaterialPropertyBlock block_;
};

}  // namespace isle
