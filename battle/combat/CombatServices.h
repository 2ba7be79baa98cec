#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FloatVector2.h"
#include "engine/fixmath/FloatVector3.h"

#include "battle/combat/CombatTypes.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace GamePlay
{

class Actor;
class BattleContext;
class Entity;

/// The effects the buffs and powerups show. None of them feeds back into the battle; the battle
/// presentation implements it, and without one nothing is shown. An effect is named by a handle; 0 is
/// none (no asset for the kind).
class ICombatPresentation
{
public:
    virtual ~ICombatPresentation() = default;
    /// A pooled particle effect of the kind at the joint of the entity's view (attached to it), or at a
    /// scene position when entity is null; scale multiplies its own local scale on all three axes.
    virtual std::int32_t PlayPFX(PFXType /*kind*/, const Entity* /*entity*/, JointDefine /*joint*/,
                                 dm::engine::fixmath::FloatVector3 /*at*/, float /*scale*/)
    {
        return 0;
    }
    /// A pooled effect by short name ("Effect_Buff_weak"), attached like PlayPFX.
    virtual std::int32_t SpawnEffect(std::string_view /*name*/, const Entity* /*entity*/,
                                     JointDefine /*joint*/)
    {
        return 0;
    }
    virtual void StopPFXAndRecycle(std::int32_t /*handle*/) {}
    /// Moves a shown effect (the aim marker) to a scene position.
    virtual void MoveEffect(std::int32_t /*handle*/, dm::engine::fixmath::FloatVector3 /*at*/) {}
    /// The battle camera frames the effect (influence rising over the seconds), or lets it go.
    virtual void AddCameraTarget(std::int32_t /*handle*/, float /*influence*/, float /*seconds*/) {}
    virtual void RemoveCameraTarget(std::int32_t /*handle*/, float /*seconds*/) {}
    /// The sliding particles of an actor on ice: count particles at that start speed.
    virtual void EmitSliding(const Actor& /*actor*/, int /*count*/, float /*startSpeed*/) {}
};

/// What the combat code keeps per battle, in the battle context's slot (Current()): the presentation
/// and the level calls it reaches through seams until the level is there to call.
struct CombatServices
{
    ICombatPresentation* presentation = nullptr;
    /// Puts out the fire cells within radius cells of a scene position (the hazard grid's, once
    /// installed); without it nothing.
    std::function<void(dm::engine::fixmath::FloatVector2 position, int radius)> extinguishFire;
    /// Seconds of the battle clock; without it the session's TimeKeeper (0 without one).
    std::function<float()> battleTime;

    static CombatServices& Current();
    ICombatPresentation& View() { return presentation != nullptr ? *presentation : none_; }
    float BattleTime() const;

private:
    ICombatPresentation none_;
};

}  // namespace GamePlay
