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
    auto& t = body->GetGameObject().GetTransform();
    season_name_txt = ExtensionUtil::GetText(t, "season_name_txt");
    season_icon_img = ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, "icon");
    close_btn = ExtensionUtil::GetButton(t, "close_btn");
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
