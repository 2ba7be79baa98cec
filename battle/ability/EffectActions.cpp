/*
 * Describes the animation, camera, effect, model and attack-area indicator actions through static
 * class descriptions. Two of the families are layered: Laser builds on FireEffect and
 * AttachEffect, and the sector indicator builds on the circle. Each level lists only the fields it
 * adds and points to its parent for the rest.
 */
#include "battle/ability/EffectActions.h"

#include "battle/ability/FieldTable.h"

namespace AbilitySystem
{

const ClassInfo& Animation::StaticClass()
{
    static const ClassInfo info("Animation", &AbilityAction::StaticClass(), detail::Make<Animation>,
                                {DM_FIELD(Animation, parameterName), DM_FIELD(Animation, parameterType),
                                 DM_FIELD(Animation, parameterValue)});
    return info;
}

const ClassInfo& CameraShake::StaticClass()
{
    static const ClassInfo info("CameraShake", &AbilityAction::StaticClass(), detail::Make<CameraShake>,
                                {DM_FIELD(CameraShake, strength), DM_FIELD(CameraShake, duration)});
    return info;
}

const ClassInfo& AttachEffect::StaticClass()
{
    // These six fields also serve FireEffect and Laser, so a change here reaches all three
    // records.
    static const ClassInfo info("AttachEffect", &AbilityAction::StaticClass(), detail::Make<AttachEffect>,
                                {DM_FIELD(AttachEffect, effectName), DM_FIELD(AttachEffect, pointType),
                                 DM_FIELD(AttachEffect, followType), DM_FIELD(AttachEffect, offset),
                                 DM_FIELD(AttachEffect, angle), DM_FIELD(AttachEffect, scale)});
    return info;
}

const ClassInfo& FireEffect::StaticClass()
{
    static const ClassInfo info("FireEffect", &AttachEffect::StaticClass(), detail::Make<FireEffect>,
                                {DM_FIELD(FireEffect, duration), DM_FIELD(FireEffect, targetDirection)});
    return info;
}

const ClassInfo& Laser::StaticClass()
{
    // The first call builds the chain from the top: AbilityAction, AttachEffect, FireEffect, then
    // Laser. A laser record thus has nine fields from this family: six, two and its own distance.
    static const ClassInfo info("Laser", &FireEffect::StaticClass(), detail::Make<Laser>,
                                {DM_FIELD(Laser, distance)});
    return info;
}

const ClassInfo& Model::StaticClass()
{
    // The entry must match the header's spelling, fadeDurtaion included, or the code does not
    // compile.
    static const ClassInfo info(
        "Model", &AbilityAction::StaticClass(), detail::Make<Model>,
        {DM_FIELD(Model, modelType), DM_FIELD(Model, changeType), DM_FIELD(Model, targetScale),
         DM_FIELD(Model, scaleDuration), DM_FIELD(Model, fadeDurtaion)});
    return info;
}

const ClassInfo& DrawAttackArea::StaticClass()
{
    // Holds what the circle, rectangle and sector indicators have in common: the attach type and
    // the duration.
    static const ClassInfo info(
        "DrawAttackArea", &AbilityAction::StaticClass(), detail::Make<DrawAttackArea>,
        {DM_FIELD(DrawAttackArea, drawPointType), DM_FIELD(DrawAttackArea, duration)});
    return info;
}

const ClassInfo& DrawCircleArea::StaticClass()
{
    static const ClassInfo info("DrawCircleArea", &DrawAttackArea::StaticClass(),
                                detail::Make<DrawCircleArea>, {DM_FIELD(DrawCircleArea, radius)});
    return info;
}

const ClassInfo& DrawRectanglArea::StaticClass()
{
    static const ClassInfo info("DrawRectanglArea", &DrawAttackArea::StaticClass(),
                                detail::Make<DrawRectanglArea>,
                                {DM_FIELD(DrawRectanglArea, angle), DM_FIELD(DrawRectanglArea, length),
                                 DM_FIELD(DrawRectanglArea, width)});
    return info;
}

const ClassInfo& DrawSectorArea::StaticClass()
{
    // The radius comes from DrawCircleArea; only the angle is added. The rectangle lists a
    // separate angle of its own, because its parent has none.
    static const ClassInfo info("DrawSectorArea", &DrawCircleArea::StaticClass(),
                                detail::Make<DrawSectorArea>, {DM_FIELD(DrawSectorArea, angle)});
    return info;
}

}  // namespace AbilitySystem
