#pragma once
// A named object of the scene: a transform, components, a tag, a layer and an active flag.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace isle {

class World;

namespace detail {
// A component as a T, or null. Whether a concrete component type is a T is remembered per type:
// dynamic_cast walks the class tree comparing type names, and lookups run many times a frame.
// Scene objects are touched on the main thread only, so the lists need no lock.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>) {
        struct Known {
            const std::type_info* type;
            bool is;
        };
        static constexpr int kTypes = 64;  // more concrete types than that are asked the long way
        static Known known[kTypes];
        static int count = 0;
        const std::type_info* type = &typeid(*c);
        for (int i = 0; i < count; ++i)
            if (known[i].type == type) return known[i].is ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        if (count < kTypes) known[count++] = {type, t != nullptr};
        return t;
    } else {
        return dynamic_cast<T*>(c);
    }
}
}  // namespace detail

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    ~GameObject() override;

    World& world() const { return *world_; }
    Transform* transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Adds a component. `init` (optional) runs before Awake, so fields can be set first.
    template <class T, class Init>
    T* AddComponent(Init&& init) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>();
        T* c = owned.get();
        init(*c);
        Attach(std::move(owned));
        return c;
    }
    template <class T>
    T* AddComponent() {
        return AddComponent<T>([](T&) {});
    }

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    }
    // Depth first, this object first; inactive children only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->Children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // The same ones in the same order, each handed to `f` without a list; `f` must not add or take
    // away objects or components below this one.
    template <class T, class F> void ForEachComponentInChildren(F&& f, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (size_t i = 0; i < components_.size(); ++i)
            if (auto* t = detail::ComponentAs<T>(components_[i].get()); t && !components_[i]->IsDestroyed()) f(t);
        for (Transform* child : transform_->Children())
            child->gameObject()->ForEachComponentInChildren<T>(f, includeInactive);
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (Transform* child : transform_->Children())
            child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then each parent up to the root.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->Parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject() = default;

    void Attach(std::unique_ptr<Component> c);
    void RefreshHierarchyActivity();

    World* world_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    bool changed_ = false;  // activity changed in the walk under way
    bool hasDestroyedComponents_ = false;
};

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace isle
