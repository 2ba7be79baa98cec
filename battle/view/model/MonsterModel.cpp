/*
 * Adapts the shared model base to monsters, whose animators may lack some of the parameters that
 * callers set. Each animator setter first asks HasParam for the name with the matching type and
 * drops the call when there is none, so callers need no checks of their own. InitModel and Reset
 * run the base version first and then put the monster's own settings on top.
 */
#include "battle/view/model/MonsterModel.h"

#include "engine/scene/GameObject.h"

namespace GamePlay
{

using dm::engine::render::AnimatorParameterType;

namespace
{

// HasParam is given the parameter type as a plain integer, hence the cast.
constexpr std::int32_t Type(AnimatorParameterType t)
{
    return static_cast<std::int32_t>(t);
}

}  // namespace

void MonsterModel::InitModel()
{
    ModelBase::InitModel();
    if (dm::engine::render::Animator* a = anim())
    {
        a->applyRootMotion = false;
    }
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    GetTransform().SetLocalPosition({});
    SetLayerRecursively(mTransform()->GetGameObject(), kViewLayerOutLinePlay);
}

void MonsterModel::Reset()
{
    ModelBase::Reset();
    IsVisible(false);
    // Goes through the override below, so a monster without a float "MoveSpeed" is simply skipped
    // here.
    SetFloat("MoveSpeed", 0.0f);
}

dm::engine::scene::Transform* MonsterModel::GetJointPoint(JointDefine joint)
{
    // Only the Hud joint has its own object; if that reference is empty, the base lookup answers
    // for Hud as for the other joints.
    if (joint == JointDefine::Hud)
    {
        if (dm::engine::scene::GameObject* hud = hudJoint.Get())
        {
            return &hud->GetTransform();
        }
    }
    return ModelBase::GetJointPoint(joint);
}

void MonsterModel::ResetTrigger(std::string_view name)
{
    if (HasParam(name, Type(AnimatorParameterType::Trigger)))
    {
        ModelBase::ResetTrigger(name);
    }
}

void MonsterModel::SetTrigger(std::string_view name)
{
    if (HasParam(name, Type(AnimatorParameterType::Trigger)))
    {
        ModelBase::SetTrigger(name);
    }
}

void MonsterModel::SetFloat(std::string_view name, float value)
{
    if (HasParam(name, Type(AnimatorParameterType::Float)))
    {
        ModelBase::SetFloat(name, value);
    }
}

void MonsterModel::SetBool(std::string_view name, bool value)
{
    if (HasParam(name, Type(AnimatorParameterType::Bool)))
    {
        ModelBase::SetBool(name, value);
    }
}

void MonsterModel::SetInteger(std::string_view name, std::int32_t value)
{
    if (HasParam(name, Type(AnimatorParameterType::Int)))
    {
        ModelBase::SetInteger(name, value);
    }
}

}  // namespace GamePlay
