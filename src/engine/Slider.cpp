/*
 * Keeps a number between two ends, shows its position through the fill image and reports changes;
 * every setter goes through Apply.
 */
#include "engine/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Image.h"

namespace isle {

bool Slider::Apply(float v) {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through clamp and compare as changed each time.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value, since the ends may have moved.
    UpdateFill();
    return changed;
}

void Slider::UpdateFill() const {
    if (Image* img = fillImage.Get()) img->SetFillAmount(normalizedValue());
}

void Slider::SetValue(float v) {
    if (Apply(v)) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) { Apply(v); }

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0;
    // Reversed ends work too: from 10 to 0, value 4 gives -6 / -10 = 0.6.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f)); }

void Slider::SetMinValue(float v) {
    minValue = v;
    SetValue(value_);
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    SetValue(value_);
}

}  // namespace isle
