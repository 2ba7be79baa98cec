#include "app/shell/ModuleEventView.h"

#include "core/events/ModuleEventDefine.h"

#include "ui/system/HotfixLoadingUI.h"
#include "ui/windows/WindowManager.h"

#include <string_view>

std::string ModuleEventView::GetCurrentViewName(const std::optional<std::string>& stage)
{
    using M = Quillmere::Define::ModuleEventDefine;
    if (stage)
    {
        const std::string_view s = *stage;
        if (s == M::APP_START || s == M::APP_SPLASH)
        {
            return "AppSplash";
        }
        if (s == M::APP_INITIALIZE || s == M::APP_UPDATE || s == M::APP_PRELOAD)
        {
            return std::string(Quillmere::UI::HotfixLoadingUI::UINAME);
        }
        if (s == M::APP_LOGIN || s == M::APP_LOADHALL || s == M::APP_LOADBATTLE)
        {
            return "Loading/ILLoadingUI";
        }
        if (s == M::APP_ENTERBATTLE)
        {
            return "Battle/BattleBaseUI";
        }
    }
    const auto* top = Quillmere::UI::WindowManager::GetStackTopWindowUI();
    return top != nullptr ? top->name : "Hall/ILHallUI";
}
