#include "engine/InputField.h"

namespace isle {

namespace {
// Bytes of the whole UTF-8 characters of `s` that fit within `limit` characters.
size_t Utf8Prefix(std::string_view s, size_t limit) {
    size_t chars = 0, i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > s.size()) break;  // a cut-off character is dropped
        if (chars == limit) break;
        i += len;
        ++chars;
    }
    return i;
}
size_t Utf8Length(std::string_view s) { return Utf8Prefix(s, s.size()); }
size_t CountChars(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

void InputField::Focus() {
    if (interactable) focused_ = true;
}

void InputField::AppendText(std::string_view typed) {
    if (!focused_ || typed.empty()) return;
    std::string next = text;
    next.append(typed.substr(0, Utf8Length(typed)));
    if (characterLimit > 0) next.resize(Utf8Prefix(next, static_cast<size_t>(characterLimit)));
    if (next == text) return;
    text = std::move(next);
    onValueChanged.Invoke(text);
}

void InputField::Backspace() {
    if (!focused_ || text.empty()) return;
    size_t n = CountChars(text);
    text.resize(Utf8Prefix(text, n - 1));
    onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(std::string t) {
    if (characterLimit > 0) t.resize(Utf8Prefix(t, static_cast<size_t>(characterLimit)));
    text = std::move(t);
}

void InputField::EndEdit() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(text);
}

void InputField::OnDisable() { focused_ = false; }

}  // namespace isle
