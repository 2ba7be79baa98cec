/*
 * Keeps the wanted state, isShow, apart from the window itself, because a loading can end before
 * its window has opened. StartLoading asks for the window, and the open callback closes it again
 * if isShow has been cleared meanwhile. EndLoading clears isShow and closes a window that is
 * already shown.
 */
#include "lobby/base/window/LoadingManager.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/window/ILLoadingUI.h"

namespace Quillmere::UI
{

void LoadingManager::StartLoading()
{
    isShow = true;
    if (auto closing = closing_.lock(); closing && closing->Shown())
    {
        // Still running out the last loading's bar: its end's callback runs now, and the bar creeps again.
        closing->Reclaim();
    }
    closing_.reset();
    std::weak_ptr<LoadingManager> self = weak_from_this();
    WindowManager::OpenTopDialog(
        std::string(ILLoadingUI::UINAME), TopDialogLayer::Loading,
        [self](BaseWindow& record)
        {
            auto manager = self.lock();
            auto window = std::dynamic_pointer_cast<ILLoadingUI>(record.ILWin);
            if (!manager || !window)
            {
                return;
            }
            manager->loadingWindow = window;
            if (!manager->isShow)
            {
                window->Close();
                manager->loadingWindow.reset();
            }
        },
        false, true);
}

void LoadingManager::EndLoading(std::function<void()> callback)
{
    isShow = false;
    auto window = loadingWindow.lock();
    loadingWindow.reset();
    if (window && window->Shown())
    {
        closing_ = window;
        window->Close(std::move(callback));
        return;
    }
    // There is no shown window whose bar could run the callback later, so it has to run here or it
    // would be lost.
    if (callback)
    {
        callback();
    }
}

}  // namespace Quillmere::UI
