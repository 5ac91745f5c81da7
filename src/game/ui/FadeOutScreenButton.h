#pragma once
// The start screen's button: hides the screen, shows the heads-up display and starts play.

#include "engine/Component.h"

namespace isle {

class FadeOutScreenButton : public Component {
public:
    void Start() override;
    void ButtonAction(bool state);
};

}  // namespace isle
