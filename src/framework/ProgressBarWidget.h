#pragma once
// A bar showing a value between a minimum and a maximum, addressed by the player it belongs to.

#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/TextLabel.h"

namespace isle {

class ProgressBarWidget : public Component {
public:
    ProgressBarWidget() { receivesFrameHooks_ = false; }

    std::string PlayerID;
    float BarProgress = 0;  // fill fraction in [0, 1]
    Ref<Image> ForegroundBar;  // optional; its fill follows BarProgress

    virtual void UpdateBar(float currentValue, float minValue, float maxValue);
};

// The framework's ammunition read-out for one player.
class AmmoDisplay : public Component {
public:
    AmmoDisplay() { receivesFrameHooks_ = false; }

    std::string PlayerID;
    Ref<TextLabel> TextDisplay;  // optional

    void UpdateTextDisplay(bool magazineBased, int totalAmmo, int maxAmmo, int ammoInMagazine, int magazineSize,
                           bool displayTotal);
    const std::string& shown() const { return shown_; }

private:
    std::string shown_;
};

// The fill fraction of a value; an empty or reversed range reads as empty rather than dividing by zero.
float BarFraction(float current, float min, float max);

}  // namespace isle
