#include "battle/hud/dialogs/TutorialSafeUI.h"

namespace Quillmere::UI
{

void TutorialSafeUI::Init(BaseWindow& win)
{
    HudDialog::Init(win);
    tips = Part<TextRe>("txt_tips");
    next_btn = Part<ButtonRe>("background");
}

void TutorialSafeUI::Enter()
{
    HudDialog::Enter();
    ExtensionUtil::AddClickEvent(next_btn.Get(),
                                 ExtensionUtil::ClickCallback::Bind<&TutorialSafeUI::OnClickNext>(this));
}

void TutorialSafeUI::Hiding()
{
    ExtensionUtil::RemoveClickEvent(next_btn.Get(),
                                    ExtensionUtil::ClickCallback::Bind<&TutorialSafeUI::OnClickNext>(this));
    HudDialog::Hiding();
}

void TutorialSafeUI::ShowTip(std::vector<std::string> keys, std::function<void()> done)
{
    tipsstring = std::move(keys);
    tipsIndex = 0;
    if (TextRe* text = tips.Get())
    {
        text->SetText(tipsstring.empty() ? std::string() : tipsstring.front());
    }
    callback = std::move(done);
}

void TutorialSafeUI::OnClickNext()
{
    if (tipsIndex < static_cast<int>(tipsstring.size()) - 1)
    {
        ++tipsIndex;
        if (TextRe* text = tips.Get())
        {
            text->SetText(tipsstring[static_cast<std::size_t>(tipsIndex)]);
        }
        return;
    }
    if (auto done = std::exchange(callback, {}))
    {
        done();
    }
    CloseByName(UINAME);
}

}  // namespace Quillmere::UI
