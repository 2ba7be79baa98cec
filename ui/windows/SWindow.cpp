/*
 * Links a window controller to its wrapper and root canvas in Init and drops both in Destroy. In
 * between, RootObject resolves the canvas for Freeze and UnFreeze, which do nothing when there is
 * none.
 */
#include "ui/windows/SWindow.h"

#include "engine/scene/GameObject.h"

#include "core/events/ThreadContextManager.h"

#include "ui/windows/BaseWindow.h"

namespace Quillmere::UI
{

void SWindow::Init(BaseWindow& win)
{
    window = &win;
    windowRoot = win.windowRoot;
}

dm::engine::scene::GameObject* SWindow::RootObject() const
{
    dm::engine::ui::Canvas* root = windowRoot.Get();
    return root != nullptr ? &root->GetGameObject() : nullptr;
}

void SWindow::PostOnMainThread(std::function<void(SWindow&)> work)
{
    // A weak pointer lets the controller die while the work waits. A controller that no shared_ptr
    // owns yields an empty one, and its work is silently dropped.
    std::weak_ptr<SWindow> weak = weak_from_this();
    auto run = [weak, work]
    {
        if (auto self = weak.lock())
        {
            work(*self);
        }
    };
    if (!Quillmere::Core::ThreadContextManager::Post(run))
    {
        run();
    }
}

void SWindow::Freeze()
{
    if (auto* go = RootObject(); go != nullptr && go->ActiveSelf())
    {
        go->SetActive(false);
    }
}

void SWindow::UnFreeze()
{
    if (auto* go = RootObject(); go != nullptr && !go->ActiveSelf())
    {
        go->SetActive(true);
    }
}

void SWindow::Destroy()
{
    windowRoot = {};
    window = nullptr;
}

}  // namespace Quillmere::UI
