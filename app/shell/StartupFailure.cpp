#include "app/shell/StartupFailure.h"

#include "core/log/BDebug.h"

#include "ui/windows/WindowManager.h"

#include "app/shell/GameManager.h"
#include "app/shell/StartupErrorUI.h"

namespace dm::app
{

void StartupFailure::Show(std::string step, std::string text, std::function<void()> retry)
{
    BDebug::LogError("start-up stopped at " + step + ": " + text);
    last_ = StartupError{step, text};
    if (observer_)
    {
        observer_(*last_);
    }
    using Quillmere::UI::WindowManager;
    if (!WindowManager::IsInited())
    {
        return;
    }
    WindowManager::OpenTopDialogFromRes(
        std::string(Quillmere::UI::StartupErrorUI::UINAME),
        static_cast<int>(Quillmere::UI::TopDialogLayer::ExitDialog),
        [text = std::move(text), retry = std::move(retry)](Quillmere::UI::BaseWindow& win)
        {
            if (auto* board = dynamic_cast<Quillmere::UI::StartupErrorUI*>(win.SWin.get()))
            {
                board->Show(text, retry, [] { GameManager::QuitApplication(); });
            }
        });
}

void StartupFailure::Notify(std::string step, std::string text)
{
    BDebug::LogWarning("start-up waits at " + step + ": " + text);
    last_ = StartupError{std::move(step), std::move(text)};
    if (observer_)
    {
        observer_(*last_);
    }
}

void StartupFailure::Reset()
{
    observer_ = {};
    last_.reset();
}

}  // namespace dm::app
