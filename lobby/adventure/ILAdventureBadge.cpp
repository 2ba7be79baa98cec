#include "lobby/adventure/ILAdventureBadge.h"

#include "core/events/EventsManager.h"

#include "ui/system/ReddotManager.h"

#include "lobby/adventure/ILAdventureSystem.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/unlock/ModuleUnlockMgr.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

namespace
{

constexpr std::string_view kEvents[] = {ILEventDefine::RECIVE_ALL_PREDATA,
                                        ILEventDefine::ADVENTURE_GETEAWARD_UPDATE};

}  // namespace

void ILAdventureBadge::Init()
{
    for (const std::string_view key : kEvents)
    {
        EventsManager::Subscrib(key, Handler::Bind<&ILAdventureBadge::AdventureRedpoint>(this));
    }
}

void ILAdventureBadge::Destroy()
{
    for (const std::string_view key : kEvents)
    {
        EventsManager::UnSubscrib(key, Handler::Bind<&ILAdventureBadge::AdventureRedpoint>(this));
    }
}

void ILAdventureBadge::AdventureRedpoint(EventData& /*data*/)
{
    const bool locked =
        Quillmere::Core::ModuleUnlockMgr::Instance()->IsUnlock(ILAdventureSystem::kModuleId).has_value();
    const bool waiting = !locked && ILAdventureSystem::Instance()->IsHaveRedPoint();
    ReddotManager::UpdateReddot(kNode, waiting ? 1 : 0);
}

}  // namespace Quillmere::UI
