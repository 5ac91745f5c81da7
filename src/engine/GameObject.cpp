/*
 * Attaches components to an object and carries changes of activity down its subtree, waking
 * components and refreshing their enabled state through the world. While the world is building,
 * waking is put off by queueing the component in pendingAwake_.
 */
#include "engine/GameObject.h"

#include "engine/World.h"

namespace isle {

GameObject::~GameObject() {
    // Components go first, while their object is still whole.
    for (auto& c : components_) c.reset();
}

void GameObject::Attach(std::unique_ptr<Component> owned) {
    Component* c = owned.get();
    // The links to the object and transform are set first, so OnAttach can already use them. On an
    // inactive object outside a build nothing wakes here; Hooks does that at the first activation.
    c->gameObject_ = this;
    c->transform_ = transform_;
    components_.push_back(std::move(owned));
    world_->Register(c);
    c->OnAttach();
    if (world_->buildDepth_ > 0) {
        c->awakeQueued_ = true;
        world_->pendingAwake_.push_back(c);
    } else if (activeInHierarchy_) {
        world_->AwakeComponent(c);
        world_->RefreshComponent(c);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    activeSelf_ = active;
    bool wasActive = activeInHierarchy_;
    RefreshHierarchyActivity();
    if (wasActive && !activeInHierarchy_) world_->OnHierarchyDeactivated();
}

// Works in two passes: Flags settles activity for the whole subtree before Hooks runs any
// component code, so a hook that looks at a child or sibling in it sees the new state.
void GameObject::RefreshHierarchyActivity() {
    struct Walk {
        static void Flags(GameObject* o, bool parentActive) {
            bool now = o->activeSelf_ && parentActive;
            o->changed_ = now != o->activeInHierarchy_;
            o->activeInHierarchy_ = now;
            for (Transform* child : o->transform_->Children()) Flags(child->gameObject(), now);
        }
        static void Hooks(GameObject* o) {
            if (o->changed_) {
                o->changed_ = false;
                World& w = *o->world_;
                // Indexed, with the size read again each turn, because a hook may add components
                // and reallocate the list.
                for (size_t i = 0; i < o->components_.size(); ++i) {
                    Component* c = o->components_[i].get();
                    if (c->IsDestroyed()) continue;
                    if (o->activeInHierarchy_ && !c->awoken_) {
                        if (w.buildDepth_ > 0) {
                            if (!c->awakeQueued_) {
                                c->awakeQueued_ = true;
                                w.pendingAwake_.push_back(c);
                            }
                            continue;
                        }
                        w.AwakeComponent(c);
                    }
                    w.RefreshComponent(c);
                }
            }
            auto& kids = o->transform_->Children();
            for (size_t i = 0; i < kids.size(); ++i) Hooks(kids[i]->gameObject());
        }
    };
    Transform* parent = transform_->Parent();
    // A root counts as having an active parent, so its own flag decides.
    Walk::Flags(this, parent ? parent->gameObject()->activeInHierarchy_ : true);
    Walk::Hooks(this);
}

}  // namespace isle
