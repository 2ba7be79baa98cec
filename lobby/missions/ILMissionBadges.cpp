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

bool Unlocked(ILModuleDefinition module)
{
    return !Quillmere::Core::ModuleUnlockMgr::Instance()->IsUnlock(static_cast<int>(module)).has_value();
}

}  // namespace

void ILMainTaskBadges::OnSubscribe(bool on)
{
    HookEvents({ILEventDefine::MAINTASKINFOREQUEST, ILEventDefine::MAINTASK_GET, "UPDATE_BREAKTHROUGH_LEVEL"},
               EventsManager::EventHandler::Bind<&ILMainTaskBadges::OnChange>(this), on);
    HookEvents({ILEventDefine::MISSIONSTATECHANGE},
               EventsManager::EventHandler::Bind<&ILMainTaskBadges::OnMissionState>(this), on);
}

void ILMainTaskBadges::OnMissionState(Quillmere::Core::EventData& data)
{
    if (data.intdata == 0)
    {
        ChapterBtnRedpoint();
    }
}

void ILMainTaskBadges::ChapterBtnRedpoint()
{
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
    ILReddotManager::UpdateReddot(kChapter, count);
}

void ILTaskBadges::OnSubscribe(bool on)
{
    HookEvents(
        {ILEventDefine::RECIVE_ALL_PREDATA, ILEventDefine::DAILYTASKINFOREQUEST, ILEventDefine::DAILYTASK_GET,
         "UPDATE_BREAKTHROUGH_LEVEL", ILEventDefine::DAILYTASK_CHEST_GET},
        EventsManager::EventHandler::Bind<&ILTaskBadges::OnChange>(this), on);
    HookEvents({ILEventDefine::MISSIONSTATECHANGE},
               EventsManager::EventHandler::Bind<&ILTaskBadges::OnMissionState>(this), on);
}

void ILTaskBadges::OnMissionState(Quillmere::Core::EventData& data)
{
    if (data.intdata == 1)
    {
        DailyTaskTabRedpoint();
    }
}

void ILTaskBadges::DailyTaskTabRedpoint()
{
    ILReddotManager::UpdateReddot(
        kDailyTab, Unlocked(ILModuleDefinition::Task) && ILTaskSystem::Instance()->IsShowRedPoint() ? 1 : 0);
}

}  // namespace Quillmere::UI
