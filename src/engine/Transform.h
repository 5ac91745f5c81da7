#pragma once
// Position, rotation and scale of an object, relative to its parent, with ordered children. The world
// values are kept and recomputed only after a change above or at the object (a change marks its
// whole subtree), so reading them many times a frame costs no walk to the root.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace isle {

class Transform final : public Component {
public:
    Transform() { receivesFrameHooks_ = false; }

    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    Vec3 LocalEulerAngles() const;
    void SetLocalPosition(const Vec3& p) { Assign(localPosition_, p); }
    void SetLocalRotation(const Quat& q) { Assign(localRotation_, glm::normalize(q)); }
    void SetLocalScale(const Vec3& s) { Assign(localScale_, s); }
    void SetLocalEulerAngles(const Vec3& degrees);

    Vec3 Position() const { return Pose().position; }
    Quat Rotation() const { return Pose().rotation; }
    Vec3 EulerAngles() const;
    Vec3 LossyScale() const { return Pose().scale; }
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 Forward() const { return Rotation() * Vector3::forward; }
    Vec3 Up() const { return Rotation() * Vector3::up; }
    Vec3 Right() const { return Rotation() * Vector3::right; }

    // Changes each time the world pose is worked out again: whatever is made from the pose (bounds, a
    // physics pose) and kept with this number stays good while the number is the same.
    uint32_t PoseVersion() const { return Pose().version; }

    Mat4 LocalToWorld() const { return Pose().matrix; }
    Mat4 WorldToLocal() const;
    // The same matrix without a copy, valid until this transform or one above it changes.
    const Mat4& LocalToWorldRef() const { return Pose().matrix; }
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 InverseTransformDirection(const Vec3& d) const;
    void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(const Vec3& localEulerDegrees);
    void LookAt(const Vec3& worldPoint, const Vec3& up = Vector3::up);

    Transform* Parent() const { return parent_; }
    Transform* Root();
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    // Direct child by name, or a path "a/b/c" of names.
    Transform* Find(std::string_view path) const;

private:
    friend class World;
    friend class GameObject;

    struct WorldPose {
        Mat4 matrix{1.f};
        Mat4 inverse{1.f};
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
        uint32_t version = 0;
    };
    const WorldPose& Pose() const {
        if (dirty_) Recompute();
        return world_;
    }
    void Recompute() const;
    // Every set marks the subtree; only a value that differs makes the local matrix again (the
    // animator sets every bone each frame, most of them to where they already are).
    template <class V> void Assign(V& field, const V& value) {
        if (std::memcmp(&field, &value, sizeof(V)) != 0) {
            field = value;
            localDirty_ = true;
        }
        MarkDirty();
    }
    // Marks this transform and everything under it; a clean transform always has clean parents, so
    // a dirty one already has a dirty subtree.
    void MarkDirty() {
        if (dirty_) return;
        dirty_ = true;
        for (Transform* c : children_) c->MarkDirty();
    }

    mutable WorldPose world_;
    // The local matrix, kept: a bone swaying under a still parent, or a still part under a moving
    // one, makes only the product with its parent again.
    mutable Mat4 local_{1.f};
    mutable bool localDirty_ = true;
    mutable bool dirty_ = true;
    mutable bool inverseDirty_ = true;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace isle
