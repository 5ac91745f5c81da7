#pragma once
// The player's own name: shown from the settings store, edited in a text field and kept there.

#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/TextLabel.h"

namespace isle {

class NameChange : public Component {
public:
    static constexpr const char* CurPlayer_PPK = "CurPlayer";

    Ref<TextLabel> UserName;
    Ref<InputField> UserNameInput;

    // The stored name as the game font can draw it (control characters and line breaks dropped),
    // or `fallback` when the store holds none or a value that is not text. Every place that shows
    // the name reads it here.
    static std::string StoredName(std::string_view fallback);

    void Start() override;
    // Bound to the name field's confirm control; any text is taken, the empty one too.
    void SetName();
};

}  // namespace isle
