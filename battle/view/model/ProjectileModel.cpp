/*
 * Places projectile models under their parent. The base version ignores both arguments and just
 * runs InitModel; the disc calls it first, then sets local position, angles and scale for flight
 * or for one hand.
 */
#include "battle/view/model/ProjectileModel.h"

#include "engine/scene/GameObject.h"

namespace GamePlay
{

void ProjectileModel::SetTransform(std::int32_t, std::int32_t)
{
    InitModel();
}

void DiscModel::SetTransform(std::int32_t tType, std::int32_t dType)
{
    ProjectileModel::SetTransform(tType, dType);
    // A thrown disc ignores dType. Otherwise any value but Right means the left hand, so (0, 5) is
    // placed as left.
    const bool thrown = tType == static_cast<std::int32_t>(TransformType::Throw);
    dm::engine::scene::Transform& t = GetTransform();
    if (thrown)
    {
        t.SetLocalPosition(throw_offset);
        t.SetLocalEulerAngles(throw_quaternion);
    }
    else if (dType == static_cast<std::int32_t>(DirectionType::Right))
    {
        t.SetLocalPosition(hand_right_offset);
        t.SetLocalEulerAngles(hand_right_quaternion);
    }
    else
    {
        t.SetLocalPosition(hand_left_offset);
        t.SetLocalEulerAngles(hand_left_quaternion);
    }
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
    if (dm::engine::scene::GameObject* effect = throwEffect.Get())
    {
        // Set both ways, so a disc returning to a hand also loses its flight effect.
        effect->SetActive(thrown);
    }
}

}  // namespace GamePlay
