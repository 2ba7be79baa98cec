#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Quaternion.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector3.h"

#include "battle/entity/IEntityWorld.h"
#include "battle/view/model/ModelTypes.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace GamePlay
{

class Entity;
class ViewServices;

/// One pose of an entity: position, rotation (x, y, z, w) and scale, ten floats.
struct TransformData
{
    dm::engine::scene::Vector3 position{};
    dm::engine::scene::Quaternion rotation{};
    dm::engine::scene::Vector3 scale{1.0f, 1.0f, 1.0f};

    TransformData() = default;
    TransformData(float px, float py, float pz, float rx, float ry, float rz, float rw, float sx, float sy,
                  float sz)
        : position{px, py, pz}, rotation{rx, ry, rz, rw}, scale{sx, sy, sz}
    {
    }
};

/// The scene component every view's object carries: routines of the view end with it.
class ViewAnchor : public dm::engine::scene::Component
{
};

/// The base of every entity view: bound to one entity, it keeps the entity's pose at the last two logic
/// steps and draws the pose blended between them each rendered frame (one step behind, never past the
/// newest), loads the entity's model as a child, and answers joints. It only reads the simulation.
/// Its scene object belongs to the battle's presentation scene; once that is gone every operation does
/// nothing.
class Appearance : public virtual IAppearance
{
public:
    explicit Appearance(dm::engine::scene::GameObject& object);
    ~Appearance() override;
    Appearance(const Appearance&) = delete;
    Appearance& operator=(const Appearance&) = delete;

    /// The view's own transform.
    dm::engine::scene::Transform* mTransform();

    /// Binds the entity, hangs the view under "EntityAppearance" keeping its world pose, Initialize.
    virtual void BindEntity(Entity& entity);
    /// A new two-slot ring, the events, the snap.
    void Initialize() override;
    virtual void AddOwnerEvent() {}
    virtual void RemoveOwnerEvent() {}
    /// Both slots and the view take the entity's pose now: no motion is drawn across a jump.
    void ForceTransform() override;
    /// Keeps the pose of the step that has just ended.
    void OnLateSimulate(dm::engine::fixmath::Fixed dt) override;
    /// OnUpdate while the view's object is active in the scene.
    void DoUpdate(dm::engine::fixmath::Fixed dt) override;
    /// Draws the pose blended by the world's factor, clamped to 0..1.
    virtual void OnUpdate(dm::engine::fixmath::Fixed dt);
    /// The model of the template `path` (through the template lookup when `getFullPath`) under the
    /// view at its origin; an empty path keeps the model. A missing template gives the placeholder.
    void LoadModel(std::string_view path, bool getFullPath) override;
    void SetModel(dm::engine::fixmath::FloatVector3 scale,
                  dm::engine::fixmath::FloatVector3 position) override;
    void OnReset() override {}
    /// The model's transform when one is loaded, else the view's, whatever the joint.
    virtual dm::engine::scene::Transform* GetJoint(JointDefine joint);
    void PauseAnim(bool) override {}
    /// The view's object follows the entity's.
    void SetActive(bool value) override;
    /// Events off, the model and the view's object back to the pool, the entity forgotten.
    void Dispose() override;
    Entity* BoundEntity() const override { return Live() ? m_entity : nullptr; }
    /// A view without a fighter's model or animator ignores these (ActorAppear draws them).
    void SetGhost(bool) override {}
    void SetStealth(bool) override {}
    void SetAnimFloat(std::string_view, float) override {}
    void SetAnimBool(std::string_view, bool) override {}
    void SetAnimInteger(std::string_view, int) override {}
    void SetAnimTrigger(std::string_view) override {}
    void ResetAnimTrigger(std::string_view) override {}
    void BeHit(dm::engine::fixmath::FloatVector2) override {}

    /// The entity's pose now: position with z lowered by 0.25, rotation, scale.
    TransformData GetTransf() const;
    /// The older slot: 1 when m_Index is 0, else 0.
    std::int32_t TransformIndex() const { return m_Index == 0 ? 1 : 0; }

    Entity* m_entity = nullptr;
    std::array<TransformData, 2> m_Transforms{};
    std::array<dm::engine::fixmath::Fixed, 2> m_Hights{};
    std::int32_t m_Index = 0;
    std::string modelpath;
    bool modelfullpath = false;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> modelTransf;

    /// The view's own scene object; none once the presentation is gone.
    dm::engine::scene::GameObject* ViewObject() const;
    /// The blend factor of the entity's world this frame (1 without a world).
    float BlendFactor() const;

protected:
    /// The battle's presentation while it lives.
    ViewServices* Services() const { return Live() ? services_ : nullptr; }
    bool Live() const { return !token_.expired(); }
    /// A child of the view's object by name (the template's parts), or none.
    dm::engine::scene::GameObject* Part(std::string_view name) const;
    /// Gives the loaded model back and forgets it.
    void ReleaseModel();
    /// The model's local z from the blended height (its x and y stay).
    void ApplyHeight(dm::engine::fixmath::Fixed height);

private:
    ViewServices* services_ = nullptr;
    std::weak_ptr<const int> token_;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> object_;
};

/// A view that keeps its model's component of type T.
template <class T>
class AppearModel : public Appearance
{
public:
    using Appearance::Appearance;

    T* model = nullptr;

    void LoadModel(std::string_view path, bool getFullPath) override
    {
        Appearance::LoadModel(path, getFullPath);
        dm::engine::scene::GameObject* go = Live() ? modelTransf.Get() : nullptr;
        model = go != nullptr ? go->GetComponent<T>() : nullptr;
        if (go != nullptr && model == nullptr)
        {
            // A stand-in or a template of another kind still gives the view a model of its own kind.
            model = &go->AddComponent<T>();
        }
    }
    /// The model back to the pool; nothing without one.
    virtual void RecycleModel()
    {
        if (!Live() || modelTransf.Get() == nullptr)
        {
            return;
        }
        ReleaseModel();
        model = nullptr;
    }
    void Dispose() override
    {
        RecycleModel();
        Appearance::Dispose();
    }
    /// The model while it lives.
    T* Model() const { return Live() && modelTransf.Get() != nullptr ? model : nullptr; }
};

}  // namespace GamePlay
