#pragma once
// A one-line text box: a tap focuses it with the caret at the end, typing goes in at the caret
// (BackSpace and Delete take a letter either side of it, the arrows, Home and End move it), and
// leaving it (Return, or a tap elsewhere) ends the edit and runs onEndEdit with the text. With
// selectAllOnFocus the whole text is taken up by the tap: the first letter typed, BackSpace or
// Delete replaces it, and a move of the caret keeps it.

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
    bool selectAllOnFocus = false;
    ActionList1<std::string> onValueChanged;
    ActionList1<std::string> onEndEdit;

    bool isFocused() const { return focused_; }
    // The whole text taken up by the focusing tap, until typing replaces it or the caret moves.
    bool allSelected() const { return selected_; }
    void Focus();
    // Typed text, put in at the caret and cut to the limit (in whole UTF-8 characters).
    void AppendText(std::string_view typed);
    void Backspace();  // the character before the caret
    void Delete();     // the character after it
    // The caret, in characters from the start; moves are held to the text.
    int caretPosition() const { return caret_; }
    size_t caretByte() const;  // where the caret stands in `text`, in bytes
    void MoveCaret(int characters);
    void MoveCaretToStart();
    void MoveCaretToEnd();
    // Sets the text as a program would, without the edit actions.
    void SetTextWithoutNotify(std::string t);
    // Ends the edit: unfocuses and runs onEndEdit with the text, if focused.
    void EndEdit();
    // Ends the edit as Escape does: the text goes back to what it was when the edit began.
    void CancelEdit();

protected:
    void OnDisable() override;

private:
    bool focused_ = false;
    bool selected_ = false;
    int caret_ = 0;
    std::string before_;  // the text when the edit began

    bool DropSelectedText();
};

}  // namespace isle
