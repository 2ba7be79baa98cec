/*
 * Shows or hides a radial timer and records the animator state that goes with it.
 */
#include "battle/hud/top/PlayerTimerUIClock.h"

#include "engine/scene/GameObject.h"

void PlayerTimerUIClock::Init()
{
    // An inactive object leaves isInit false, so a later SetVisible tries again.
    if (!GetGameObject().ActiveInHierarchy())
    {
        return;
    }
    animInitTriggered = true;
    isInit = true;
}

void PlayerTimerUIClock::SetVisible(bool visible)
{
    if (auto* canvas = canvas_TimeUI.Get())
    {
        canvas->SetEnabled(visible);
    }
    // While inactive, the canvas and effect still switch but animIsVisible keeps its last value.
    if (GetGameObject().ActiveInHierarchy())
    {
        if (!isInit)
        {
            Init();
        }
        animIsVisible = visible;
    }
    if (auto* pfx = PFX.Get())
    {
        if (visible)
        {
            pfx->Play(false);
        }
        else
        {
            pfx->Stop();
        }
    }
}

// The amount is stored as given, without clamping.
void PlayerTimerUIClock::SetFillAmount(float amount)
{
    if (auto* image = img_TimeUIClock.Get())
    {
        image->fillAmount = amount;
        image->SetVerticesDirty();
    }
}
