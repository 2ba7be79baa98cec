/*
 * Draws an entity's pose from a two-slot ring: simulation steps write it and rendered frames read
 * it. BindEntity comes first, because it sets the entity that Initialize, OnLateSimulate and
 * OnUpdate read. m_Index names the newest slot and TransformIndex() the other one, so each step
 * flips the index and overwrites the older pose. Scene objects and services are reached behind a
 * weak token, and once it has expired the methods leave the scene alone. Dispose undoes the
 * binding from the inside out: events, model, entity, then the view's own object.
 */
#include "battle/view/entity/Appearance.h"

#include "battle/entity/Entity.h"
#include "battle/view/core/BattleReads.h"
#include "battle/view/core/ViewServices.h"
#include "battle/world/FrameTickControl.h"
#include "battle/world/GameWorld.h"

#include <algorithm>
#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::scene::GameObject;
using dm::engine::scene::Quaternion;
using dm::engine::scene::Transform;
using dm::engine::scene::Vector3;

namespace
{

Vector3 LerpVector(Vector3 a, Vector3 b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Normalised linear interpolation along the shorter arc.
Quaternion Nlerp(Quaternion a, Quaternion b, float t)
{
    // q and -q are the same rotation, so a negative dot means b is written on the far side and its
    // sign is flipped. With a = (0, 0, 0, 1) and b = (0, 0, 0, -1), s is -1 and the blend stays at
    // a; unflipped, t = 0.5 would give a zero quaternion with no direction to normalise.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    const float s = dot < 0.0f ? -1.0f : 1.0f;
    Quaternion q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                 a.w + (s * b.w - a.w) * t};
    return q.Normalized();
}

}  // namespace

Appearance::Appearance(GameObject& object) : object_(&object)
{
    services_ = ViewServices::Find();
    // Without services the token stays empty, which counts as expired, so Live() is false and the
    // view stays inert.
    if (services_ != nullptr)
    {
        token_ = services_->Token();
    }
}

Appearance::~Appearance() = default;

GameObject* Appearance::ViewObject() const
{
    return Live() ? object_.Get() : nullptr;
}

Transform* Appearance::mTransform()
{
    GameObject* go = ViewObject();
    return go != nullptr ? &go->GetTransform() : nullptr;
}

GameObject* Appearance::Part(std::string_view name) const
{
    GameObject* go = ViewObject();
    Transform* t = go != nullptr ? go->GetTransform().Find(name) : nullptr;
    return t != nullptr ? &t->GetGameObject() : nullptr;
}

void Appearance::BindEntity(Entity& entity)
{
    m_entity = &entity;
    if (ViewServices* views = Services(); views != nullptr && mTransform() != nullptr)
    {
        mTransform()->SetParent(&views->AppearanceParent(), true);
    }
    // Runs after m_entity is set, since the event hooks and the snap both read it.
    Initialize();
}

void Appearance::Initialize()
{
    m_Transforms = {};
    m_Hights = {};
    AddOwnerEvent();
    ForceTransform();
}

TransformData Appearance::GetTransf() const
{
    TransformData t;
    if (m_entity == nullptr)
    {
        return t;
    }
    const auto p = m_entity->position();
    t.position = {p.x, p.y, p.z - 0.25f};
    const auto q = m_entity->TS_Rotation();
    t.rotation = {q.x.ToFloat(), q.y.ToFloat(), q.z.ToFloat(), q.w.ToFloat()};
    const auto s = m_entity->TS_LocalScale();
    t.scale = {s.x.ToFloat(), s.y.ToFloat(), s.z.ToFloat()};
    return t;
}

void Appearance::ForceTransform()
{
    if (m_entity == nullptr || !Live())
    {
        return;
    }
    const TransformData t = GetTransf();
    m_Transforms = {t, t};
    m_Index = 0;
    if (Transform* view = mTransform())
    {
        view->SetPosition(t.position);
        view->SetRotation(t.rotation);
        view->SetLocalScale(t.scale);
    }
    m_Hights = {m_entity->height, m_entity->height};
    ApplyHeight(m_entity->height);
}

void Appearance::OnLateSimulate(Fixed)
{
    if (m_entity == nullptr || !Live())
    {
        return;
    }
    // Flip first, then write: with m_Index at 0 the new pose goes into slot 1 and slot 0 becomes
    // the older one. Writing before the flip would overwrite the newest pose and lose the one to
    // blend from.
    m_Index = TransformIndex();
    m_Transforms[static_cast<std::size_t>(m_Index)] = GetTransf();
    m_Hights[static_cast<std::size_t>(m_Index)] = m_entity->height;
}

