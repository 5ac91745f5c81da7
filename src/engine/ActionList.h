#pragma once
// An ordered list of callbacks bound to a control (a button's tap, an input field's end of
// editing), run in the order they were added. Listeners added while it runs wait for the next
// run; listeners removed while it runs are skipped. A running listener may take itself off, and a
// run started from inside it does not call it again.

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
        const bool empty = !fn;
        entries_.push_back({id, std::move(fn), empty});
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto& e : entries_)
            if (e.id == id) Remove(e);
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) Remove(e);
        Compact();
    }
    int ListenerCount() const {
        int n = 0;
        for (auto& e : entries_) n += e.removed ? 0 : 1;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count && i < entries_.size(); ++i) {
            if (entries_[i].removed || !entries_[i].fn) continue;  // an empty one is running further out
            // Held here while it runs: it may take itself off or add others, which moves the list.
            Listener fn = std::move(entries_[i].fn);
            fn(args...);
            if (!entries_[i].removed) entries_[i].fn = std::move(fn);
        }
        --depth_;
        Compact();
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
        bool removed = false;
    };
    static void Remove(Entry& e) {
        e.fn = nullptr;
        e.removed = true;
    }
    void Compact() {
        if (depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }
    std::vector<Entry> entries_;
    ListenerId lastId_ = 0;
    int depth_ = 0;
};

using ActionList = BasicActionList<>;
template <class T> using ActionList1 = BasicActionList<T>;

}  // namespace isle
