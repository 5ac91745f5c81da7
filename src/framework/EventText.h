#pragma once
// A short string held inside the event record, so that making or copying a record allocates
// nothing. Longer texts are kept whole on the heap.

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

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
        const char* mine = view().data();
        if (s.data() >= mine && s.data() < mine + size_) Assign(EventText(s).view());  // a part of itself
        else Assign(s);
    }

    std::string_view view() const { return heap_ ? std::string_view(heap_.get(), size_) : std::string_view(buf_, size_); }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // A text of up to 8 letters is one word with zeros after it, so a test against a short name
    // (the usual value: "Player", "RESTART", a runner's name) is one length and one word compare.
    bool Equals(std::string_view s) const {
        if (size_ != s.size()) return false;
        if (size_ <= 8) return LoadWord() == WordOf(s);
        return std::memcmp(size_ <= kInline ? buf_ : heap_.get(), s.data(), size_) == 0;
    }

    friend bool operator==(const EventText& a, const EventText& b) { return a.view() == b.view(); }
    friend bool operator==(const EventText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const EventText& a, const char* b) { return a.view() == std::string_view(b); }

private:
    void Take(EventText& o) noexcept {
        size_ = o.size_;
        heap_ = std::move(o.heap_);
        if (!heap_) std::memcpy(buf_, o.buf_, size_ < 8 ? 8 : size_);
        o.size_ = 0;
        o.StoreWord(0);
    }
    void Assign(std::string_view s) {
        size_ = s.size();
        if (size_ <= kInline) {
            heap_.reset();
            if (size_ <= 8) StoreWord(WordOf(s));
            else if (size_ <= 16) {
                std::memcpy(buf_, s.data(), 8);
                std::memcpy(buf_ + size_ - 8, s.data() + size_ - 8, 8);
            } else {
                std::memcpy(buf_, s.data(), size_);
            }
        } else {
            heap_ = std::make_unique<char[]>(size_);
            std::memcpy(heap_.get(), s.data(), size_);
        }
    }
    // The letters of a text of up to 8, zeros after them, as the first word of the room holds them.
    static uint64_t WordOf(std::string_view s) {
        const size_t n = s.size();
        const char* p = s.data();
        uint64_t w = 0;
        if (n >= 8) {
            std::memcpy(&w, p, 8);
        } else if (n >= 4) {
            uint32_t lo, hi;
            std::memcpy(&lo, p, 4);
            std::memcpy(&hi, p + n - 4, 4);
            w = lo | (uint64_t(hi) << ((n - 4) * 8));
        } else if (n > 0) {
            w = uint64_t(uint8_t(p[0])) | (uint64_t(uint8_t(p[n / 2])) << (n / 2 * 8)) |
                (uint64_t(uint8_t(p[n - 1])) << ((n - 1) * 8));
        }
        return w;
    }
    static_assert(std::endian::native == std::endian::little, "a short text's word is its letters in order");
    uint64_t LoadWord() const {
        uint64_t w;
        std::memcpy(&w, buf_, 8);
        return w;
    }
    void StoreWord(uint64_t w) { std::memcpy(buf_, &w, 8); }

    char buf_[kInline];  // only the first size_ bytes are ever read
    size_t size_ = 0;
    std::unique_ptr<char[]> heap_;
};

}  // namespace isle
