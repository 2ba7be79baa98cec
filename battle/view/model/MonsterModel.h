#pragma once

#include "battle/view/model/ModelBase.h"

namespace GamePlay
{

/// A PvE monster's model: animator calls reach it only for parameters its animator has with that type.
class MonsterModel : public ModelBase
{
public:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> hudJoint;

    /// The base, root motion off, the model at its own origin and unit scale, on the outline layer.
    void InitModel() override;
    /// Hidden, "MoveSpeed" 0.
    void Reset() override;
    dm::engine::scene::Transform* GetJointPoint(JointDefine joint) override;
    void ResetTrigger(std::string_view name) override;
    void SetTrigger(std::string_view name) override;
    void SetFloat(std::string_view name, float value) override;
    void SetBool(std::string_view name, bool value) override;
    void SetInteger(std::string_view name, std::int32_t value) override;
};

}  // namespace GamePlay
