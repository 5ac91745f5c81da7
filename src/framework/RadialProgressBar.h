#pragma once
// A round gauge (the dash bar) showing a value between a minimum and a maximum.

#include <string>

#include "engine/Component.h"

namespace isle {

class RadialProgressBar : public Component {
public:
    RadialProgressBar() { receivesFrameHooks_ = false; }

    std::string PlayerID;
    float BarProgress = 0;

    void UpdateBar(float currentValue, float minValue, float maxValue);
};

}  // namespace isle
