/*
 * Describes the selector classes to the record system and ties a selector to the action that holds
 * it. Each StaticClass() gives the class's name, parent, factory and own fields, and inherited
 * fields are reached through the parent. Reset() links a selector to its action and ability and
 * then lets the ability apply its values; Destroy() cuts those links again. The actual choice of
 * targets is made in ActionWrapper::GetTargets.
 */
#include "battle/ability/TargetSelector.h"

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityAction.h"
#include "battle/ability/FieldTable.h"

namespace AbilitySystem
{

using detail::Make;

const ClassInfo& TargetSelector::StaticClass()
{
    // Built on the first call and kept from then on. The null parent makes this the root of the
    // selector classes.
    static const ClassInfo info("TargetSelector", nullptr, Make<TargetSelector>, {});
    return info;
}

const ClassInfo& TargetSelectorArea::StaticClass()
{
    // Calling the parent's StaticClass() here makes sure its description is built first, whichever
    // class is asked for first.
    static const ClassInfo info("TargetSelectorArea", &TargetSelector::StaticClass(),
                                Make<TargetSelectorArea>,
                                {
                                    DM_FIELD(TargetSelectorArea, center),
                                    DM_FIELD(TargetSelectorArea, targetType),
                                    DM_FIELD(TargetSelectorArea, targetTeamType),
                                    DM_FIELD(TargetSelectorArea, targetUnitType),
                                    DM_FIELD(TargetSelectorArea, targetFlags),
                                    DM_FIELD(TargetSelectorArea, targetCount),
                                    DM_FIELD(TargetSelectorArea, pivot),
                                    DM_FIELD(TargetSelectorArea, rotation),
                                });
    return info;
}

const ClassInfo& TargetSelectorAreaCircle::StaticClass()
{
    // Only the circle's own fields are listed; center, pivot and the rest come from
    // TargetSelectorArea. A member added to the class needs an entry here to be known by name in
    // documents.
    static const ClassInfo info(
        "TargetSelectorAreaCircle", &TargetSelectorArea::StaticClass(), Make<TargetSelectorAreaCircle>,
        {DM_FIELD(TargetSelectorAreaCircle, radius), DM_FIELD(TargetSelectorAreaCircle, withoutRepetition)});
    return info;
}

const ClassInfo& TargetSelectorAreaRect::StaticClass()
{
    static const ClassInfo info(
        "TargetSelectorAreaRect", &TargetSelectorArea::StaticClass(), Make<TargetSelectorAreaRect>,
        {DM_FIELD(TargetSelectorAreaRect, width), DM_FIELD(TargetSelectorAreaRect, length)});
    return info;
}

const ClassInfo& TargetSelectorAreaRing::StaticClass()
{
    static const ClassInfo info(
        "TargetSelectorAreaRing", &TargetSelectorArea::StaticClass(), Make<TargetSelectorAreaRing>,
        {DM_FIELD(TargetSelectorAreaRing, innerRadius), DM_FIELD(TargetSelectorAreaRing, outerRadius)});
    return info;
}

const ClassInfo& TargetSelectorAreaSector::StaticClass()
{
    static const ClassInfo info(
        "TargetSelectorAreaSector", &TargetSelectorArea::StaticClass(), Make<TargetSelectorAreaSector>,
        {DM_FIELD(TargetSelectorAreaSector, radius), DM_FIELD(TargetSelectorAreaSector, angle)});
    return info;
}

const ClassInfo& TargetSelectorAreaSectorArray::StaticClass()
{
    static const ClassInfo info(
        "TargetSelectorAreaSectorArray", &TargetSelectorArea::StaticClass(),
        Make<TargetSelectorAreaSectorArray>,
        {DM_FIELD(TargetSelectorAreaSectorArray, radius), DM_FIELD(TargetSelectorAreaSectorArray, angle),
         DM_FIELD(TargetSelectorAreaSectorArray, rotAngleArray)});
    return info;
}

const ClassInfo& TargetSelectorCustomPoints::StaticClass()
{
    // The parent is TargetSelector and not the area class, so center is a field of its own, and
    // GetTargets, which finds neither a single nor an area selector, returns an empty list.
    static const ClassInfo info(
        "TargetSelectorCustomPoints", &TargetSelector::StaticClass(), Make<TargetSelectorCustomPoints>,
        {DM_FIELD(TargetSelectorCustomPoints, center), DM_FIELD(TargetSelectorCustomPoints, points)});
    return info;
}

const ClassInfo& TargetSelectorSingle::StaticClass()
{
    static const ClassInfo info("TargetSelectorSingle", &TargetSelector::StaticClass(),
                                Make<TargetSelectorSingle>, {DM_FIELD(TargetSelectorSingle, target)});
    return info;
}

void TargetSelector::Reset(const std::shared_ptr<AbilityAction>& action)
{
    owner = action;
    // A null action clears both links, so a selector can also be detached this way.
    ability = action ? action->ability : std::weak_ptr<Ability>();
    // Values are applied only while the ability is alive, and after both links are set, so
    // ApplyValue receives a selector that already knows its owner.
    if (const auto a = ability.lock())
    {
        a->ApplyValue(*this);
    }
}

void TargetSelector::Destroy()
{
    // The fields go first, while owner and ability are still set.
    DestroyFields();
    owner.reset();
    ability.reset();
}

}  // namespace AbilitySystem
