#pragma once
// A short string held inside the event record, so that copying a record into each listener
// allocates nothing. Longer texts are kept whole on the heap.

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace isle {

class EventText {
public:
    static constexpr size_t kInline = 47;

    EventText() = default;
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

    friend bool operator==(const EventText& a, const EventText& b) { return a.view() == b.view(); }
    friend bool operator==(const EventText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const EventText& a, const char* b) { return a.view() == std::string_view(b); }

private:
    void Take(EventText& o) noexcept {
        size_ = o.size_;
        heap_ = std::move(o.heap_);
        if (!heap_ && size_) std::memcpy(buf_, o.buf_, size_);
        o.size_ = 0;
    }
    void Assign(std::string_view s) {
        size_ = s.size();
        if (size_ <= kInline) {
            heap_.reset();
            if (size_) std::memcpy(buf_, s.data(), size_);
        } else {
            heap_ = std::make_unique<char[]>(size_);
            std::memcpy(heap_.get(), s.data(), size_);
        }
    }
    char buf_[kInline];  // only the first size_ bytes are ever read
    size_t size_ = 0;
    std::unique_ptr<char[]> heap_;
};

}  // namespace isle
