#pragma once

#include "engine/fixmath/FixedVector3.h"
#include "engine/render/Animator.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

#include "battle/view/model/ModelBase.h"
#include "battle/view/model/ProjectileModel.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct EquipmentCfg;

namespace GamePlay
{

class Actor;

/// The animation events of a hero's clips, turned into actions (on the animated root).
class PlayerModelAnimEvents : public dm::engine::scene::Component,
                              public dm::engine::render::IAnimationEventReceiver
{
public:
    std::function<void(bool)> enableSpringAction;
    std::function<void(bool)> enableUIDragAction;
    std::function<void()> onSpwanStartAction;

    void EnableSpring(std::int32_t value);
    void EnableUIDrag(std::int32_t value);
    void OnSpawnStart();
    void OnAnimationEvent(std::string_view function, std::int32_t intParameter) override;
};

/// The secondary motion of a hero's loose parts; animation events switch it on and off.
class SpringBones : public dm::engine::scene::Component
{
};

/// A knocked-off hat flying free: a presentation object only (the battle's own debris is simulated).
class FlyingHat : public dm::engine::scene::Component
{
public:
    float gravity = 30.0f;
    float spin = 540.0f;  ///< degrees a second while airborne

    void InitDebris() { Reset(); }
    /// Still, on the floor, upright.
    void Reset();
    /// A throw along the unit direction in the floor's plane, and upward.
    void ApplyForce(dm::engine::scene::Vector3 direction);
    bool Airborne() const { return height_ > 0.0f || rising_ > 0.0f; }

protected:
    void Update() override;

private:
    dm::engine::scene::Vector3 velocity_{};
    float height_ = 0.0f;
    float rising_ = 0.0f;
};

/// The hero model of the battle (Gameplay) and of the lobby's previews (UI): joints found by name,
/// the hat and its debris, a disc model in each hand, the squished state.
class Character : public ModelBase
{
public:
    /// The hero drawn (set by the player view; none in the lobby).
    Actor* m_player = nullptr;
    CharacterMode characterMode = CharacterMode::Gameplay;
    CharacterType characterType = CharacterType::None;
    std::shared_ptr<const dm::engine::render::AnimatorController> animControllerGameplay;
    std::shared_ptr<const dm::engine::render::AnimatorController> animControllerUI;
    dm::engine::scene::Vector3 characterOffset{0.0f, -0.4f, 0.0f};
    dm::engine::scene::Vector3 shadowOffset{0.0f, 0.3f, 0.0f};
    float shadowScale = 1.0f;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> hudJoint;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> hatJoint;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> leftHandJoint;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> rightHandJoint;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> neckJoint;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> hipJoint;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> leftArmsJoint;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> rightArmsJoint;
    dm::engine::scene::Ref<PlayerModelAnimEvents> animEvents;
    dm::engine::scene::Ref<SpringBones> springMgr;
    dm::engine::scene::Ref<dm::engine::render::Animation> shadow;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    float hipJointPosZ = 0.889f;
    float groundSlamDelayOnSpawn = 0.4333f;
    dm::engine::scene::Ref<DiscModel> leftArmsInstance;
    dm::engine::scene::Ref<DiscModel> rightArmsInstance;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> currentHatInstance;
    dm::engine::scene::Ref<FlyingHat> currentHatDebrisInstance;
    /// The battle view's own shadow under the hero (kept by the player view), shown and hidden with it.
    dm::engine::scene::Ref<dm::engine::scene::GameObject> playerShadow;

    bool IsVisible() const override { return ModelBase::IsVisible(); }
    void IsVisible(bool value) override;
    bool IsSemiTransparent() const override { return ModelBase::IsSemiTransparent(); }
    void IsSemiTransparent(bool value) override;
    virtual bool IsSquished() const { return _isSquished; }
    virtual void IsSquished(bool value);
    virtual bool EnableUIDrag() const { return _enableUIDrag; }
    virtual void EnableUIDrag(bool value) { _enableUIDrag = value; }

    void InitModel() override;
    void SearchPoint() override;
    dm::engine::scene::Transform* GetJointPoint(JointDefine joint) override;
    void ResetTrigger(std::string_view name) override;
    /// "Appear" also plays the model's own shadow: "Spawn", then "Idle".
    void SetTrigger(std::string_view name) override;
    void Reset() override;

    virtual void InitCharacter(CharacterMode mode);
    virtual void EvaporateSlice() {}
    virtual void FallInHazard() { IsVisible(false); }
    virtual float GetBodyHeight() const { return 1.0f; }
    virtual void SetMeleeTransformRenderer(RendererType type);
    /// Which hand discs show for a count of discs held (squished: none; 0: none; 1: right; 2: both;
    /// other counts leave them as they are).
    virtual void SetMeleeDiscs(std::int32_t numDiscs);
    virtual void MeleeEquipment(const EquipmentCfg& equipment);
    /// An id without a row changes nothing.
    void MeleeEquipment(std::int32_t equipmentID);

    /// Puts the crown on (nothing while a hat is worn, knocked off or not).
    void AddHat(HatType hatType);
    /// Takes the hat off for good: the hat and its debris back to the pool.
    void RemoveCurrentHat();
    /// Knocks the hat off: debris flies along the direction, the worn hat hides but stays current.
    void LoseCurrentHat(dm::engine::fixmath::FixedVector3 direction);
    void ShowCurrentHat();
    void HideCurrentHat();
    void EnableSpring(bool enable);

    /// The screen point (y from the top) of a world point through the battle camera.
    static dm::engine::scene::Vector2 WorldToGUIPoint(dm::engine::scene::Vector3 world);
    void UpdateUIScaleAndPosition(float parentWidth, float relativeScale);

private:
    void LoadHandArm(const std::string& path, DiscModel::DirectionType side,
                     dm::engine::scene::Ref<dm::engine::scene::GameObject>& joint,
                     dm::engine::scene::Ref<DiscModel>& slot);
    void ShowShadow(bool show);

    bool _isSquished = false;
    bool _enableUIDrag = true;
};

/// The hero models a template carries; they add nothing.
class PlayerModel : public Character
{
};
class CharacterFairy : public PlayerModel
{
};
class CharacterHuman : public PlayerModel
{
};
class CharacterSavage : public PlayerModel
{
};

/// On a hero's animated object: the clips' "Footstep" events become dust at the hero's feet.
class AnimatorFootsteps : public dm::engine::scene::Component,
                          public dm::engine::render::IAnimationEventReceiver
{
public:
    dm::engine::scene::Ref<Character> character;

    void Footstep();
    void OnAnimationEvent(std::string_view function, std::int32_t intParameter) override;

protected:
    void Start() override;
};

}  // namespace GamePlay
