#pragma once
// An ordered list of callbacks bound to a control (a button's tap, an input field's end of
// editing), run in the order they were added. Listeners added while it runs wait for the next
// run; listeners removed while it runs are skipped.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace isle {

template <class... Args>
class BasicActionList {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = size_t;

    ListenerId AddListener(Listener fn) {
        ListenerId id = ++lastId_;
        entries_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto& e : entries_)
            if (e.id == id) e.fn = nullptr;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e.fn = nullptr;
        Compact();
    }
    int ListenerCount() const {
        int n = 0;
        for (auto& e : entries_) n += e.fn ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count && i < entries_.size(); ++i) {
            if (entries_[i].fn) entries_[i].fn(args...);
        }
        --depth_;
        Compact();
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    void Compact() {
        if (depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
    }
    std::vector<Entry> entries_;
    ListenerId lastId_ = 0;
    int depth_ = 0;
};

using ActionList = BasicActionList<>;
template <class T> using ActionList1 = BasicActionList<T>;

}  // namespace isle
