/*
 * Converts values into a bar's fill fraction and ammunition counts into the text of a label,
 * keeping the result even when no image or label is attached.
 */
#include "framework/ProgressBarWidget.h"

#include <cmath>
#include <string>

#include "engine/Math.h"

namespace isle {

float BarFraction(float current, float min, float max) {
    // Written as a negation so that a NaN bound also reads as empty. Otherwise 30 between 20 and
    // 40 gives 0.5.
    if (!(max > min) || !std::isfinite(current)) return 0.f;
    return math::Clamp01((current - min) / (max - min));
}

void ProgressBarWidget::UpdateBar(float currentValue, float minValue, float maxValue) {
    BarProgress = BarFraction(currentValue, minValue, maxValue);
    if (ForegroundBar) ForegroundBar->SetFillAmount(BarProgress);
}

void AmmoDisplay::UpdateTextDisplay(bool magazineBased, int totalAmmo, int maxAmmo, int ammoInMagazine,
                                    int magazineSize, bool displayTotal) {
    if (magazineBased) {
        shown_ = std::to_string(ammoInMagazine) + "/" + std::to_string(magazineSize);
        // The total includes the magazine: 30 in all with 10 of 12 loaded shows "10/12 - 20".
        if (displayTotal) shown_ += " - " + std::to_string(totalAmmo - ammoInMagazine);
    } else {
        shown_ = std::to_string(totalAmmo) + "/" + std::to_string(maxAmmo);
    }
    if (TextDisplay) TextDisplay->text = shown_;
}

}  // namespace isle
