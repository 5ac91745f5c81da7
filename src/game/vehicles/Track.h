#pragma once
// Sets a track up from the names its designer gave its parts: "%physics" parts become loose props,
// "%billboard" parts lose their mesh collider, "%water" parts lose it and cast no shadow.

#include "engine/Component.h"

namespace isle {

class Track : public Component {
public:
    void Awake() override;
};

}  // namespace isle
