#pragma once

#include "engine/scene/Vector3.h"

#include "battle/view/model/ModelBase.h"

#include <cstdint>

namespace GamePlay
{

/// The model of a projectile: placing it only (re)collects its parts.
class ProjectileModel : public ModelBase
{
public:
    /// The model's placement kinds (a disc's hands and flight).
    virtual void SetTransform(std::int32_t tType, std::int32_t dType);
};

/// A disc, drawn in a hero's hand or in flight under the disc's view.
class DiscModel : public ProjectileModel
{
public:
    enum class TransformType : std::int32_t
    {
        InHand = 0,
        Throw = 1,
    };
    enum class DirectionType : std::int32_t
    {
        Left = 0,
        Right = 1,
    };

    /// Local positions and local Euler angles (degrees, despite the names) of each placement.
    dm::engine::scene::Vector3 hand_left_offset{};
    dm::engine::scene::Vector3 hand_left_quaternion{};
    dm::engine::scene::Vector3 hand_right_offset{};
    dm::engine::scene::Vector3 hand_right_quaternion{};
    dm::engine::scene::Vector3 throw_offset{};
    dm::engine::scene::Vector3 throw_quaternion{};
    dm::engine::scene::Vector3 unlock_show_offset{};
    dm::engine::scene::Vector3 unlock_show_quaternion{};
    /// Shown only while thrown.
    dm::engine::scene::Ref<dm::engine::scene::GameObject> throwEffect;

    void SetTransform(std::int32_t tType, std::int32_t dType) override;
    void SetTransform(TransformType tType, DirectionType dType)
    {
        SetTransform(static_cast<std::int32_t>(tType), static_cast<std::int32_t>(dType));
    }
};

}  // namespace GamePlay
