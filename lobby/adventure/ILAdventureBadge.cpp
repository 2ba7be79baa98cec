/*
 * Supplies the adventure badge with its count and the events that trigger a recount.
 */
#include "lobby/adventure/ILAdventureBadge.h"

#include "lobby/adventure/ILAdventureSystem.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/unlock/ModuleUnlockMgr.h"

namespace Quillmere::UI
{

using Quillmere::Define::ILEventDefine;

namespace
{

constexpr std::string_view kEvents[] = {ILEventDefine::RECIVE_ALL_PREDATA,
                                        ILEventDefine::ADVENTURE_GETEAWARD_UPDATE};

int Count()
{
    // Despite its name, IsUnlock returning a value is read here as locked. A locked module counts
    // 0 without asking the adventure system.
    const bool locked =
        Quillmere::Core::ModuleUnlockMgr::Instance()->IsUnlock(ILAdventureSystem::kModuleId).has_value();
    return !locked && ILAdventureSystem::Instance()->IsHaveRedPoint() ? 1 : 0;
}

}  // namespace

template <>
ILAdventureBadge::ILBadge() : ILCountedReddot(kId, ILEventDefine::UPDATE_ADVENTURE_REDDOT, kEvents, &Count)
{
}

}  // namespace Quillmere::UI
