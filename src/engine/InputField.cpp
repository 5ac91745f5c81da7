#include "engine/InputField.h"

#include <algorithm>

namespace isle {

namespace {
struct Span {
    size_t bytes = 0, chars = 0;
};
// The whole UTF-8 characters at the start of `s`, at most `limit` of them; a cut-off character
// at the end is not one.
Span Utf8Walk(std::string_view s, size_t limit) {
    Span at;
    while (at.bytes < s.size() && at.chars < limit) {
        unsigned char c = static_cast<unsigned char>(s[at.bytes]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (at.bytes + len > s.size()) break;
        at.bytes += len;
        ++at.chars;
    }
    return at;
}
size_t Utf8Prefix(std::string_view s, size_t limit) { return Utf8Walk(s, limit).bytes; }
size_t Utf8Length(std::string_view s) { return Utf8Prefix(s, s.size()); }
size_t CountChars(std::string_view s) { return Utf8Walk(s, s.size()).chars; }
}  // namespace

void InputField::Focus() {
    if (!interactable) return;
    const bool starts = !focused_;
    if (starts) before_ = text;
    focused_ = true;
    MoveCaretToEnd();
    if (starts && selectAllOnFocus && !text.empty()) selected_ = true;
}

// Typing over the whole text taken up by the focusing tap: it goes, the caret at the start.
bool InputField::DropSelectedText() {
    if (!selected_) return false;
    selected_ = false;
    text.clear();
    caret_ = 0;
    return true;
}

void InputField::CancelEdit() {
    if (!focused_) return;
    if (text != before_) {
        text = before_;
        onValueChanged.Invoke(text);
    }
    MoveCaretToEnd();
    EndEdit();
}

void InputField::MoveCaret(int characters) {
    if (characters != 0) selected_ = false;
    const int n = static_cast<int>(CountChars(text));
    caret_ = std::clamp(caret_ + characters, 0, n);
}

size_t InputField::caretByte() const { return Utf8Prefix(text, static_cast<size_t>(std::max(caret_, 0))); }

void InputField::MoveCaretToEnd() {
    selected_ = false;
    caret_ = static_cast<int>(CountChars(text));
}

void InputField::MoveCaretToStart() {
    selected_ = false;
    caret_ = 0;
}

void InputField::AppendText(std::string_view typed) {
    if (!focused_ || typed.empty()) return;
    DropSelectedText();
    MoveCaret(0);  // the text may have been set from outside
    const std::string_view whole = typed.substr(0, Utf8Length(typed));
    const size_t at = Utf8Prefix(text, static_cast<size_t>(caret_));
    size_t fits = whole.size();
    // At the limit the typed text is cut, never what stands after the caret.
    if (characterLimit > 0) {
        const size_t room = static_cast<size_t>(characterLimit) - std::min(CountChars(text), static_cast<size_t>(characterLimit));
        fits = Utf8Prefix(whole, room);
    }
    if (fits == 0) return;
    text.insert(at, whole.substr(0, fits));
    caret_ += static_cast<int>(CountChars(whole.substr(0, fits)));
    onValueChanged.Invoke(text);
}

void InputField::Backspace() {
    if (focused_ && DropSelectedText()) {
        onValueChanged.Invoke(text);
        return;
    }
    MoveCaret(0);
    if (!focused_ || caret_ <= 0) return;
    const size_t from = Utf8Prefix(text, static_cast<size_t>(caret_ - 1));
    const size_t to = Utf8Prefix(text, static_cast<size_t>(caret_));
    text.erase(from, to - from);
    --caret_;
    onValueChanged.Invoke(text);
}

void InputField::Delete() {
    if (focused_ && DropSelectedText()) {
        onValueChanged.Invoke(text);
        return;
    }
    MoveCaret(0);
    if (!focused_ || caret_ >= static_cast<int>(CountChars(text))) return;
    const size_t from = Utf8Prefix(text, static_cast<size_t>(caret_));
    const size_t to = Utf8Prefix(text, static_cast<size_t>(caret_ + 1));
    text.erase(from, to - from);
    onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(std::string t) {
    t.resize(characterLimit > 0 ? Utf8Prefix(t, static_cast<size_t>(characterLimit)) : Utf8Length(t));
    selected_ = false;
    // A caret at the end stays there; one inside keeps its place as far as the text goes.
    const bool atEnd = caret_ >= static_cast<int>(CountChars(text));
    text = std::move(t);
    if (atEnd) MoveCaretToEnd();
    else MoveCaret(0);
}

void InputField::EndEdit() {
    if (!focused_) return;
    focused_ = false;
    selected_ = false;
    onEndEdit.Invoke(text);
}

void InputField::OnDisable() {
    focused_ = false;
    selected_ = false;
}

}  // namespace isle
