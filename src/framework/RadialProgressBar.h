#pragma once
// A round gauge (the dash bar) showing a value between a minimum and a maximum.

#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Object.h"

namespace isle {

class RadialProgressBar : public Component {
public:
    RadialProgressBar() { receivesFrameHooks_ = false; }

    std::string PlayerID;
    float BarProgress = 0;
    Ref<Image> Fill;  // optional, a radial fill; follows BarProgress

    void UpdateBar(float currentValue, float minValue, float maxValue);
};

}  // namespace isle
