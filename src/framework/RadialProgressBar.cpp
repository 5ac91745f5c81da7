/*
 * Sets the gauge's fill through BarFraction, so it treats empty ranges just as the straight bar
 * does.
 */
#include "framework/RadialProgressBar.h"

#include "framework/ProgressBarWidget.h"

namespace isle {

void RadialProgressBar::UpdateBar(float currentValue, float minValue, float maxValue) {
    BarProgress = BarFraction(currentValue, minValue, maxValue);
    if (Fill) Fill->SetFillAmount(BarProgress);
}

}  // namespace isle
