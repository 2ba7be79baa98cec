#include "battle/view/model/Character.h"

#include "engine/scene/GameObject.h"

#include "core/log/BDebug.h"

#include "battle/entity/Actor.h"
#include "battle/player/PlayerViews.h"
#include "battle/view/core/ViewServices.h"

#include "generated/tables/CfgMgr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace GamePlay
{

using dm::engine::render::Renderer;
using dm::engine::scene::GameObject;
using dm::engine::scene::Ref;
using dm::engine::scene::Transform;
using dm::engine::scene::Vector3;

namespace
{

constexpr std::string_view kHatPrefab = "HatCrown";
constexpr std::string_view kHatDebrisPrefab = "HatDebrisCrown";

// Depth first, each node before its children.
GameObject* FindNamed(Transform& from, std::string_view name)
{
    if (from.GetGameObject().Name() == name)
    {
        return &from.GetGameObject();
    }
    for (Transform* child : from.Children())
    {
        if (GameObject* found = FindNamed(*child, name))
        {
            return found;
        }
    }
    return nullptr;
}

Transform* TransformOf(const Ref<GameObject>& ref)
{
    GameObject* go = ref.Get();
    return go != nullptr ? &go->GetTransform() : nullptr;
}

}  // namespace

// PlayerModelAnimEvents.

void PlayerModelAnimEvents::EnableSpring(std::int32_t value)
{
    if (enableSpringAction)
    {
        enableSpringAction(value != 0);
    }
}

void PlayerModelAnimEvents::EnableUIDrag(std::int32_t value)
{
    if (enableUIDragAction)
    {
        enableUIDragAction(value != 0);
    }
}

void PlayerModelAnimEvents::OnSpawnStart()
{
    if (onSpwanStartAction)
    {
        onSpwanStartAction();
    }
}

void PlayerModelAnimEvents::OnAnimationEvent(std::string_view function, std::int32_t intParameter)
{
    if (function == "EnableSpring")
    {
        EnableSpring(intParameter);
    }
    else if (function == "EnableUIDrag")
    {
        EnableUIDrag(intParameter);
    }
    else if (function == "OnSpawnStart")
    {
        OnSpawnStart();
    }
}

// FlyingHat.

void FlyingHat::Reset()
{
    velocity_ = {};
    height_ = 0.0f;
    rising_ = 0.0f;
    GetTransform().SetLocalEulerAngles({});
}

void FlyingHat::ApplyForce(Vector3 direction)
{
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    const float k = length > 1e-6f ? 4.0f / length : 0.0f;
    velocity_ = {direction.x * k, direction.y * k, 0.0f};
    rising_ = 8.0f;
}

void FlyingHat::Update()
{
    if (!Airborne())
    {
        return;
    }
    const float dt = GetWorld().Time().deltaTime;
    Transform& t = GetTransform();
    rising_ -= gravity * dt;
    height_ = std::max(0.0f, height_ + rising_ * dt);
    Vector3 p = t.LocalPosition();
    p.x += velocity_.x * dt;
    p.y += velocity_.y * dt;
    // Heights grow toward the camera, which looks from the negative z side.
    p.z = -height_;
    t.SetLocalPosition(p);
    t.SetLocalEulerAngles({0.0f, 0.0f, t.LocalEulerAngles().z + spin * dt});
    if (height_ <= 0.0f && rising_ <= 0.0f)
    {
        velocity_ = {};
        rising_ = 0.0f;
    }
}

// Character.

void Character::IsVisible(bool value)
{
    if (value == ModelBase::IsVisible())
    {
        return;
    }
    ShowShadow(value);
    for (const auto& r : visibleBits)
    {
        if (Renderer* renderer = r.Get())
        {
            renderer->SetEnabled(value);
        }
    }
    if (value)
    {
        ShowCurrentHat();
    }
    else
    {
        HideCurrentHat();
    }
    for (auto* hand : {leftArmsInstance.Get(), rightArmsInstance.Get()})
    {
        if (hand != nullptr)
        {
            hand->IsVisible(value);
        }
    }
    ModelBase::IsVisible(value);
    _isVisibale = value;
}

void Character::ShowShadow(bool show)
{
    if (GameObject* s = playerShadow.Get())
    {
        s->SetActive(show);
    }
}

void Character::IsSquished(bool value)
{
    if (value == _isSquished)
    {
        return;
    }
    ShowShadow(!value);
    if (value)
    {
        _isSquished = true;
        SetMeleeDiscs(0);
    }
    _isSquished = value;
}

void Character::IsSemiTransparent(bool value)
{
    if (value == ModelBase::IsSemiTransparent())
    {
        return;
    }
    ModelBase::IsSemiTransparent(value);
    SetMeleeTransformRenderer(value ? RendererType::Transparent : RendererType::Normal);
}

void Character::InitModel()
{
    ModelBase::InitModel();
    dm::engine::render::Animator* animator = anim();
    if (animator == nullptr)
    {
        BDebug::Log("InitModel anim is null!");
        return;
    }
    if (!root)
    {
        root = &animator->GetGameObject();
    }
    root->GetTransform().SetLocalEulerAngles({0.0f, -90.0f, 90.0f});
    if (!springMgr)
    {
        springMgr = root->GetComponent<SpringBones>();
    }
    if (!animEvents)
    {
        animEvents = &root->GetOrAddComponent<PlayerModelAnimEvents>();
    }
    PlayerModelAnimEvents* events = animEvents.Get();
    events->enableSpringAction = [this](bool on) { EnableSpring(on); };
    events->enableUIDragAction = [this](bool on) { EnableUIDrag(on); };
}

void Character::SearchPoint()
{
    ModelBase::SearchPoint();
    GameObject* top = root.Get();
    if (top == nullptr)
    {
        return;
    }
    const std::array<std::pair<Ref<GameObject>*, std::string_view>, 7> joints = {{
        {&hipJoint, "Joint_Pelvis"},
        {&neckJoint, "Joint_Neck"},
        {&hatJoint, "Joint_Head"},
        {&leftHandJoint, "Joint_LeftHand"},
        {&leftArmsJoint, "Joint_Left_Dummy_weapon"},
        {&rightHandJoint, "Joint_RightHand"},
        {&rightArmsJoint, "Joint_Dummy_weapon"},
    }};
    for (const auto& [joint, name] : joints)
    {
        if (!*joint)
        {
            *joint = FindNamed(top->GetTransform(), name);
        }
    }
    if (!leftArmsJoint)
    {
        leftArmsJoint = leftHandJoint;
    }
    if (!rightArmsJoint)
    {
        rightArmsJoint = rightHandJoint;
    }
    if (!shadow)
    {
        if (Transform* child = top->GetTransform().Find("Shadow");
            child != nullptr && child->Parent() == &top->GetTransform())
        {
            shadow = child->GetGameObject().GetComponent<dm::engine::render::Animation>();
        }
    }
}

void Character::InitCharacter(CharacterMode mode)
{
    InitModel();
    SearchPoint();
    characterMode = mode;
    GameObject& self = mTransform()->GetGameObject();
    dm::engine::render::Animator* animator = anim();
    dm::engine::render::Animation* ownShadow = shadow.Get();
    if (mode == CharacterMode::UI)
    {
        if (animator != nullptr)
        {
            if (animControllerUI)
            {
                animator->SetController(animControllerUI);
            }
            animator->updateMode = dm::engine::render::AnimatorUpdateMode::UnscaledTime;
        }
        SetLayerRecursively(self, kViewLayerOutLinePlay);
        SetMeleeDiscs(0);
        if (ownShadow != nullptr)
        {
            ownShadow->GetGameObject().SetActive(true);
        }
    }
    else
    {
        if (animator != nullptr)
        {
            if (animControllerGameplay)
            {
                animator->SetController(animControllerGameplay);
            }
            animator->updateMode = dm::engine::render::AnimatorUpdateMode::Normal;
        }
        mTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        SetLayerRecursively(self, kViewLayerOutLinePlay);
        if (ownShadow != nullptr)
        {
            ownShadow->GetGameObject().SetActive(false);
        }
    }
    if (GameObject* effects = PFXtrans.Get())
    {
        SetLayerRecursively(*effects, kViewLayerDefault);
    }
    if (ownShadow != nullptr)
    {
        SetLayerRecursively(ownShadow->GetGameObject(), kViewLayerDefault);
    }
    // The parameter map follows the controller just set.
    if (animator != nullptr)
    {
        anim_params.clear();
        for (const auto& p : animator->parameters())
        {
            anim_params.emplace(p.name, p);
        }
    }
    TransformRenderer(mode);
}

Transform* Character::GetJointPoint(JointDefine joint)
{
    Transform* t = nullptr;
    switch (joint)
    {
        case JointDefine::Hud:
            t = TransformOf(hudJoint);
            break;
        case JointDefine::Hat:
            t = TransformOf(hatJoint);
            break;
        case JointDefine::LeftHand:
            t = TransformOf(leftHandJoint);
            break;
        case JointDefine::RightHand:
            t = TransformOf(rightHandJoint);
            break;
        case JointDefine::Body:
            t = TransformOf(hipJoint);
            break;
        case JointDefine::LeftWeapon:
            t = TransformOf(leftArmsJoint);
            break;
        case JointDefine::RightWeapon:
            t = TransformOf(rightArmsJoint);
            break;
        case JointDefine::Origin:
            break;
    }
    return t != nullptr ? t : ModelBase::GetJointPoint(joint);
}

void Character::ResetTrigger(std::string_view name)
{
    if (dm::engine::render::Animator* a = anim())
    {
        a->ResetTrigger(name);
    }
}

void Character::SetTrigger(std::string_view name)
{
    if (dm::engine::render::Animator* a = anim())
    {
        a->SetTrigger(name);
    }
    dm::engine::render::Animation* own = shadow.Get();
    if (name == "Appear" && own != nullptr && own->GetClip("Spawn") != nullptr)
    {
        own->Play("Spawn");
        own->PlayQueued("Idle");
    }
}

void Character::Reset()
{
    ModelBase::Reset();
    IsVisible(true);
    IsSquished(false);
    if (hatJoint && m_player != nullptr)
    {
        RemoveCurrentHat();
    }
    if (FlyingHat* debris = currentHatDebrisInstance.Get())
    {
        debris->Reset();
    }
}

void Character::SetMeleeTransformRenderer(RendererType type)
{
    for (auto* hand : {leftArmsInstance.Get(), rightArmsInstance.Get()})
    {
        if (hand != nullptr)
        {
            hand->TransformRenderer(type);
        }
    }
}

void Character::SetMeleeDiscs(std::int32_t numDiscs)
{
    const auto show = [](const Ref<DiscModel>& disc, bool on)
    {
        if (DiscModel* d = disc.Get())
        {
            d->GetGameObject().SetActive(on);
        }
    };
    if (_isSquished || numDiscs == 0)
    {
        show(leftArmsInstance, false);
        show(rightArmsInstance, false);
    }
    else if (numDiscs == 1)
    {
        show(leftArmsInstance, false);
        show(rightArmsInstance, true);
    }
    else if (numDiscs == 2)
    {
        show(leftArmsInstance, true);
        show(rightArmsInstance, true);
    }
}

void Character::MeleeEquipment(std::int32_t equipmentID)
{
    if (const EquipmentCfg* row = CfgMgr::GetEquipmentCfg(equipmentID))
    {
        MeleeEquipment(*row);
    }
}

void Character::MeleeEquipment(const EquipmentCfg& equipment)
{
    LoadHandArm(std::string(equipment.resource), DiscModel::DirectionType::Left, leftArmsJoint,
                leftArmsInstance);
    LoadHandArm(std::string(equipment.resource), DiscModel::DirectionType::Right, rightArmsJoint,
                rightArmsInstance);
}

void Character::LoadHandArm(const std::string& path, DiscModel::DirectionType side, Ref<GameObject>& joint,
                            Ref<DiscModel>& slot)
{
    ViewServices* views = ViewServices::Find();
    if (views == nullptr)
    {
        return;
    }
    if (DiscModel* old = slot.Get())
    {
        views->Recycle(&old->GetGameObject());
        slot = {};
    }
    GameObject* made =
        views->Spawn(path, TransformOf(joint) != nullptr ? TransformOf(joint) : mTransform(), {});
    DiscModel* disc = made != nullptr ? made->GetComponent<DiscModel>() : nullptr;
    if (disc == nullptr)
    {
        if (made != nullptr)
        {
            views->Recycle(made);
        }
        return;
    }
    slot = disc;
    disc->SetTransform(DiscModel::TransformType::InHand, side);
    disc->CastShadows(dm::engine::render::ShadowCastingMode::Off);
    disc->TransformRenderer(characterMode);
    SetLayerRecursively(disc->GetGameObject(), kViewLayerOutLinePlay);
    if (GameObject* effects = disc->PFXtrans.Get())
    {
        SetLayerRecursively(*effects, kViewLayerDefault);
    }
}

void Character::AddHat(HatType)
{
    if (currentHatInstance)
    {
        return;
    }
    ViewServices* views = ViewServices::Find();
    if (views == nullptr)
    {
        return;
    }
    Transform* at = TransformOf(hatJoint);
    GameObject* hat = views->Spawn(kHatPrefab, at != nullptr ? at : mTransform(), {});
    if (hat == nullptr)
    {
        return;
    }
    currentHatInstance = hat;
    SetLayerRecursively(*hat, GetGameObject().Layer());
    hat->SetActive(true);
}

void Character::LoseCurrentHat(dm::engine::fixmath::FixedVector3 direction)
{
    GameObject* hat = currentHatInstance.Get();
    if (hat == nullptr)
    {
        return;
    }
    ViewServices* views = ViewServices::Find();
    if (m_player != nullptr && views != nullptr)
    {
        const auto p = m_player->position();
        const Vector3 at{p.x, p.y, p.z};
        FlyingHat* debris = currentHatDebrisInstance.Get();
        if (debris == nullptr)
        {
            GameObject* made = views->Spawn(kHatDebrisPrefab, nullptr, at);
            debris = made != nullptr ? &made->GetOrAddComponent<FlyingHat>() : nullptr;
            if (debris != nullptr)
            {
                debris->InitDebris();
                currentHatDebrisInstance = debris;
            }
        }
        else
        {
            debris->GetTransform().SetPosition(at);
            debris->Reset();
        }
        if (debris != nullptr)
        {
            debris->ApplyForce({direction.x.ToFloat(), direction.y.ToFloat(), direction.z.ToFloat()});
        }
    }
    hat->SetActive(false);
}

void Character::RemoveCurrentHat()
{
    GameObject* hat = currentHatInstance.Get();
    if (hat == nullptr)
    {
        return;
    }
    ViewServices* views = ViewServices::Find();
    if (views != nullptr)
    {
        views->Recycle(hat);
    }
    if (FlyingHat* debris = currentHatDebrisInstance.Get())
    {
        debris->Reset();
        if (views != nullptr)
        {
            views->Recycle(&debris->GetGameObject());
        }
        currentHatDebrisInstance = {};
    }
    currentHatInstance = {};
}

void Character::ShowCurrentHat()
{
    if (GameObject* hat = currentHatInstance.Get())
    {
        hat->SetActive(true);
    }
}

void Character::HideCurrentHat()
{
    if (GameObject* hat = currentHatInstance.Get())
    {
        hat->SetActive(false);
    }
}

void Character::EnableSpring(bool enable)
{
    if (SpringBones* spring = springMgr.Get())
    {
        spring->SetEnabled(enable);
    }
}

dm::engine::scene::Vector2 Character::WorldToGUIPoint(Vector3 world)
{
    ViewServices* views = ViewServices::Find();
    if (views == nullptr || views->gameCamera == nullptr)
    {
        return {};
    }
    const dm::engine::render::Camera& camera = *views->gameCamera;
    const Vector3 screen = camera.WorldToScreenPoint(world);
    return {screen.x, static_cast<float>(camera.ScaledPixelHeight()) - screen.y};
}

void Character::UpdateUIScaleAndPosition(float parentWidth, float relativeScale)
{
    const float s = relativeScale * parentWidth;
    mTransform()->SetLocalScale({s, s, s});
    mTransform()->SetLocalPosition({0.0f, -parentWidth * relativeScale, -60.0f});
}

// AnimatorFootsteps.

void AnimatorFootsteps::Start()
{
    character = GetGameObject().GetComponentInParent<Character>(true);
}

void AnimatorFootsteps::Footstep()
{
    Character* c = character.Get();
    if (c == nullptr || c->m_player == nullptr)
    {
        return;
    }
    if (auto* view = c->m_player->Appearance<IPlayerAppear>())
    {
        view->EmitFootstep(1, 1.0f, true);
    }
}

void AnimatorFootsteps::OnAnimationEvent(std::string_view function, std::int32_t)
{
    if (function == "Footstep")
    {
        Footstep();
    }
}

}  // namespace GamePlay
