/*
 * Runs the timed showing and hiding of the bars over actors and holds the values they display.
 * ActorBar keeps a single pending action with its due time; ShowBar and HideBar set or replace it,
 * and Update carries it out. The derived bars add plain display fields, filled by their refresh
 * methods. In PlayerHeadBar, RefreshSP rebuilds the segments and picks the refilling one, which
 * SyncSPProgress then fills, so it has to run first.
 */
#include "battle/view/hud/ActorBar.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "battle/view/color/ColorManager.h"
#include "battle/view/core/BattleReads.h"
#include "battle/view/core/ViewServices.h"
#include "battle/world/BattleManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;

namespace
{

// A float the way a plain number label shows it: 5, 2.5, 0.25.
std::string FloatText(float v)
{
    // Without a format, to_chars writes the shortest text that reads back as the same float,
    // whatever the locale.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return error == std::errc{} ? std::string(buffer, end) : std::string("0");
}

}  // namespace

bool ActorBar::isShow() const
{
    return GetGameObject().ActiveInHierarchy();
}

void ActorBar::Init()
{
    // Dropped so that a bar used again does not carry out a timer from its last use.
    pending_ = Pending::None;
    GetGameObject().SetActive(false);
}

double ActorBar::Now() const
{
    return GetGameObject().GetWorld().Time().realtimeSinceStartup;
}

bool ActorBar::Paused() const
{
    // A supplied callback replaces the battle's state entirely. Without a callback or a session,
    // the battle counts as running.
    if (paused)
    {
        return paused();
    }
    const ::BattleManager* session = BattleReads::Session();
    return session != nullptr && session->IsState(BattleState::Paused);
}

void ActorBar::ShowBar(float duration, float delay)
{
    // Has to come before the HideBar call below, which ignores an inactive bar.
    GetGameObject().SetActive(true);
    pending_ = Pending::None;
    if (delay > 0.0f)
    {
        // The delay holds back only the hide timer. With duration 1.5 and delay 0.1 the bar is
        // visible at 0, Update starts the timer at 0.1, and the bar hides at about 1.6.
        pending_ = Pending::Show;
        due_ = Now() + static_cast<double>(delay);
        duration_ = duration;
        return;
    }
    if (duration > 0.0f)
    {
        HideBar(duration);
    }
}

void ActorBar::HideBar(float delay)
{
    // Looks at the bar's own flag, unlike isShow(), so a bar under an inactive parent can still be
    // hidden.
    if (!GetGameObject().ActiveSelf())
    {
        return;
    }
    pending_ = Pending::None;
    if (delay > 0.0f)
    {
        pending_ = Pending::Hide;
        due_ = Now() + static_cast<double>(delay);
        return;
    }
    GetGameObject().SetActive(false);
}

void ActorBar::Update()
{
    if (pending_ == Pending::None || Now() < due_)
    {
        return;
    }
    // A due hide runs even during a pause; only the delayed show below waits.
    if (pending_ == Pending::Hide)
    {
        pending_ = Pending::None;
        GetGameObject().SetActive(false);
        return;
    }
    // A delayed show starts its hide timer once the pause is over.
    if (Paused())
    {
        // The action stays pending and is tried again each frame, so the full duration counts from
        // the end of the pause.
        return;
    }
    pending_ = Pending::None;
    ShowBar(duration_, 0.0f);
}

