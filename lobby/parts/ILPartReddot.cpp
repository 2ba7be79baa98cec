/*
 * Supplies the part badge with its list of events and its count, which is 1 or 0 and not a number
 * of parts.
 */
#include "lobby/parts/ILPartReddot.h"

#include "lobby/heroes/ILHeroEvents.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/parts/ILPartEvents.h"
#include "lobby/parts/ILPartSystem.h"

namespace Quillmere::UI
{

namespace
{

constexpr std::string_view kEvents[] = {
    HeroEvents::ReciveAllPreData,          HeroEvents::ItemDataChange,
    HeroEvents::ItemResourceDataChange,    PartEvents::SlotWearDataChange,
    HeroEvents::CharacterPowerChange,      PartEvents::PartlistAddDataChange,
    PartEvents::PartlistDelelteDataChange, "UPDATE_BREAKTHROUGH_LEVEL",
    "ExchangeDrawingPieceSucceed"};

int Count()
{
    // The lock is tested first, so a locked module skips the part scan, which also refills the
    // system's shared list of unworn parts.
    if (!ILHeroNeighbours::Get().IsUnlockCache(ILPartSystem::kModuleId))
    {
        return 0;
    }
    return ILPartSystem::Instance()->IsHaveRedPoint() ? 1 : 0;
}

}  // namespace

template <>
ILPartReddot::ILBadge() : ILCountedReddot(kId, PartEvents::UpdatePartRedDot, kEvents, &Count)
{
}

}  // namespace Quillmere::UI
