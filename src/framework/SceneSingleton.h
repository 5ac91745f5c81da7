#pragma once
// A component of which a scene has one: the first instance registers itself when it is added and
// is reached from anywhere through its class.

#include <typeindex>

#include "engine/World.h"

namespace isle {

template <class T>
class SceneSingleton : public Component {
public:
    // The scene's instance, or none.
    static T* Instance() {
        World* w = World::Current();
        return w ? static_cast<T*>(w->GetSingleton(std::type_index(typeid(T)))) : nullptr;
    }
    static bool HasInstance() { return Instance() != nullptr; }

protected:
    void OnAttach() override {
        if (!Instance()) world().SetSingleton(std::type_index(typeid(T)), static_cast<T*>(this));
    }
};

}  // namespace isle
