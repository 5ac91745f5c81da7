#pragma once
// A short string held inside the event record, so that making or copying a record allocates
// nothing. Longer texts are kept whole on the heap.

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace isle {

class EventText {
public:
    static constexpr size_t kInline = 47;

    EventText() { StoreWord(0); }
    EventText(std::string_view s) { Assign(s); }
    EventText(const char* s) { Assign(s ? std::string_view(s) : std::string_view()); }
    EventText(const std::string& s) { Assign(s); }
    EventText(const EventText& o) { Assign(o.view()); }
    EventText& operator=(const EventText& o) {
        if (this != &o) Assign(o.view());
        return *this;
    }
    // A text moved away from reads empty rather than past its inline buffer.
    EventText(EventText&& o) noexcept { Take(o); }
    EventText& operator=(EventText&& o) noexcept {
        if (this != &o) Take(o);
        return *this;
    }
    // Straight into this text, without a text in between.
    void Set(std::string_view s) {
        const char* mine = data();
        if (s.data() >= mine && s.data() < mine + size_) Assign(EventText(s).view());  // a part of itself
        else Assign(s);
    }

    std::string_view view() const { return {data(), size_}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // A text of under 8 letters is one word, its length in the first byte and zeros after its
    // letters, so a test against a short text (the usual value: "Player", a runner's name) is one
    // compare of two words: the length, the letters and (for a value) its absence at once.
    bool Equals(std::string_view s) const {
        if (s.size() < 8) return LoadWord() == KeyOf(s);
        return size_ == s.size() && std::memcmp(data(), s.data(), size_) == 0;
    }

    friend bool operator==(const EventText& a, const EventText& b) { return a.view() == b.view(); }
    friend bool operator==(const EventText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const EventText& a, const char* b) { return a.view() == std::string_view(b); }

private:
    friend class OptionalEventText;
    // The first byte: the length of a text under 8 letters, kLong for a longer one, kAbsent for a
    // value that is not there (which reads as the empty text and equals no text).
    static constexpr uint8_t kLong = 8, kAbsent = 0xff;

    const char* data() const { return heap_ ? heap_.get() : room_ + 1; }
    bool Absent() const { return uint8_t(room_[0]) == kAbsent; }
    void MakeAbsent() {
        heap_.reset();
        size_ = 0;
        StoreWord(kAbsent);
    }

    void Take(EventText& o) noexcept {
        size_ = o.size_;
        heap_ = std::move(o.heap_);
        std::memcpy(room_, o.room_, heap_ || size_ < 8 ? 8 : 1 + size_);
        if (Absent()) room_[0] = 0;  // a text taken from a missing value is the empty one
        o.size_ = 0;
        o.StoreWord(0);
    }
    // Texts of up to 16 letters (every event name, the usual values) where they are made, so a
    // literal comes down to a store or two; longer ones out of line.
    void Assign(std::string_view s) {
        const char* p = s.data();
        const size_t n = s.size();
        if (n > 16) return AssignLonger(s);
        heap_.reset();
        size_ = n;
        if (n < 8) {
            StoreWord(KeyOf(s));
        } else {
            room_[0] = char(kLong);
            std::memcpy(room_ + 1, p, 8);
            std::memcpy(room_ + 1 + n - 8, p + n - 8, 8);
        }
    }
    [[gnu::noinline]] void AssignLonger(std::string_view s) {
        size_ = s.size();
        StoreWord(kLong);
        if (size_ <= kInline) {
            heap_.reset();
            std::memcpy(room_ + 1, s.data(), size_);
        } else {
            heap_.reset(new char[size_]);
            std::memcpy(heap_.get(), s.data(), size_);
        }
    }
    // A text of under 8 letters as the first word of the room holds it: length, letters, zeros.
    static uint64_t KeyOf(std::string_view s) {
        const size_t n = s.size();
        const char* p = s.data();
        uint64_t w = 0;
        if (n >= 4) {
            uint32_t lo, hi;
            std::memcpy(&lo, p, 4);
            std::memcpy(&hi, p + n - 4, 4);
            w = lo | (uint64_t(hi) << ((n - 4) * 8));
        } else if (n > 0) {
            w = uint64_t(uint8_t(p[0])) | (uint64_t(uint8_t(p[n / 2])) << (n / 2 * 8)) |
                (uint64_t(uint8_t(p[n - 1])) << ((n - 1) * 8));
        }
        return n | (w << 8);
    }
    static_assert(std::endian::native == std::endian::little, "a short text's word is its letters in order");
    uint64_t LoadWord() const {
        uint64_t w;
        std::memcpy(&w, room_, 8);
        return w;
    }
    void StoreWord(uint64_t w) { std::memcpy(room_, &w, 8); }

    char room_[1 + kInline];  // the length byte, then the letters; only the first word and the letters are read
    size_t size_ = 0;
    std::unique_ptr<char[]> heap_;
};

// An event's value: a text, or none at all, which is not the empty text. Reads as an optional
// text does; "none" is kept in the text's own first word, so comparing a value with a short text
// is still one compare.
class OptionalEventText {
public:
    OptionalEventText() { text_.MakeAbsent(); }
    OptionalEventText(std::nullopt_t) : OptionalEventText() {}
    template <class T>
        requires(std::is_constructible_v<EventText, T &&> && !std::is_same_v<std::remove_cvref_t<T>, OptionalEventText>)
    OptionalEventText(T&& text) : text_(std::forward<T>(text)) {}
    OptionalEventText(const OptionalEventText& o) : OptionalEventText() { *this = o; }
    OptionalEventText(OptionalEventText&& o) noexcept : OptionalEventText() { *this = std::move(o); }
    OptionalEventText& operator=(const OptionalEventText& o) {
        if (!o) reset();
        else if (this != &o) text_ = o.text_;
        return *this;
    }
    // As with any optional, what was moved from keeps saying whether it holds a text.
    OptionalEventText& operator=(OptionalEventText&& o) noexcept {
        if (!o) reset();
        else if (this != &o) text_ = std::move(o.text_);
        return *this;
    }
    OptionalEventText& operator=(std::nullopt_t) {
        reset();
        return *this;
    }
    template <class T>
        requires(std::is_constructible_v<EventText, T &&> && !std::is_same_v<std::remove_cvref_t<T>, OptionalEventText>)
    OptionalEventText& operator=(T&& text) {
        emplace(std::forward<T>(text));
        return *this;
    }

    EventText& emplace(std::string_view s) {
        text_.Set(s);
        return text_;
    }
    EventText& emplace(EventText&& t) {
        text_ = std::move(t);
        return text_;
    }
    EventText& emplace(const EventText& t) { return emplace(t.view()); }
    EventText& emplace(const std::string& s) { return emplace(std::string_view(s)); }
    EventText& emplace(const char* s) { return emplace(s ? std::string_view(s) : std::string_view()); }
    void reset() { text_.MakeAbsent(); }

    bool has_value() const { return !text_.Absent(); }
    explicit operator bool() const { return has_value(); }
    // Without a text these read the empty one.
    const EventText& operator*() const { return text_; }
    const EventText* operator->() const { return &text_; }
    EventText& operator*() { return text_; }
    EventText* operator->() { return &text_; }

    // As an optional compares: a value equals a text only when it holds that whole text.
    friend bool operator==(const OptionalEventText& v, std::string_view s) { return v.text_.Equals(s); }

private:
    EventText text_;
};

}  // namespace isle
