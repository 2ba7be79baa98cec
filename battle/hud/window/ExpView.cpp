/*
 * Drives the in-match experience bar from the local player's level and experience. Init binds the
 * scene objects, Enter subscribes to experience changes, and SetUI decides whether the bar shows
 * and fills it at once. After that, a change event rewrites the texts immediately and starts a
 * coroutine that moves the fill. Texts is the shared step behind both paths; Hiding and Cleanup
 * drop the subscription.
 */
#include "battle/hud/window/ExpView.h"

#include "engine/loop/Routine.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleConst.h"
#include "battle/hud/core/HudReads.h"
#include "battle/hud/core/HudServices.h"
#include "battle/match/MatchRunner.h"
#include "battle/match/MatchServices.h"
#include "battle/match/RuleBases.h"

#include <charconv>
#include <cmath>
#include <string>

namespace Quillmere::UI
{

namespace
{

// The experience as a decimal number without trailing zeros ("12", "12.5"): what a stream writes for a
// float in the classic locale, "%g" of the double at six digits, which to_chars is defined to give too.
std::string Decimal(float v)
{
    char text[32];
    // Six significant digits, so 1234567 becomes "1.23457e+06", which fits the buffer with room to
    // spare. to_chars writes no terminating zero, hence the string ends at written.ptr.
    const auto written =
        std::to_chars(text, text + sizeof text, static_cast<double>(v), std::chars_format::general, 6);
    return std::string(text, written.ptr);
}

}  // namespace

GamePlay::Actor* ExpView::mplayer()
{
    return HudReads::LocalPlayer();
}

void ExpView::Init(dm::engine::scene::Transform& transf)
{
    root = &transf.GetGameObject();
    txt_level = ExtensionUtil::FindComponent<TextRe>(transf, "level");
    txt_exp = ExtensionUtil::FindComponent<TextRe>(transf, "exp");
    img_progress = ExtensionUtil::FindComponent<ImageRe>(transf, "progress");
}

void ExpView::Enter()
{
    // Clearing first keeps a repeated Enter from leaving two handlers that would each start a
    // sweep.
    listens_.Clear();
    listens_.Bus<std::int32_t>(GamePlay::BattleConst::PLAYER_EXP_CHANGED,
                               [this](std::int32_t levels) { HandlerExpChangedEvent(levels); });
}

void ExpView::Hiding()
{
    listens_.Clear();
}

void ExpView::SetUI()
{
    GamePlay::World::MatchRunner* runner = HudReads::Runner();
    const bool levels = runner != nullptr && runner->upgradeRule != nullptr;
    MonoUtils::SetActive(root.Get(), levels);
    if (levels)
    {
        RefreshExpProgress();
    }
}

void ExpView::Freeze()
{
    MonoUtils::SetActive(root.Get(), false);
}

void ExpView::UnFreeze()
{
    MonoUtils::SetActive(root.Get(), true);
}

std::string ExpView::ExpText(float exp, std::int32_t next)
{
    return Decimal(exp) + "/" + std::to_string(next);
}

bool ExpView::Texts(float& share)
{
    GamePlay::Actor* hero = mplayer();
    GamePlay::World::MatchRunner* runner = HudReads::Runner();
    if (hero == nullptr || runner == nullptr || runner->upgradeRule == nullptr)
    {
        return false;
    }
    const std::int32_t level = GamePlay::World::HeroLevel(*hero);
    const std::int32_t next = runner->upgradeRule->GetNextExp(level);
    const float exp = GamePlay::World::HeroExp(*hero).ToFloat();
    // With 12.5 of 40 the share is 0.3125; a next value of zero or less gives 0 instead of a
    // division by zero.
    share = next > 0 ? exp / static_cast<float>(next) : 0.0f;
    if (TextRe* t = txt_level.Get())
    {
        t->SetTextNoLocalization("Lv." + std::to_string(level));
    }
    if (TextRe* t = txt_exp.Get())
    {
        t->SetTextNoLocalization(ExpText(exp, next));
    }
    return true;
}

void ExpView::RefreshExpProgress()
{
    float share = 0.0f;
    if (Texts(share))
    {
        if (ImageRe* fill = img_progress.Get())
        {
            fill->fillAmount = share;
            fill->SetVerticesDirty();
        }
    }
}

void ExpView::HandlerExpChangedEvent(std::int32_t levelsGained)
{
    float target = 0.0f;
    if (!Texts(target))
    {
        return;
    }
    const ImageRe* fill = img_progress.Get();
    // Two sweeps would write the same fill, so the running one ends first. The new one starts from
    // the fill now shown, which avoids a jump.
    MonoUtils::StopMonoCoroutine(sweep_);
    sweep_ = MonoUtils::StartMonoCoroutine(
        IE_Progress(fill != nullptr ? fill->fillAmount : 0.0f, target, levelsGained));
}

dm::engine::loop::Routine ExpView::IE_Progress(float from, float target, std::int32_t levels)
{
    // One sweep a level gained: up to full, then from empty again; the last settles on the share.
    for (;;)
    {
        // With two levels gained, a fill of 0.25 and a target of 0.3, the sweeps run 0.25 to 1, 0
        // to 1, then 0 to 0.3.
        const float to = levels < 1 ? target : 1.0f;
        float timer = 0.0f;
        while (timer <= kSweepSeconds)
        {
            // Looked up again each frame, because the image may be gone after the wait; the timer
            // still runs then.
            if (ImageRe* fill = img_progress.Get())
            {
                fill->fillAmount = from + (to - from) * (timer / kSweepSeconds);
                fill->SetVerticesDirty();
            }
            timer += HudServices::UnscaledDelta();
            co_await dm::engine::loop::WaitEndOfFrame();
        }
        if (levels <= 0)
        {
            co_return;
        }
        from = 0.0f;
        levels -= 1;
    }
}

void ExpView::Cleanup()
{
    // The coroutine works on this object's members, so it must end before they are reset and the
    // view is reused.
    MonoUtils::StopMonoCoroutine(sweep_);
    sweep_ = {};
    listens_.Clear();
    root = {};
    txt_level = {};
    txt_exp = {};
    img_progress = {};
    IPoolObject::Cleanup();
}

}  // namespace Quillmere::UI
