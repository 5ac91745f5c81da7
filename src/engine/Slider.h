#pragma once
// A value between a minimum and a maximum shown as a bar: level progress, boss lives.

#include "engine/ActionList.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace isle {

class Image;

class Slider : public Component {
public:
    Slider() { receivesFrameHooks_ = false; }

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<Image> fillImage;  // optional; its fill amount follows normalizedValue
    ActionList1<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to [minValue, maxValue] (whichever way round they are) and rounded with wholeNumbers.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0..1 between the ends; 0 when they are equal.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // Moves the ends and clamps the value into them again.
    void SetMinValue(float v);
    void SetMaxValue(float v);

private:
    bool Apply(float v);
    void UpdateFill() const;
    float value_ = 0;
};

}  // namespace isle
