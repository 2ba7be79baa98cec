#include "lobby/hall/ILHallState.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/events/ModuleEventDefine.h"
#include "core/time/ActionUpdate.h"
#include "core/util/GlobleDefine.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/sound/ILSoundMgr.h"
#include "lobby/base/window/ILActivity.h"
#include "lobby/hall/ILHallSystem.h"

namespace Quillmere::UI
{

namespace
{

// A full screen over the hall keeps it frozen on whichever layer it was opened: a screen opened as a
// dialog covers the hall as much as one opened as a window.
bool FullScreenShown()
{
    if (WindowManager::HasWindowUIOpened())
    {
        return true;
    }
    for (const WindowType layer : {WindowType::Dialog, WindowType::TopDialog})
    {
        const auto* shown = WindowManager::GetWindowShowByType(layer);
        if (shown == nullptr)
        {
            continue;
        }
        for (const BaseWindowPtr& window : *shown)
        {
            if (window && dynamic_cast<const ILActivity*>(window->ILWin.get()) != nullptr)
            {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

ILHallState::~ILHallState()
{
    // The frame list holds this state by address: it goes with it.
    if (ticking_)
    {
        ActionUpdate::RemoveAction(TickAction());
    }
}

void ILHallState::Init()
{
    ILState::Init();
    if (!ticking_)
    {
        ticking_ = true;
        ActionUpdate::AddAction(TickAction());
    }
}

void ILHallState::OnEnter()
{
    ILState::OnEnter();
    Quillmere::Core::EventsManager::Publish(
        Quillmere::Define::EventDefine::ENTER_GAME_MODULE_EVENT,
        std::any(std::string(Quillmere::Define::ModuleEventDefine::APP_ENTERHALL)));
    Quillmere::Define::GlobleDefine::SetOutlineStyle(HALL_OUTLINE_STYLE);
    if (ILHallSystem::hallUI())
    {
        UnFreeze();
    }
    else
    {
        ILHallSystem::OpenHallUI();
    }
    isEnter = true;
    Quillmere::Core::ILSoundMgr::Play(HALL_MUSIC, nullptr, true);
}

void ILHallState::Tick()
{
    if (isEnter && isfreezed && !FullScreenShown())
    {
        UnFreeze();
    }
}

void ILHallState::Freeze()
{
    isfreezed = true;
    ILHallSystem::FreezeHallUI();
}

void ILHallState::UnFreeze()
{
    isfreezed = false;
    ILHallSystem::UnFreezeHallUI();
}

void ILHallState::OnExit()
{
    Freeze();
    isEnter = false;
    ILState::OnExit();
}

void ILHallState::DestroyHall()
{
    ILHallSystem::DestroyHallUI();
}

}  // namespace Quillmere::UI
