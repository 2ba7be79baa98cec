/*
 * Counts down in real time to a yes-or-no answer about reviving the player. SetUI starts a round
 * and supplies the callback; after that Tick, the skip button and the advert button can each end
 * in Close, which answers once and closes the window. pause holds the count while an advert is
 * requested and shown, and closed_ marks a round that is over. Hiding sets closed_ too, so SetUI
 * has to run again before the count moves.
 */
#include "battle/hud/dialogs/RespawnUI.h"

#include "battle/entity/BattleDefine.h"
#include "battle/hud/core/HudServices.h"
#include "battle/hud/dialogs/RookiePeriodTipUI.h"
#include "battle/world/PlayerInfos.h"

#include <cmath>
#include <memory>

namespace Quillmere::UI
{

void RespawnUI::Init(BaseWindow& win)
{
    HudDialog::Init(win);
    if (auto* canvas = windowRoot.Get())
    {
        btn_skip = ExtensionUtil::FindComponent<ButtonRe>(canvas->GetTransform(), "bg");
    }
    btn_ad = Part<ButtonRe>("btn_ad");
    img_fill = Part<ImageRe>("img_fill");
    txt_countdown = Part<TextRe>("countdown");
}

void RespawnUI::Enter()
{
    HudDialog::Enter();
    ExtensionUtil::AddClickEvent(btn_skip.Get(),
                                 ExtensionUtil::ClickCallback::Bind<&RespawnUI::OnClickSkip>(this));
    ExtensionUtil::AddClickEvent(btn_ad.Get(),
                                 ExtensionUtil::ClickCallback::Bind<&RespawnUI::OnClickAd>(this));
}

void RespawnUI::Appeared()
{
    HudDialog::Appeared();
    if (ButtonRe* ad = btn_ad.Get())
    {
        RookiePeriodTipUI::Show(GamePlay::BattleDefine::rookiePeriod(),
                                ad->GetGameObject().GetComponent<dm::engine::ui::RectTransform>(), 0.0f,
                                0.0f);
    }
}

void RespawnUI::SetUI(int countdown, std::function<void(bool)> callback)
{
    _callback = std::move(callback);
    _countdown = countdown;
    lefttimer = static_cast<float>(countdown);
    timer = 0.0f;
    pause = false;
    closed_ = false;
    if (TextRe* text = txt_countdown.Get())
    {
        text->SetText(countdown);
    }
}

void RespawnUI::ShowLeft()
{
    if (TextRe* text = txt_countdown.Get())
    {
        // Rounded up, so 3.2 shows 4, and 0 appears only when no time is left.
        text->SetText(static_cast<int>(std::ceil(std::max(lefttimer, 0.0f))));
    }
}

void RespawnUI::Tick()
{
    HudDialog::Tick();
    if (pause || closed_)
    {
        return;
    }
    const float dt = HudServices::UnscaledDelta();
    lefttimer -= dt;
    // The test on _countdown avoids dividing by zero; 2 seconds left of 5 give a fill of 0.4.
    if (ImageRe* fill = img_fill.Get(); fill != nullptr && _countdown > 0)
    {
        fill->fillAmount = std::max(lefttimer, 0.0f) / static_cast<float>(_countdown);
        fill->SetVerticesDirty();
    }
    if (lefttimer <= 0.0f)
    {
        Close(false);
        return;
    }
    timer += dt;
    // The text changes about once a second, the fill on every counted tick. From 5, the first
    // refresh comes with about 3.99 left and shows 4.
    if (timer >= 1.0f)
    {
        timer = 0.0f;
        ShowLeft();
    }
}

void RespawnUI::OnClickSkip()
{
    if (closed_)
    {
        return;
    }
    // Each press takes a second off: 2.4 becomes 1.4 and shows 2, while 0.8 falls below zero and
    // closes with false.
    lefttimer -= 1.0f;
    ShowLeft();
    if (lefttimer <= 0.0f)
    {
        Close(false);
    }
}

void RespawnUI::OnClickAd()
{
    if (closed_ || pause)
    {
        return;
    }
    if (PlayerInfos::isFreeAdvertising() || GamePlay::BattleDefine::rookiePeriod())
    {
        Close(true);
        return;
    }
    // Set before the request, so a failure reported at once can still clear it.
    pause = true;
    // The advert may outlast the dialog; a weak pointer neither keeps the dialog alive nor leaves
    // the callbacks with a dangling this.
    std::weak_ptr<SWindow> weak = weak_from_this();
    HudServices::Current().ShowRewardAd(
        kReviveAdvert,
        [weak]
        {
            if (auto self = weak.lock())
            {
                static_cast<RespawnUI&>(*self).Close(true);
            }
        },
        [weak](std::int32_t)
        {
            // A failed advert, or one closed before its end, lets the count-down go on.
            if (auto self = weak.lock())
            {
                static_cast<RespawnUI&>(*self).pause = false;
            }
        });
}

void RespawnUI::Close(bool revived)
{
    if (closed_)
    {
        return;
    }
    // Set before the answer, so a callback that leads back here finds the round over.
    closed_ = true;
    if (auto answer = std::exchange(_callback, {}))
    {
        answer(revived);
    }
    CloseByName(UINAME);
}

void RespawnUI::Hiding()
{
    RookiePeriodTipUI::Close();
    lefttimer = 0.0f;
    timer = 0.0f;
    // An advert result that arrives after this finds the round closed and gives no answer.
    closed_ = true;
    ExtensionUtil::RemoveClickEvent(btn_skip.Get(),
                                    ExtensionUtil::ClickCallback::Bind<&RespawnUI::OnClickSkip>(this));
    ExtensionUtil::RemoveClickEvent(btn_ad.Get(),
                                    ExtensionUtil::ClickCallback::Bind<&RespawnUI::OnClickAd>(this));
    HudDialog::Hiding();
}

void RespawnUI::Destroy()
{
    btn_skip = {};
    btn_ad = {};
    txt_countdown = {};
    _callback = {};
    HudDialog::Destroy();
}

}  // namespace Quillmere::UI
