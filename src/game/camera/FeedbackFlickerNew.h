#pragma once
// A feedback step that makes a hit object blink between its own colour and a flicker colour.

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Renderer.h"
#include "framework/FeedbackPlayer.h"

namespace isle {

class SetColor;

class FeedbackFlickerNew : public FeedbackStep {
public:
    Ref<Renderer> BoundRenderer;
    float FlickerDuration = 0.2f;
    float FlickerOctave = 0.04f;  // half a blink
    Color FlickerColor = Color::FromBytes(255, 20, 20, 255);

    void Initialize(GameObject* owner) override;
    void Play(Vec3 position, float intensity) override;
    void Stop() override;
    void Reset() override;

    bool flickering() const { return flickering_; }

private:
    Routine Flicker(Color initialColor, Color flickerColor, float flickerSpeed, float flickerDuration);

    Ref<SetColor> setColor_;
    Color initialColor_;
    bool flickering_ = false;
    RoutineId routine_ = 0;
};

}  // namespace isle
