#include "lobby/challenge/ILChallengeStarReddot.h"

#include "core/events/EventsManager.h"

#include "ui/system/ReddotManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/challenge/ILChallengeSystem.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

namespace
{

constexpr std::string_view kEvents[] = {ILEventDefine::RECIVE_ALL_PREDATA,
                                        ChallengeEvents::UPDATE_CHALLENGE_DATA,
                                        ChallengeEvents::UPDATE_RE_CHALLENGE_STAR_REWARD};

}  // namespace

void ILChallengeStarReddot::Init()
{
    for (const std::string_view key : kEvents)
    {
        EventsManager::Subscrib(key, Handler::Bind<&ILChallengeStarReddot::RefreshStarRewardCount>(this));
    }
}

void ILChallengeStarReddot::Destroy()
{
    for (const std::string_view key : kEvents)
    {
        EventsManager::UnSubscrib(key, Handler::Bind<&ILChallengeStarReddot::RefreshStarRewardCount>(this));
    }
}

void ILChallengeStarReddot::RefreshStarRewardCount(EventData& /*data*/)
{
    ReddotManager::UpdateReddot(kNode, ILChallengeSystem::Instance()->CountOpenStarChests());
}

}  // namespace Quillmere::UI
