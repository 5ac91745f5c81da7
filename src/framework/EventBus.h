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
    // Delivers the record to the listeners in places [begin, end), which share this function and
    // are either of one exact type or all called through their virtual OnEvent.
    using Run = void (*)(EventBus&, size_t begin, size_t end, const E&);

    // Room for a crowded level's listeners from the start: one enabled in play grows nothing.
    explicit EventBus(World& world) : WorldSystem(world) {
        listeners_.reserve(1024);
        runs_.reserve(1024);
    }
    ~EventBus() override {
        for (auto* l : listeners_)
            if (l) l->bus_ = nullptr;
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
        listeners_.push_back(l);
        // A raise under way stops at the list's length as it began, so it never reaches this one.
        if (!runs_.empty() && runs_.back().run == run) runs_.back().end = listeners_.size();
        else runs_.push_back({run, listeners_.size() - 1, listeners_.size()});
    }

    void Remove(EventListener<E>* l) {
        auto it = Find(l);
        if (it == listeners_.end()) return;
        l->bus_ = nullptr;
        *it = nullptr;  // a walk under way steps over it
        holes_ = true;
        if (depth_ == 0) CloseHoles();  // else when the outermost raise ends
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
        const size_t n = listeners_.size();
        if (n == 0) return;
        const size_t runs = runs_.size();
        ++depth_;
        for (size_t r = 0; r < runs; ++r) {
            // Read afresh for every run and before its call: a listener that starts another may
            // move the table, and stretches the last run past where this raise stops.
            const RunOf& run = runs_[r];
            run.run(*this, run.begin, run.end < n ? run.end : n, e);
        }
        if (--depth_ == 0 && holes_) CloseHoles();
    }

    size_t ListenerCount() const {
        return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(), [](const auto* l) { return l; }));
    }
    bool IsListening(const EventListener<E>* l) const { return l && Find(l) != listeners_.end(); }

    // The current world's bus for this record type, or none when no world exists. The last one
    // asked for is kept, so a raise does not look it up among the world's systems each time.
    static EventBus* Current() {
        World* w = World::Current();
        if (w == cachedWorld_) [[likely]] return cachedBus_;  // none while no world exists
        return Cache(w);
    }

private:
    // Neighbours delivered by one function.
    struct RunOf {
        Run run;
        size_t begin, end;
    };

    template <class L>
    static constexpr bool Direct = !std::is_abstract_v<L> && requires(L* l, const E& e) { l->L::OnEvent(e); };

    // The list is read by place on every step: a listener may start others, which can move it.
    template <class L> static void Typed(EventBus& bus, size_t i, size_t end, const E& e) {
        for (; i < end; ++i)
            if (auto* l = bus.listeners_[i]) static_cast<L*>(l)->L::OnEvent(e);  // the exact type's own: no virtual call
    }
    static void Virtual(EventBus& bus, size_t i, size_t end, const E& e) {
        for (; i < end; ++i)
            if (auto* l = bus.listeners_[i]) l->OnEvent(e);
    }

    // Drops the places left empty, keeping every listener's delivery and order; neighbours that
    // come to share a delivery become one run. In place: a stop in play allocates nothing.
    [[gnu::noinline]] void CloseHoles() {
        size_t w = 0, rw = 0;
        for (size_t r = 0; r < runs_.size(); ++r) {
            const RunOf run = runs_[r];
            const size_t begin = w;
            for (size_t i = run.begin; i < run.end; ++i)
                if (listeners_[i]) listeners_[w++] = listeners_[i];
            if (w == begin) continue;
            if (rw > 0 && runs_[rw - 1].run == run.run) runs_[rw - 1].end = w;
            else runs_[rw++] = {run.run, begin, w};
        }
        listeners_.resize(w);
        runs_.resize(rw);
        holes_ = false;
    }

    [[gnu::noinline]] static EventBus* Cache(World* w) {
        cachedWorld_ = w;
        cachedBus_ = w ? &w->GetSystem<EventBus<E>>() : nullptr;
        return cachedBus_;
    }

    auto Find(const EventListener<E>* l) { return std::find(listeners_.begin(), listeners_.end(), l); }
    auto Find(const EventListener<E>* l) const { return std::find(listeners_.begin(), listeners_.end(), l); }

    std::vector<EventListener<E>*> listeners_;
    std::vector<RunOf> runs_;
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
