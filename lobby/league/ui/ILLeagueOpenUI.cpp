/*
 * Ties the season popup's close button to a step back through WindowManager. Init binds the layout
 * only when the window has a root, and OnSubscribe adds or removes the click.
 */
#include "lobby/league/ui/ILLeagueOpenUI.h"

#include "core/util/ExtensionUtil.h"

#include "ui/windows/WindowManager.h"

#include <string>

namespace Quillmere::UI
{

void ILLeagueOpenUI::Init(BaseWindowPtr win)
{
    ILActivity::Init(win);
    auto* body = root.Get();
    if (body == nullptr)
    {
        return;
    }
    BindLayout(RootObject());
}

void ILLeagueOpenUI::OnSubscribe(bool on)
{
    HookClicks({{close_btn.Get(), ExtensionUtil::ClickCallback::Bind<&ILLeagueOpenUI::Close>(this)}}, on);
}

void ILLeagueOpenUI::Close()
{
    WindowManager::Back(std::string(UINAME), WindowType::Window);
}

}  // namespace Quillmere::UI