void UIHeadBar::Init()
{
    ActorBar::Init();
    const ViewServices* views = ViewServices::Find();
    fillColor = views != nullptr && views->colors != nullptr
                    ? views->colors->GetTeamColor(TeamType::Red)
                    : dm::engine::scene::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

void UIHeadBar::SetHpFill(Fixed current, Fixed max)
{
    const float m = max.ToFloat();
    // A maximum of zero gives an empty bar instead of a division by zero. The result is not
    // clamped, so HP above the maximum gives a fill above 1.
    fill = m != 0.0f ? current.ToFloat() / m : 0.0f;
    if (hasHpText)
    {
        // Rounded up, so a last 0.2 HP reads 1 and not 0.
        hpText = static_cast<int>(std::ceil(current.ToFloat()));
    }
}

void SpSegment::Show(bool isShow, float limit)
{
    // Has to read upperLimit before the next line replaces it. On a new segment with limit 1 the
    // background is 0.035, and on the following show it is 1.035.
    background = upperLimit + 0.035f;
    upperLimit = limit;
    filled = isShow ? limit : 0.0f;
}

// Worked example with limit 2.5, sp 1.4 and spWidth 3: n is 3, w goes from 1 to about 1.167, and
// the spacing is about 1.33. The segment limits are 1, 1 and 0.5, the first two are filled, and
// lastSpBind is 1.
void PlayerHeadBar::RefreshSP(Fixed limit, Fixed sp)
{
    const float l = limit.ToFloat();
    const int n = std::max(0, static_cast<int>(std::ceil(l)));
    float w = n > 0 ? spWidth / static_cast<float>(n) : 0.0f;
    spSpacing = n > 0 ? static_cast<float>(std::max(0, n - 1)) / static_cast<float>(n) * 2.0f : 0.0f;
    if (n > 0)
    {
        // A fractional limit widens every segment.
        w += (static_cast<float>(n) - l) * w / static_cast<float>(n);
    }
    // Segments that remain keep their old upperLimit, which Show uses for the background.
    segments.resize(static_cast<std::size_t>(n));
    lastSpBind = -1;
    const Fixed whole = Floor(sp);
    for (int i = 0; i < n; ++i)
    {
        SpSegment& s = segments[static_cast<std::size_t>(i)];
        const Fixed index = Fixed::FromInt(i);
        const float left = (limit - index).ToFloat();
        const float segLimit = left >= 1.0f ? 1.0f : std::abs(left);
        s.width = w;
        s.Show(index < sp, segLimit);
        // The first segment at or past the whole part of sp is the one refilling. With sp equal to
        // a whole limit there is none and the value stays -1.
        if (index >= whole && lastSpBind < 0)
        {
            lastSpBind = i;
        }
    }
}

void PlayerHeadBar::SyncSPProgress(float progress)
{
    if (lastSpBind >= 0 && lastSpBind < static_cast<int>(segments.size()))
    {
        segments[static_cast<std::size_t>(lastSpBind)].filled = progress;
    }
}

void PlayerHeadBar::PickupExp(float value)
{
    pickupText = "+" + FloatText(value);
    // Shown again from the start; the newest pickup's timer replaces the running one.
    pickupShown = true;
    // Uses scaled game time, unlike the show and hide timers, so the pop-up lasts longer when the
    // game slows.
    pickupHideAt = GetGameObject().GetWorld().Time().time + kPickupFor;
}

void PlayerHeadBar::TeamLootStart(int value)
{
    if (value > 0)
    {
        teamLoot = true;
        teamLootValue = value;
    }
}

void PlayerHeadBar::SetShieldActive(bool active, float hitLeft)
{
    shieldShown = active;
    shieldHits = FloatText(hitLeft);
}

void PlayerHeadBar::RefreshShield(float progress, float hitLeft)
{
    shieldFill = progress;
    // Rounded up, so 1.2 hits left read as 2.
    shieldHits = std::to_string(static_cast<int>(std::ceil(hitLeft)));
}

void PlayerHeadBar::Update()
{
    // Without this call the bar's own show and hide timers would stop.
    ActorBar::Update();
    if (pickupShown && GetGameObject().GetWorld().Time().time >= pickupHideAt)
    {
        pickupShown = false;
    }
}

void UIAlertBar::ShowAlert(std::string_view term, bool alive, float duration, float delay)
{
    if (!alive)
    {
        return;
    }
    text = std::string(term);
    shownAt = GetGameObject().GetWorld().Time().realtimeSinceStartup;
    ShowBar(duration, delay);
}

}  // namespace GamePlay
