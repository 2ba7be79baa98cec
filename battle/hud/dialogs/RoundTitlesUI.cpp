#include "battle/hud/dialogs/RoundTitlesUI.h"

#include "core/util/MonoUtils.h"

#include "battle/hud/core/HudServices.h"

namespace Quillmere::UI
{

void RoundTitlesUI::Init(BaseWindow& win)
{
    showAnimation = false;
    HudDialog::Init(win);
    obj_warning = PartObject("obj_warning");
    pfx_warning = Part<Quillmere::Tool::ParticlePlayData>("obj_warning/Effect_UI_RoundTitlesUI");
    titleText = Part<TextRe>("TitleText");
}

void RoundTitlesUI::Enter()
{
    HudDialog::Enter();
    MonoUtils::SetActive(titleText.Get(), false);
    MonoUtils::SetActive(obj_warning.Get(), false);
    if (auto* effect = pfx_warning.Get())
    {
        const auto* canvas = windowRoot.Get();
        effect->SetSortingOrder((canvas != nullptr ? canvas->sortingOrder : 0) - 5);
    }
}

void RoundTitlesUI::ShowString(std::string_view term, float delay)
{
    DropCalls();
    if (TextRe* text = titleText.Get())
    {
        MonoUtils::SetActive(text, true);
        text->SetText(std::string(term));
    }
    Later(delay, [this] { HideString(); });
}

void RoundTitlesUI::ShowWarning(std::string_view /*term*/, float delay)
{
    DropCalls();
    MonoUtils::SetActive(obj_warning.Get(), true);
    Later(delay, [this] { HideString(); });
    if (auto& services = HudServices::Current(); services.play2DSound)
    {
        services.play2DSound(kBossAlarm);
    }
}

void RoundTitlesUI::HideString()
{
    CloseByName(UINAME);
}

void RoundTitlesUI::Hiding()
{
    DropCalls();
    HudDialog::Hiding();
}

}  // namespace Quillmere::UI
