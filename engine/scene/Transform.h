#pragma once

#include "engine/scene/Quaternion.h"
#include "engine/scene/Vector3.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace dm::engine::scene
{

class GameObject;

/// Position, rotation and scale of a game object, relative to its parent, and its ordered children.
/// World values are worked out from the parent chain on each call (no cache to go stale).
class Transform
{
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *gameObject_; }

    Transform* Parent() const { return parent_; }
    /// Root of this transform's tree (itself when it has no parent).
    Transform& Root();
    /// Moves under `parent` (null: becomes a root of its scene) as the last child. With
    /// `worldPositionStays` the world position, rotation and scale are kept; otherwise the local ones.
    /// Refuses (returns false) a parent that is this transform or one of its descendants.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;

    std::size_t ChildCount() const { return children_.size(); }
    /// Null when `index` is out of range.
    Transform* GetChild(std::size_t index) const;
    /// Position among the siblings (or among the scene roots).
    std::size_t SiblingIndex() const;
    /// Clamped to the sibling range.
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Finds a descendant by a child name or an "a/b/c" path of names (inactive ones included); the first
    /// child of a name wins. Null when a step is missing; an empty path is this transform.
    Transform* Find(std::string_view path);

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q.Normalized(); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::Euler(degrees); }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    /// World scale as the product of the local scales (exact without rotated non-uniform parents).
    Vector3 LossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    /// Rotation only (no scale, no translation).
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

    const std::vector<Transform*>& Children() const { return children_; }

private:
    friend class World;

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::One();
};

}  // namespace dm::engine::scene
