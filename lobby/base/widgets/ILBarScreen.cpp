/*
 * Carries the currency bar, the exit button and, on hero screens, the hero's stand through a
 * window's life. Init binds them, Enter shows and hooks them, Hiding undoes that and Destroy
 * cleans up. The base class runs first on the way in and last on the way out, so these parts are
 * released before the window beneath them.
 */
#include "lobby/base/widgets/ILBarScreen.h"

#include "core/util/ExtensionUtil.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/window/EventHooks.h"

namespace Quillmere::UI
{

void ILBarScreen::Init(BaseWindowPtr win)
{
    ILActivity::Init(win);
    if (auto* t = Content())
    {
        bar_.InitIn(*t, barMask_);
        exitBtn_ = ExtensionUtil::GetButton(*t, "ExitBtn");
    }
}

void ILBarScreen::Enter()
{
    ILActivity::Enter();
    bar_.Enter();
    HookExit(true);
}

void ILBarScreen::Hiding()
{
    HookExit(false);
    bar_.Hiding();
    ILActivity::Hiding();
}

void ILBarScreen::Destroy()
{
    // Unhooked here as well, so that Destroy does not depend on Hiding having run.
    HookExit(false);
    bar_.Cleanup();
    ILActivity::Destroy();
}

void ILBarScreen::ExitOnClick()
{
    WindowManager::Back(Name(), WindowType::Window);
}

dm::engine::scene::Transform* ILBarScreen::Content() const
{
    auto* content = GetRoot();
    return content != nullptr ? &content->GetGameObject().GetTransform() : nullptr;
}

void ILBarScreen::HookExit(bool on)
{
    HookClicks({{exitBtn_.Get(), Click::Bind<&ILBarScreen::ExitOnClick>(this)}}, on);
}

void ILHeroScreen::Init(BaseWindowPtr win)
{
    ILBarScreen::Init(win);
    if (auto* t = Content())
    {
        heroStand_.Init(ExtensionUtil::FindGo(*t, "RoleSlot"));
    }
}

void ILHeroScreen::Enter()
{
    ILHookedWindow::Enter();
    heroStand_.Show();
}

void ILHeroScreen::Hiding()
{
    heroStand_.Hide();
    ILHookedWindow::Hiding();
}

void ILHeroScreen::Destroy()
{
    heroStand_.Cleanup();
    ILHookedWindow::Destroy();
}

}  // namespace Quillmere::UI
