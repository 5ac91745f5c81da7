#pragma once
// The player's own name: shown from the settings store, edited in a text field and kept there.

#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/TextLabel.h"

namespace isle {

class NameChange : public Component {
public:
    static constexpr const char* CurPlayer_PPK = "CurPlayer";

    Ref<TextLabel> UserName;
    Ref<InputField> UserNameInput;

    void Start() override;
    // Bound to the name field's confirm control; any text is taken, the empty one too.
    void SetName();
};

}  // namespace isle
