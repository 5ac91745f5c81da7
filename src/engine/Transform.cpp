/*
 * Stores local position, rotation and scale, and derives the world pose from them when it is read.
 * Setters mark the transform and its subtree dirty; the next read brings the parent's pose up to
 * date first, then this one. World-space setters turn their value into the parent's space and
 * store it as local. Changing the parent updates both sides of the link, then the object's active
 * state.
 */
#include "engine/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace isle {

Vec3 Transform::LocalEulerAngles() const { return math::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& d) { Assign(localRotation_, math::Euler(d)); }

// The same arithmetic as composing from the root each time, so cached and fresh values agree exactly.
void Transform::Recompute() const {
    if (localDirty_) {
        local_ = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.f), localScale_);
        localDirty_ = false;
    }
    const Mat4& local = local_;
    if (parent_) {
        // Pose() recomputes a dirty parent first, which keeps the rule MarkDirty relies on: no
        // clean transform under a dirty parent.
        const WorldPose& up = parent_->Pose();
        world_.matrix = up.matrix * local;
        world_.position = Vec3(up.matrix * Vec4(localPosition_, 1.f));
        world_.rotation = up.rotation * localRotation_;
        // A per-axis product, so under a turned, unevenly scaled parent it is only an
        // approximation; the matrix holds the exact result.
        world_.scale = up.scale * localScale_;
    } else {
        world_.matrix = local;
        world_.position = localPosition_;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    ++world_.version;
    dirty_ = false;
    inverseDirty_ = true;
}

Mat4 Transform::WorldToLocal() const {
    const WorldPose& w = Pose();
    if (inverseDirty_) {
        world_.inverse = glm::inverse(w.matrix);
        inverseDirty_ = false;
    }
    return world_.inverse;
}

Vec3 Transform::EulerAngles() const { return math::EulerAngles(Rotation()); }

void Transform::SetPosition(const Vec3& p) {
    // The parent's inverse removes its scale too: under an unrotated parent at x = 1 with scale 2,
    // world x = 5 is stored as local x = 2.
    Assign(localPosition_, parent_ ? Vec3(parent_->WorldToLocal() * Vec4(p, 1.f)) : p);
}

void Transform::SetRotation(const Quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding from building up.
    Assign(localRotation_, glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q));
}

void Transform::SetEulerAngles(const Vec3& d) { SetRotation(math::Euler(d)); }

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(LocalToWorldRef() * Vec4(p, 1.f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocal() * Vec4(p, 1.f)); }
// Uses the rotation alone, so position and scale leave a direction's length unchanged.
Vec3 Transform::TransformDirection(const Vec3& d) const { return Rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }

void Transform::Rotate(const Vec3& e) {
    // Multiplying on the right turns the object about its own axes.
    Assign(localRotation_, glm::normalize(localRotation_ * math::Euler(e)));
}

void Transform::LookAt(const Vec3& point, const Vec3& up) {
    Vec3 d = point - Position();
    // A point at the object's own position gives no direction, so the rotation is kept.
    if (glm::length(d) > 1e-6f) SetRotation(math::LookRotation(d, up));
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf is true for the transform itself as well, so this also refuses self-parenting. A
    // cycle would make Root and Pose run without end.
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("\"" + gameObject()->name + "\" cannot become a child of its own descendant");
        return;
    }
    // Must be read before the links change, since afterwards the pose would come from the new
    // parent. Reading also leaves this transform clean, so the MarkDirty below reaches the
    // subtree.
    Vec3 pos = Position();
    Quat rot = Rotation();
    Vec3 scale = LossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1.f);
        // World scale 4 under a parent of scale 2 becomes local 2; an axis where the parent's
        // scale is 0 takes the world scale as it is.
        Assign(localScale_, Vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                 ps.z != 0 ? scale.z / ps.z : scale.z));
    }
    GameObject* go = gameObject();
    bool wasActive = go->activeInHierarchy();
    go->RefreshHierarchyActivity();
    if (wasActive && !go->activeInHierarchy()) go->world().OnHierarchyDeactivated();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[index];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Roots are ordered by creation among the world's objects.
        int i = 0;
        for (auto& o : gameObject()->world().Objects()) {
            if (o->transform() == this) return i;
            if (!o->transform()->Parent() && !o->IsDestroyed()) ++i;
        }
        return 0;
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    // Removed before the clamp, so the index counts places among the other siblings: in A, B, C,
    // moving A to 2 gives B, C, A.
    std::erase(v, this);
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Each part takes the first child of that name and does not go back to try a later one of the same
// name. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

}  // namespace isle
