#pragma once
// The level card's button: hides the card, shows the heads-up display and starts play.

#include "engine/Component.h"

namespace isle {

class FadeOutScreenLevel : public Component {
public:
    void Start() override;
    void ButtonAction(bool state);
};

}  // namespace isle
