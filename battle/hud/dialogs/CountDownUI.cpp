/*
 * Shows a titled number until a moment on the battle clock, then calls back and closes. CountDown
 * sets that end time, Tick compares it with the clock, and Close clears the state. An end of zero
 * with an empty title means idle, which keeps Tick from closing a dialog that hasn't been started.
 */
#include "battle/hud/dialogs/CountDownUI.h"

#include "core/util/MonoUtils.h"

#include "battle/world/TimeKeeper.h"

#include <cmath>

namespace Quillmere::UI
{

namespace
{

float Now()
{
    const TimeKeeper* clock = TimeKeeper::instance();
    return clock != nullptr ? clock->CurrentTime() : 0.0f;
}

}  // namespace

void CountDownUI::Init(BaseWindow& win)
{
    showAnimation = false;
    HudDialog::Init(win);
    if (auto* canvas = windowRoot.Get())
    {
        shadowBG = ExtensionUtil::FindComponent<ImageRe>(canvas->GetTransform(), "bg");
    }
    tittleTxt = Part<TextRe>("TitleText");
}

void CountDownUI::CountDown(std::string_view title, float count, float duration, bool shadow,
                            std::function<void()> done)
{
    isCountDown = duration == 0.0f;
    // With count 3 and duration 0 the end is three seconds off; with count 5 and duration 2 the 5
    // stays for two seconds.
    endTime = Now() + (isCountDown ? count : duration);
    callback = std::move(done);
    tittle = std::string(title);
    MonoUtils::SetActive(shadowBG.Get(), shadow);
    ShowNumber(count);
}

void CountDownUI::ShowNumber(float value)
{
    if (TextRe* text = tittleTxt.Get())
    {
        // A NaN or infinity becomes 0, since converting it to an integer is undefined; 2.1 shows 3
        // and -0.4 shows 0.
        const double up = std::isfinite(value) ? std::ceil(static_cast<double>(value)) : 0.0;
        text->SetText(tittle, std::to_string(static_cast<long long>(std::max(up, 0.0))));
    }
}

void CountDownUI::Tick()
{
    HudDialog::Tick();
    if (endTime == 0.0f && tittle.empty())
    {
        return;
    }
    const float now = Now();
    if (isCountDown)
    {
        ShowNumber(endTime - now);
    }
    if (now >= endTime)
    {
        Close();
    }
}

void CountDownUI::Close()
{
    // Emptied before the call, so the callback runs once at most.
    if (auto done = std::exchange(callback, {}))
    {
        done();
    }
    endTime = 0.0f;
    tittle.clear();
    CloseByName(UINAME);
}

void CountDownUI::Hiding()
{
    callback = {};
    endTime = 0.0f;
    isCountDown = false;
    tittle.clear();
    HudDialog::Hiding();
}

}  // namespace Quillmere::UI
