#pragma once
// A one-line text box: a tap focuses it, typing edits it, and leaving it (Return, or a tap
// elsewhere) ends the edit and runs onEndEdit with the text.

#include <string>
#include <string_view>

#include "engine/ActionList.h"
#include "engine/Component.h"

namespace isle {

class InputField : public Component {
public:
    InputField() { receivesFrameHooks_ = false; }

    std::string text;
    int characterLimit = 0;  // 0: no limit
    bool interactable = true;
    ActionList1<std::string> onValueChanged;
    ActionList1<std::string> onEndEdit;

    bool isFocused() const { return focused_; }
    void Focus();
    // Typed text, cut to the limit (in whole UTF-8 characters).
    void AppendText(std::string_view typed);
    void Backspace();
    // Sets the text as a program would, without the edit actions.
    void SetTextWithoutNotify(std::string t);
    // Ends the edit: unfocuses and runs onEndEdit with the text, if focused.
    void EndEdit();

protected:
    void OnDisable() override;

private:
    bool focused_ = false;
};

}  // namespace isle
