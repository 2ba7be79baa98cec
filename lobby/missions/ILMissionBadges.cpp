/*
 * Keeps the two mission badges current by recounting them when an event says that their data may
 * have changed. Each class hooks its own list of events plus the shared mission-state event, which
 * is filtered by mission kind. A recount reads the mission system afresh and sends 1 or 0 to the
 * reddot manager, so no count is kept here and repeated events do no harm.
 */
#include "lobby/missions/ILMissionBadges.h"

#include "core/events/EventsManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILEventHooks.h"
#include "lobby/base/define/ILModuleDefinition.h"
#include "lobby/base/reddot/ILReddotManager.h"
#include "lobby/base/unlock/ModuleUnlockMgr.h"
#include "lobby/missions/ILMainTaskSystem.h"
#include "lobby/missions/ILTaskSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;
using Quillmere::Define::ILModuleDefinition;

namespace
{

// IsUnlock answers with an optional that is empty when the module is open, hence the negation.
bool Unlocked(ILModuleDefinition module)
{
    return !Quillmere::Core::ModuleUnlockMgr::Instance()->IsUnlock(static_cast<int>(module)).has_value();
}

// The recount is a template argument, so each badge gets its own plain function with the event
// handler's signature. Hooking and unhooking name the same instance.
template <void (*Recount)()>
void OnChange(Quillmere::Core::EventData&)
{
    Recount();
}

template <void (*Recount)(), int Kind>
void OnMissionState(Quillmere::Core::EventData& data)
{
    if (data.intdata == Kind)
    {
        Recount();
    }
}

// A badge's recount on each of `events`, and on a state change of the missions of `Kind` (the event's
// number: 0 main, 1 daily).
template <void (*Recount)(), int Kind>
void HookRecounts(std::initializer_list<std::string_view> events, bool on)
{
    HookEvents(events, EventsManager::EventHandler(&OnChange<Recount>), on);
    HookEvents({ILEventDefine::MISSIONSTATECHANGE},
               EventsManager::EventHandler(&OnMissionState<Recount, Kind>), on);
}

}  // namespace

void ILMainTaskBadges::OnSubscribe(bool on)
{
    HookRecounts<&ChapterBtnRedpoint, 0>(
        {ILEventDefine::MAINTASKINFOREQUEST, ILEventDefine::MAINTASK_GET, "UPDATE_BREAKTHROUGH_LEVEL"}, on);
}

void ILMainTaskBadges::ChapterBtnRedpoint()
{
    // The badge shows presence, not a number: the first chapter with something to claim settles it
    // at 1.
    int count = 0;
    if (Unlocked(ILModuleDefinition::MainTask))
    {
        const ILMainTaskSystem& missions = *ILMainTaskSystem::Instance();
        for (const ILMIssionChapterCfg* chapter : ILCfgMgr::GetILMIssionChapterCfgList())
        {
            if (missions.ChapterBtnIsShowRedPoint(chapter->ID))
            {
                count = 1;
                break;
            }
        }
    }
    // Also runs while the module is locked, so the badge is then set to 0 instead of keeping its
    // last value.
    ILReddotManager::UpdateReddot(kChapter, count);
}

void ILTaskBadges::OnSubscribe(bool on)
{
    HookRecounts<&DailyTaskTabRedpoint, 1>(
        {ILEventDefine::RECIVE_ALL_PREDATA, ILEventDefine::DAILYTASKINFOREQUEST, ILEventDefine::DAILYTASK_GET,
         "UPDATE_BREAKTHROUGH_LEVEL", ILEventDefine::DAILYTASK_CHEST_GET},
        on);
}

void ILTaskBadges::DailyTaskTabRedpoint()
{
    ILReddotManager::UpdateReddot(
        kDailyTab, Unlocked(ILModuleDefinition::Task) && ILTaskSystem::Instance()->IsShowRedPoint() ? 1 : 0);
}

}  // namespace Quillmere::UI
