#pragma once
// The name label over a computer competitor: a generated name, drawn once at its first frame.

#include "engine/GameObject.h"
#include "engine/TextLabel.h"

namespace isle {

class PlayerUIMgr : public Component {
public:
    Ref<TextLabel> NamePlayerTMP;
    bool SetRandomName = true;

    void Start() override;
};

}  // namespace isle
