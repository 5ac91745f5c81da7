#pragma once
// Synchronous, re-entrant delivery of one record type to its listeners, in the order they started
// listening. A listener added during a delivery waits for the next raise; one removed during a
// delivery gets nothing more. A raise walks the list in place, hands every listener the same record
// and allocates nothing: one indirect call a listener.

#include <algorithm>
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
    using WorldSystem::WorldSystem;
    ~EventBus() override {
        for (auto* l : listeners_)
            if (l) l->bus_ = nullptr;
    }

    void Add(EventListener<E>* l) {
        if (!l || std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) return;
        if (l->bus_ && l->bus_ != this) l->bus_->Remove(l);
        l->bus_ = this;
        listeners_.push_back(l);
    }

    void Remove(EventListener<E>* l) {
        auto it = std::find(listeners_.begin(), listeners_.end(), l);
        if (it == listeners_.end()) return;
        l->bus_ = nullptr;
        if (depth_ > 0) {
            *it = nullptr;  // the walk under way skips the hole; closed when it ends
            holes_ = true;
        } else {
            listeners_.erase(it);
        }
    }

    void Raise(const E& e) {
        const size_t n = listeners_.size();
        if (n == 0) return;
        ++depth_;
        for (size_t i = 0; i < n; ++i) {
            EventListener<E>* l = listeners_[i];
            if (l) l->OnEvent(e);
        }
        if (--depth_ == 0 && holes_) {
            std::erase(listeners_, nullptr);
            holes_ = false;
        }
    }

    size_t ListenerCount() const {
        return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(), [](auto* l) { return l; }));
    }
    bool IsListening(const EventListener<E>* l) const {
        return std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end();
    }

    // The current world's bus for this record type, or none when no world exists.
    static EventBus* Current() {
        World* w = World::Current();
        return w ? &w->GetSystem<EventBus<E>>() : nullptr;
    }

private:
    std::vector<EventListener<E>*> listeners_;
    int depth_ = 0;
    bool holes_ = false;
};

template <class E>
void EventStartListening(EventListener<E>* l) {
    if (auto* bus = EventBus<E>::Current()) bus->Add(l);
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
    explicit EventSubscription(C* self) : EnabledHook(self), listener_(self) {}
    void OwnerEnabled() override { EventStartListening(listener_); }
    void OwnerDisabled() override { listener_->StopListening(); }

private:
    EventListener<E>* listener_;
};

}  // namespace isle
