#pragma once
// A behaviour or a piece of data attached to a GameObject, with the hooks the world calls.

#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace isle {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component;

// Something that follows its component's enabled state, such as an event subscription. It is told
// right after the component's OnEnable and right before its OnDisable (also when the component or its
// object is destroyed). A component holds it as a member; it links itself in and out.
class EnabledHook {
public:
    explicit EnabledHook(Component* owner);
    virtual ~EnabledHook();
    EnabledHook(const EnabledHook&) = delete;
    EnabledHook& operator=(const EnabledHook&) = delete;

    virtual void OwnerEnabled() = 0;
    virtual void OwnerDisabled() = 0;

private:
    friend class Component;
    Component* owner_;
    EnabledHook* next_ = nullptr;
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    // Kept beside the object: asked many times a frame by nearly every component.
    Transform* transform() const { return transform_; }
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lookup forwarded to the component's object.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    bool CompareTag(const char* tag) const;

    // Starts a routine owned by this component; it runs to its first wait at once. It stops when the
    // object is deactivated or destroyed (disabling only the component does not stop it).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Lifecycle hooks, in the order the world calls them.
    virtual void Awake() {}      // once, when the object is first active after the component was added
    virtual void OnEnable() {}   // each time it becomes enabled and active
    virtual void Start() {}      // once, before its first Update
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}  // after the frame's animation
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts, raised by the physics on the components of both objects (and of the body's object).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}

    // A renderer of this object came into or went out of every camera's view.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

protected:
    // Called right after the component is attached, before Awake and whatever the object's state.
    virtual void OnAttach() {}
    // Data components (transforms, renderers, colliders) opt out of the per-frame hook walk.
    bool receivesFrameHooks_ = true;

private:
    friend class GameObject;
    friend class World;
    friend class EnabledHook;

    // The world's only way in and out of the running state: the hooks follow the component.
    void Enable();
    void Disable();

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // its object's, which an object keeps for life
    EnabledHook* hooks_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool running_ = false;  // OnEnable has been called and OnDisable has not
    bool startQueued_ = false;
    bool awakeQueued_ = false;
};

}  // namespace isle
