#include "game/camera/SetColor.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace isle {

Renderer* SetColor::FindRenderer() {
    renderer_ = GetComponent<Renderer>();
    return renderer_.Get();
}

void SetColor::Awake() {
    block_.Clear();
    Renderer* r = FindRenderer();
    if (SetRandomOnStart) Color1 = Random::ColorHSV(0.f, 1.f, 1.f, 1.f, 0.5f, 1.f);
    if (r) {
        WriteSlot(0, Color1);
        if (r->sharedMaterials.size() > 1) WriteSlot(1, Color2);
    }
    Color1_start = Color1;
    Color2_start = Color2;
}

// The colours go on the renderer as the component is added too, so the overrides take their room
// then: a copy made asleep and woken in play (a pooled one, a crowd's dropped bot) makes nothing.
// A random colour is drawn at Awake only, where the game's numbers expect it.
void SetColor::OnAttach() {
    if (SetRandomOnStart) return;
    Renderer* r = FindRenderer();
    if (!r) return;
    WriteSlot(0, Color1);
    if (r->sharedMaterials.size() > 1) WriteSlot(1, Color2);
}

void SetColor::WriteSlot(int slot, const Color& c) {
    Renderer* r = renderer_.Get();
    if (!r) return;
    r->GetPropertyBlock(block_, slot);
    block_.SetColor(propertyIDName, c);
    r->SetPropertyBlock(block_, slot);
}

Color SetColor::CurrentColor(int slot) const {
    Renderer* r = renderer_.Get();
    return r ? r->GetEffectiveColor(slot, propertyIDName) : Color::Clear();
}

void SetColor::DoChangeColor(float _time) {
    block_.Clear();
    Renderer* r = FindRenderer();
    if (r && gameObject()->activeInHierarchy()) {
        const size_t materials = r->sharedMaterials.size();
        if (materials == 1 && _time <= 0) {
            // No time to fade: shown at once (a fade over no time would change nothing, and a
            // flicker's reset relies on this).
            WriteSlot(0, Color1);
        } else if (materials == 1) {
            StartRoutine(FadeSlot0(Color1, _time));
        } else if (materials > 1) {
            WriteSlot(0, Color1);
            WriteSlot(1, Color2);
        }
    } else if (MatNameChange) {
        // Changes the shared material, so every object using it changes too.
        MatNameChange->SetColor(propertyIDName, Color1);
    }
}

// Each step starts from the colour already reached, so the change is quick at first and slows down.
Routine SetColor::FadeSlot0(Color target, float time) {
    float t = 0;
    while (t < time) {
        t += Time::DeltaTime();
        if (renderer_ && renderer_->gameObject()->activeInHierarchy())
            WriteSlot(0, Color::Lerp(CurrentColor(0), target, t / time));
        co_await NextFrame();
    }
}

Routine SetColor::DoFlash(float time) {
    co_await FadeSlot0(flashColor, time);
    co_await FadeSlot0(Color1, time);
}

void SetColor::ChangeColors(Color col1, Color col2) {
    Renderer* r = renderer_.Get();
    if (!r) return;
    Color1 = col1;
    Color2 = col2;
    WriteSlot(0, Color1);
    if (r->sharedMaterials.size() > 1) WriteSlot(1, Color2);
}

void SetColor::ChangeColor1() { WriteSlot(0, Color1); }
void SetColor::ChangeColor2() { WriteSlot(1, Color2); }

}  // namespace isle