void Appearance::DoUpdate(Fixed dt)
{
    GameObject* go = ViewObject();
    if (go != nullptr && go->ActiveInHierarchy())
    {
        OnUpdate(dt);
    }
}

float Appearance::BlendFactor() const
{
    World::GameWorld* world = BattleReads::CurrentWorld();
    // A factor of 1 draws the newest slot as it is, so the view still follows its entity when
    // there is no tick control.
    return world != nullptr && world->frameTickControl ? world->frameTickControl->m_interpolationFactor()
                                                       : 1.0f;
}

void Appearance::OnUpdate(Fixed)
{
    Transform* view = mTransform();
    if (m_entity == nullptr || view == nullptr)
    {
        return;
    }
    const float f = std::clamp(BlendFactor(), 0.0f, 1.0f);
    const TransformData& older = m_Transforms[static_cast<std::size_t>(TransformIndex())];
    const TransformData& newer = m_Transforms[static_cast<std::size_t>(m_Index)];
    // With x at 2 in the older slot and 4 in the newer, f = 0.25 draws 2.5. Height is blended by
    // the same factor, so the model does not drift against its parent.
    view->SetPosition(LerpVector(older.position, newer.position, f));
    view->SetRotation(Nlerp(older.rotation, newer.rotation, f));
    view->SetLocalScale(LerpVector(older.scale, newer.scale, f));
    const Fixed h0 = m_Hights[static_cast<std::size_t>(TransformIndex())];
    const Fixed h1 = m_Hights[static_cast<std::size_t>(m_Index)];
    ApplyHeight(h0 + (h1 - h0) * Fixed::FromFloat(f));
}

void Appearance::ApplyHeight(Fixed height)
{
    if (GameObject* model = Live() ? modelTransf.Get() : nullptr)
    {
        Transform& t = model->GetTransform();
        const Vector3 p = t.LocalPosition();
        // x and y are kept, so an offset given through SetModel survives the per-frame height; its
        // z does not.
        t.SetLocalPosition({p.x, p.y, height.ToFloat()});
    }
}

void Appearance::LoadModel(std::string_view path, bool getFullPath)
{
    modelpath = std::string(path);
    modelfullpath = getFullPath;
    ViewServices* views = Services();
    if (views == nullptr)
    {
        return;
    }
    if (!path.empty())
    {
        // A model loaded before goes back to its pool rather than being dropped on the floor.
        ReleaseModel();
        GameObject* made = views->SpawnOrPlaceholder(path, mTransform(), {});
        modelTransf = made;
    }
    if (GameObject* model = modelTransf.Get())
    {
        // Runs for a kept model too, when the path is empty. It also zeroes the height, which the
        // next ApplyHeight puts back.
        model->GetTransform().SetLocalPosition({});
    }
}

void Appearance::SetModel(dm::engine::fixmath::FloatVector3 scale, dm::engine::fixmath::FloatVector3 position)
{
    if (GameObject* model = Live() ? modelTransf.Get() : nullptr)
    {
        model->GetTransform().SetLocalScale({scale.x, scale.y, scale.z});
        model->GetTransform().SetLocalPosition({position.x, position.y, position.z});
    }
}

Transform* Appearance::GetJoint(JointDefine)
{
    if (GameObject* model = Live() ? modelTransf.Get() : nullptr)
    {
        return &model->GetTransform();
    }
    return mTransform();
}

void Appearance::SetActive(bool value)
{
    if (GameObject* go = ViewObject())
    {
        go->SetActive(value);
    }
}

void Appearance::ReleaseModel()
{
    ViewServices* views = Services();
    // Once the presentation is gone there is no pool to return to, so the reference is simply
    // dropped.
    GameObject* model = views != nullptr ? modelTransf.Get() : nullptr;
    if (model != nullptr)
    {
        views->Recycle(model);
    }
    modelTransf = {};
}

void Appearance::Dispose()
{
    // Has to come before m_entity is cleared: overrides such as PlayerAppear's unregister their
    // handlers through it.
    RemoveOwnerEvent();
    ReleaseModel();
    m_entity = nullptr;
    modelpath.clear();
    modelfullpath = false;
    if (ViewServices* views = Services())
    {
        views->Recycle(ViewObject());
    }
}

}  // namespace GamePlay
