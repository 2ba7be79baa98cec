/*
 * Turns the hero catalogue into badge counts and passes them to ReddotManager. Init and Destroy go
 * through the same Hook, and the handlers test IsAbled before anything is recounted.
 * CheckCharacterDebris refreshes the shared _debrisState and reports its size;
 * GetCharacterDebrisState later reads the same map for a single hero. The trial badge keeps no
 * state here and is worked out afresh from ILCharacterSystem.
 */
#include "lobby/heroes/ILCharacterReddot.h"

#include "core/events/EventsManager.h"

#include "lobby/base/define/ILEventHooks.h"
#include "lobby/heroes/ILCharacterData.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroEvents.h"
#include "lobby/heroes/ILHeroNeighbours.h"

#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;

void ILCharacterReddot::Hook(bool on)
{
    using H = EventsManager::EventHandler;
    // One table serves both directions, so an event added here is hooked and unhooked alike.
    HookEvents(
        {{HeroEvents::ReciveAllPreData, H::Bind<&ILCharacterReddot::ReciveAllPreDataHandle>(this)},
         {HeroEvents::ModuleToUnlock, H::Bind<&ILCharacterReddot::ModuleToUnlockHandle>(this)},
         {HeroEvents::ItemDataChange, H::Bind<&ILCharacterReddot::ItemDataChangeHandle>(this)},
         {HeroEvents::ItemResourceDataChange, H::Bind<&ILCharacterReddot::ResourceDataChangeHandle>(this)},
         {HeroEvents::CharacterTrialStatusChange,
          H::Bind<&ILCharacterReddot::CharacterTrialStatusChangeHandler>(this)}},
        on);
}

void ILCharacterReddot::Init()
{
    Hook(true);
}

void ILCharacterReddot::Destroy()
{
    Hook(false);
    // The map is static and keyed by hero address, so it would outlive this object and the records
    // it points to.
    _debrisState.clear();
}

std::int32_t ILCharacterReddot::GetCharacterDebrisState(const ILCharacterData& hero)
{
    // CheckCharacterDebris stores affordable heroes alone, so absence is itself the answer 2.
    const std::int32_t* state = _debrisState.Find(&hero);
    return state == nullptr ? 2 : *state;
}

std::int32_t ILCharacterReddot::CalculateILCharacterDebrisState(const dm::tables::IntArray& ids,
                                                                const dm::tables::IntArray& amounts)
{
    return ILCharacterData::HoldsCost(ids, amounts) ? 0 : 2;
}

void ILCharacterReddot::CheckCharacterDebris()
{
    const auto& heroes = ILCharacterSystem::Instance()->GetCharacterList();
    for (auto it = heroes.rbegin(); it != heroes.rend(); ++it)
    {
        const ILCharacterData& hero = **it;
        if (hero.IsMaxLv())
        {
            // Erasing matters as much as setting: the badge number is the size of the map, and a
            // hero that reached the top level would otherwise stay counted.
            _debrisState.Erase(&hero);
            continue;
        }
        std::int32_t state = 2;
        // A hero not yet owned has no positive id; ReciveCharacterList assigns one on arrival.
        if (hero.id <= 0)
        {
            state = CalculateILCharacterDebrisState(hero.cfg->synthesisNeedItemIds,
                                                    hero.cfg->synthesisNeedItemNums);
        }
        else if (hero.lvcfg != nullptr)
        {
            // An owned hero without a level row keeps state 2 and is not counted.
            state = CalculateILCharacterDebrisState(hero.lvcfg->item, hero.lvcfg->itemNnumber);
        }
        if (state == 2)
        {
            _debrisState.Erase(&hero);
        }
        else
        {
            _debrisState.Set(&hero, state);
        }
    }
    UpdateReddotData(kAffordable, static_cast<int>(_debrisState.size()));
}

void ILCharacterReddot::CalculateAllCharacterTrialStatus()
{
    const ILCharacterSystem& system = *ILCharacterSystem::Instance();
    const auto& heroes = system.GetCharacterList();
    for (auto it = heroes.rbegin(); it != heroes.rend(); ++it)
    {
        const ILCharacterData& hero = **it;
        const std::int32_t status = system.GetCharacterTrialStatus(hero.modelID);
        // A hero whose trial status was not received reads as 0, so with openTrial set it already
        // counts as pending.
        if (hero.cfg->openTrial && (status == 0 || status == 1))
        {
            UpdateReddotData(kTrial, 1);
            // The badge is a flag, so the first match settles it.
            return;
        }
    }
    UpdateReddotData(kTrial, 0);
}

bool ILCharacterReddot::IsAbled()
{
    return ILHeroNeighbours::Get().IsUnlockCache(kHeroModule);
}

void ILCharacterReddot::ReciveAllPreDataHandle(EventData& /*data*/)
{
    if (IsAbled())
    {
        CheckCharacterDebris();
        CalculateAllCharacterTrialStatus();
    }
}

void ILCharacterReddot::ModuleToUnlockHandle(EventData& data)
{
    // The event does not say here which module opened; the forwarded handler asks IsAbled itself.
    ReciveAllPreDataHandle(data);
}

void ILCharacterReddot::ItemDataChangeHandle(EventData& /*data*/)
{
    if (IsAbled())
    {
        CheckCharacterDebris();
    }
}

void ILCharacterReddot::ResourceDataChangeHandle(EventData& /*data*/)
{
    if (IsAbled())
    {
        CheckCharacterDebris();
    }
}

void ILCharacterReddot::CharacterTrialStatusChangeHandler(EventData& /*data*/)
{
    if (IsAbled())
    {
        CalculateAllCharacterTrialStatus();
    }
}

}  // namespace Quillmere::UI
