#include "app/shell/LoginProcessor.h"

#include "engine/loop/CoroutineRunner.h"
#include "engine/loop/Routine.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/pools/SceneWorld.h"

#include "ui/system/UtilWindows.h"

#include "app/shell/GameManager.h"
#include "app/shell/StartupFailure.h"
#include "app/shell/StartupPlatform.h"

#include <string>

using Quillmere::Core::EventsManager;
using Quillmere::Define::EventDefine;

namespace
{

EventsManager::EventHandler Handler()
{
    return EventsManager::EventHandler(&LoginProcessor::InitChannelComplete);
}

dm::engine::loop::Routine ChannelTimeout(std::uint64_t attempt, double seconds, const std::uint64_t* current)
{
    co_await dm::engine::loop::WaitRealSeconds(seconds);
    if (*current == attempt && LoginProcessor::Waiting())
    {
        LoginProcessor::End();
        dm::app::StartupFailure::Show("channel",
                                      "The store and log-in channel did not answer within " +
                                          std::to_string(static_cast<int>(seconds)) + " s",
                                      &LoginProcessor::Start);
    }
}

}  // namespace

void LoginProcessor::Start()
{
    const std::uint64_t attempt = ++attempt_;
    waiting_ = true;
    EventsManager::Subscrib(EventDefine::RECIVECHANNELINITRESULT, Handler());
    auto* gm = GameManager::Live();
    if (auto* runner = Quillmere::Core::SceneWorld::Coroutines(); runner != nullptr && gm != nullptr)
    {
        runner->Start(ChannelTimeout(attempt, gm->Services().timeouts.channelInit, &attempt_));
    }
    if (gm != nullptr && gm->Services().startupPlatform != nullptr)
    {
        gm->Services().startupPlatform->InitChannel();
    }
}

void LoginProcessor::End()
{
    waiting_ = false;
    EventsManager::UnSubscrib(EventDefine::RECIVECHANNELINITRESULT, Handler());
}

void LoginProcessor::InitChannelComplete(Quillmere::Core::EventData& ev)
{
    const auto* text = std::any_cast<std::string>(&ev.data);
    const std::string result = text != nullptr ? *text : std::string();
    End();
    if (result == "0")
    {
        GameManager::ToLoginState();
        return;
    }
    dm::app::StartupFailure::Notify("channel",
                                    "Init Channel Fail! (the channel answered \"" + result + "\")");
    Util::MessageBoxOneBtn(
        "Init Channel Fail!", [] { GameManager::QuitApplication(); }, Quillmere::UI::TopDialogLayer::Dialog);
}
