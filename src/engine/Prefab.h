#pragma once
// A template of a hierarchy: a name, a tag and a builder that makes the children and sets the fields.
// Instantiate names the copy after the template followed by "(Clone)".

#include <functional>
#include <memory>
#include <string>

namespace isle {

class GameObject;
class Transform;

class Prefab {
public:
    using Builder = std::function<void(GameObject& root)>;

    Prefab(std::string name, Builder build, std::string tag = "Untagged", int layer = 0)
        : name_(std::move(name)), tag_(std::move(tag)), layer_(layer), build_(std::move(build)) {}

    const std::string& Name() const { return name_; }
    const std::string& Tag() const { return tag_; }
    int Layer() const { return layer_; }
    bool CompareTag(const std::string& t) const { return tag_ == t; }

    // A copy in the current world, under `parent` (keeping the builder's local pose).
    GameObject* Instantiate(Transform* parent = nullptr) const;
    const Builder& build() const { return build_; }

private:
    std::string name_, tag_;
    int layer_;
    Builder build_;
};

using PrefabRef = std::shared_ptr<const Prefab>;

template <class... A>
PrefabRef MakePrefab(A&&... a) {
    return std::make_shared<const Prefab>(std::forward<A>(a)...);
}

}  // namespace isle
