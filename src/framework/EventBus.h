#pragma once
// Synchronous, re-entrant delivery of one record type to its listeners, in the order they started
// listening. A listener added during a delivery waits for the next raise; one removed during a
// delivery gets nothing more. A raise walks one flat list in place, hands every listener the same
// record and allocates nothing; neighbours of one exact type are called directly, in one loop.

#include <algorithm>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/World.h"

namespace isle {

template <class E> class EventBus;

template <class E>
class EventListener {
public:
    virtual ~EventListener() { StopListening(); }

    // Leaves the bus it listens on, if any.
    void StopListening() {
        if (bus_) bus_->Remove(this);
    }
    // Runs inside the bus's delivery; may raise further events (delivered in full before the next
    // listener of this one) and start or stop listening. The record is shared by every listener and
    // lives for this call only: a listener that keeps it copies it.
    virtual void OnEvent(const E& event) = 0;

private:
    friend class EventBus<E>;
    EventBus<E>* bus_ = nullptr;
};

template <class E>
class EventBus final : public WorldSystem {
public:
    // Delivers the record to the listeners from place `i` on that share this function, and returns
    // the place after the last one it reached. `n` is where the raise under way ends.
    using Run = size_t (*)(EventBus&, size_t i, size_t n, const E&);

    // Room for a crowded level's listeners from the start: one enabled in play grows nothing.
    explicit EventBus(World& world) : WorldSystem(world) { entries_.reserve(1024); }
    ~EventBus() override {
        for (auto& en : entries_)
            if (en.listener) en.listener->bus_ = nullptr;
        if (cachedBus_ == this) {
            cachedBus_ = nullptr;
            cachedWorld_ = nullptr;
        }
    }

    void Add(EventListener<E>* l) { Add(l, &Virtual); }
    // With the delivery `RunFor` picked for the listener's type.
    void Add(EventListener<E>* l, Run run) {
        if (!l || IsListening(l)) return;
        if (l->bus_ && l->bus_ != this) l->bus_->Remove(l);
        l->bus_ = this;
        entries_.push_back({run, l});
    }

    void Remove(EventListener<E>* l) {
        auto it = Find(l);
        if (it == entries_.end()) return;
        l->bus_ = nullptr;
        if (depth_ > 0) {
            *it = {&Skip, nullptr};  // the walk under way steps over it; closed when it ends
            holes_ = true;
        } else {
            entries_.erase(it);
        }
    }

    // The delivery for a listener whose static type is L: when L is its exact type, OnEvent is
    // called directly, and neighbours of that type are walked in one loop without an indirect call
    // each; otherwise through the listener's virtual OnEvent. Asked once the listener is fully made.
    template <class L> static Run RunFor(EventListener<E>* l) {
        if constexpr (Direct<L>) {
            if (typeid(*l) == typeid(L)) return &Typed<L>;
        }
        return &Virtual;
    }

    void Raise(const E& e) {
        const size_t n = entries_.size();
        if (n == 0) return;
        ++depth_;
        for (size_t i = 0; i < n;) i = entries_[i].run(*this, i, n, e);
        if (--depth_ == 0 && holes_) {
            std::erase_if(entries_, [](const Entry& en) { return en.listener == nullptr; });
            holes_ = false;
        }
    }

    size_t ListenerCount() const {
        return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& en) { return en.listener; }));
    }
    bool IsListening(const EventListener<E>* l) const { return l && Find(l) != entries_.end(); }

    // The current world's bus for this record type, or none when no world exists. The last one
    // asked for is kept, so a raise does not look it up among the world's systems each time.
    static EventBus* Current() {
        World* w = World::Current();
        if (!w) return nullptr;
        if (w != cachedWorld_) {
            cachedBus_ = &w->GetSystem<EventBus<E>>();
            cachedWorld_ = w;
        }
        return cachedBus_;
    }

private:
    struct Entry {
        Run run;
        EventListener<E>* listener;  // null where one stopped during a raise
    };

    template <class L>
    static constexpr bool Direct = !std::is_abstract_v<L> && requires(L* l, const E& e) { l->L::OnEvent(e); };

    template <class L> static size_t Typed(EventBus& bus, size_t i, size_t n, const E& e) {
        do {
            L* l = static_cast<L*>(bus.entries_[i].listener);
            ++i;
            l->L::OnEvent(e);  // the exact type's own: no virtual call
        } while (i < n && bus.entries_[i].run == &Typed<L>);
        return i;
    }
    static size_t Virtual(EventBus& bus, size_t i, size_t, const E& e) {
        bus.entries_[i].listener->OnEvent(e);
        return i + 1;
    }
    static size_t Skip(EventBus&, size_t i, size_t, const E&) { return i + 1; }

    auto Find(const EventListener<E>* l) {
        return std::find_if(entries_.begin(), entries_.end(), [l](const Entry& en) { return en.listener == l; });
    }
    auto Find(const EventListener<E>* l) const {
        return std::find_if(entries_.begin(), entries_.end(), [l](const Entry& en) { return en.listener == l; });
    }

    std::vector<Entry> entries_;
    int depth_ = 0;
    bool holes_ = false;
    static inline World* cachedWorld_ = nullptr;
    static inline EventBus* cachedBus_ = nullptr;
};

template <class E>
void EventStartListening(EventListener<E>* l) {
    if (auto* bus = EventBus<E>::Current()) bus->Add(l);
}

// Started from a known listener type, which the bus may call directly.
template <class E, class L>
    requires(std::is_base_of_v<EventListener<E>, L> && !std::is_same_v<L, EventListener<E>>)
void EventStartListening(L* l) {
    if (auto* bus = EventBus<E>::Current()) bus->Add(l, EventBus<E>::template RunFor<L>(l));
}

template <class E>
void EventStopListening(EventListener<E>* l) {
    if (l) l->StopListening();
}

template <class E>
void EventRaise(const E& e) {
    if (auto* bus = EventBus<E>::Current()) bus->Raise(e);
}

// Listening while a component is enabled: a member of the component, which starts listening right
// after the component's OnEnable and stops right before its OnDisable (destruction included). Replaces
// hand-written start and stop pairs:
//     class Foo : public Component, public GameEventListener {
//         void OnEvent(const GameEvent& e) override;
//         EventSubscription<GameEvent> events_{this};
//     };
template <class E>
class EventSubscription final : public EnabledHook {
public:
    template <class C>
    explicit EventSubscription(C* self)
        : EnabledHook(self), listener_(self), runFor_(&EventBus<E>::template RunFor<C>) {}
    void OwnerEnabled() override {
        if (auto* bus = EventBus<E>::Current()) bus->Add(listener_, runFor_(listener_));
    }
    void OwnerDisabled() override { listener_->StopListening(); }

private:
    EventListener<E>* listener_;
    typename EventBus<E>::Run (*runFor_)(EventListener<E>*);
};

}  // namespace isle
