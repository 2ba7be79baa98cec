#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace dm::engine::scene
{

namespace
{

float SafeInverse(float v)
{
    return v == 0.0f ? 0.0f : 1.0f / v;
}

Vector3 InverseScale(Vector3 s)
{
    return {SafeInverse(s.x), SafeInverse(s.y), SafeInverse(s.z)};
}

}  // namespace

Transform& Transform::Root()
{
    Transform* t = this;
    while (t->parent_ != nullptr)
    {
        t = t->parent_;
    }
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* t = this; t != nullptr; t = t->parent_)
    {
        if (t == &ancestor)
        {
            return true;
        }
    }
    return false;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent != nullptr && parent->IsChildOf(*this))
    {
        return false;
    }
    if (parent == parent_)
    {
        return true;
    }
    Vector3 position = Position();
    Quaternion rotation = Rotation();
    Vector3 scale = LossyScale();
    gameObject_->GetWorld().Reparent(*this, parent);
    if (worldPositionStays)
    {
        SetPosition(position);
        SetRotation(rotation);
        localScale_ = parent_ != nullptr ? Vector3::Scale(scale, InverseScale(parent_->LossyScale())) : scale;
    }
    return true;
}

Transform* Transform::GetChild(std::size_t index) const
{
    return index < children_.size() ? children_[index] : nullptr;
}

std::size_t Transform::SiblingIndex() const
{
    if (parent_ != nullptr)
    {
        auto& s = parent_->children_;
        return static_cast<std::size_t>(std::find(s.begin(), s.end(), this) - s.begin());
    }
    auto& roots = gameObject_->GetWorld().RootsOf(gameObject_->scene_);
    return static_cast<std::size_t>(std::find(roots.begin(), roots.end(), gameObject_) - roots.begin());
}

template <class T>
static void MoveTo(std::vector<T*>& list, T* item, std::size_t index)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
    {
        return;
    }
    list.erase(it);
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), item);
}

void Transform::SetSiblingIndex(std::size_t index)
{
    if (parent_ != nullptr)
    {
        MoveTo(parent_->children_, this, index);
    }
    else if (!gameObject_->detached_)
    {
        MoveTo(gameObject_->GetWorld().RootsOf(gameObject_->scene_), gameObject_, index);
    }
}

void Transform::SetAsLastSibling()
{
    SetSiblingIndex(static_cast<std::size_t>(-1));
}

Transform* Transform::Find(std::string_view path)
{
    Transform* at = this;
    while (!path.empty())
    {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty())
        {
            continue;  // tolerate "a//b" and a trailing '/'
        }
        Transform* next = nullptr;
        for (Transform* child : at->children_)
        {
            if (child->gameObject_->Name() == name)
            {
                next = child;
                break;
            }
        }
        if (next == nullptr)
        {
            return nullptr;
        }
        at = next;
    }
    return at;
}

Vector3 Transform::TransformPoint(Vector3 local) const
{
    Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ != nullptr ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const
{
    Vector3 p = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
    return Vector3::Scale(InverseScale(localScale_), localRotation_.Inverse() * (p - localPosition_));
}

Vector3 Transform::Position() const
{
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world)
{
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const
{
    return parent_ != nullptr ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world)
{
    localRotation_ = (parent_ != nullptr ? parent_->Rotation().Inverse() * world : world).Normalized();
}

Vector3 Transform::LossyScale() const
{
    return parent_ != nullptr ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

}  // namespace dm::engine::scene
