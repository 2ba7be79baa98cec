/*
 * Stands in for the player in a battle: display requests become text lines, and questions get an
 * answer, at once or after a delay. Install puts the object into the dialog slot, on the PreStep
 * hook and on the guide events, and Uninstall takes it out again. Powerup choices are timed in
 * logic frames and made by Step, while the revive, safety tip and challenge answers go through the
 * scheduler, because a paused battle does not step. All random draws here share one stream, so
 * adding, dropping or reordering a draw shifts the ones after it.
 */
#include "battle/match/ScriptedUiPolicy.h"

#include "core/events/EventDefine.h"
#include "core/events/GuideDefine.h"
#include "core/events/GuideTrigger.h"
#include "core/log/BDebug.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/match/PvpModes.h"
#include "battle/world/BattleHooks.h"
#include "battle/world/BattleManager.h"
#include "battle/world/BattleScheduler.h"
#include "battle/world/GameWorld.h"

#include <algorithm>
#include <string>

namespace GamePlay::World
{

namespace
{

constexpr std::string_view kHookName = "match.uiPolicy";

// Prints a float without trailing zeros. The conversion gives six decimals, so 1.5 turns from
// "1.500000" into "1.5", and 10 goes from "10.000000" to "10." and then loses its point. The point
// stops the erase, which is why the zero of 10 itself stays.
std::string Seconds(float s)
{
    std::string text = std::to_string(s);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
    {
        text.pop_back();
    }
    return text;
}

}  // namespace

ScriptedUiPolicy::ScriptedUiPolicy(BattleContext& context) : ScriptedUiPolicy(context, Settings{}) {}

ScriptedUiPolicy::ScriptedUiPolicy(BattleContext& context, Settings settings)
    : context_(context), settings_(settings)
{
    // A match's lines fit, so a line noted in play costs no block.
    log_.reserve(kLogRoom);
    // A negative offer size is raised to zero first, because the cast to an unsigned size would
    // turn it into a huge request.
    pick_.offer.reserve(static_cast<std::size_t>(std::max(settings_.offerSize, 0)));
}

void ScriptedUiPolicy::Note(std::string_view line)
{
    log_.append(line).push_back('\n');
}

// Cuts the text at its line ends. Note and Pick both finish a line with one, so the search
// succeeds for every start and the loop stops exactly at the text's size. A noted text that held a
// line break itself would come back as two lines.
std::vector<std::string> ScriptedUiPolicy::Log() const
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < log_.size();)
    {
        const std::size_t end = log_.find('\n', at);
        lines.emplace_back(log_, at, end - at);
        at = end + 1;
    }
    return lines;
}

ScriptedUiPolicy::~ScriptedUiPolicy()
{
    Uninstall();
}

void ScriptedUiPolicy::Install()
{
    // A second call would subscribe every handler again, and each trigger would then be answered
    // twice.
    if (installed_)
    {
        return;
    }
    installed_ = true;
    context_.Slot<MatchServices>().dialogs = this;
    context_.Slot<BattleHooks>().Add(BattleHook::PreStep, PreStepOrder::kScriptedUi, std::string(kHookName),
                                     [this] { Step(); });
    guideToken_ = context_.Slot<MatchEvents>().Subscribe(
        LootExpTutorialRunner::kRoundReadyTrigger,
        [this](Quillmere::Core::EventData&)
        {
            Note("guide: " + std::string(LootExpTutorialRunner::kRoundReadyTrigger));
            // The context and the frame count are parameters, not captures: a coroutine copies its
            // parameters into its own frame, whereas captures live in the lambda object, which is
            // gone once this handler returns and the task still waits.
            auto answer = [](BattleContext* context, std::int32_t frames) -> dm::engine::loop::Routine
            {
                for (std::int32_t i = 0; i < frames; ++i)
                {
                    co_await dm::engine::loop::WaitFrame();
                }
                context->Slot<MatchEvents>().Publish(LootExpTutorialRunner::kStart);
            };
            context_.Slot<BattleScheduler>().StartTask(answer(&context_, settings_.guideDelayFrames));
        });
    using Quillmere::Define::EventDefine;
    using Quillmere::Define::GuideDefine;
    using Quillmere::Define::GuideTrigger;
    // A challenge level starts paused until its powerups are picked.
    if (settings_.answerChallengeStart)
    {
        // The powerups are drawn when the delay has run out, not when the level starts, so the
        // delay's draw comes before theirs in the stream.
        Subscribe(EventDefine::CHALLENGE_MATCH_START_EVENT,
                  [this](Quillmere::Core::EventData&)
                  {
                      Later(
                          [this]
                          {
                              auto ev = context_.Slot<MatchEvents>().Make(
                                  EventDefine::CHALLENGE_MATCH_SELECT_SKILL_COMPLETE_EVENT);
                              ev->intdatas = DrawSeries(settings_.challengePicks);
                              Note("challenge powerups: " + std::to_string(ev->intdatas.size()));
                              context_.Slot<MatchEvents>().Publish(std::move(ev));
                          });
                  });
    }
    // The breakthrough tutorial's guide: a dash when a monster fires, two powerups at the first level.
    Subscribe(GuideTrigger::ENTER_DASH_RANGE_TRIGGER,
              [this](Quillmere::Core::EventData&)
              {
                  Note("guide: dash");
                  context_.Slot<MatchEvents>().Publish(GuideDefine::PLAYER_DASH_EVENT);
              });
    Subscribe(GuideTrigger::TUTORIAL_UPGREADE_TRIGGER,
              [this](Quillmere::Core::EventData&)
              {
                  std::string text;
                  // Ids are joined with an underscore, so 12 and 7 become "12_7"; with no enabled
                  // series the text stays empty and the event is still published.
                  for (const std::int32_t id : DrawSeries(2))
                  {
                      text += (text.empty() ? "" : "_") + std::to_string(id);
                  }
                  Note("guide: assign " + text);
                  auto ev = context_.Slot<MatchEvents>().Make(GuideDefine::ASSIGN_ABILITY_EVENT);
                  ev->data = text;
                  context_.Slot<MatchEvents>().Publish(std::move(ev));
              });
}

void ScriptedUiPolicy::Subscribe(std::string_view key,
                                 std::function<void(Quillmere::Core::EventData&)> handler)
{
    pveTokens_.push_back(context_.Slot<MatchEvents>().Subscribe(key, std::move(handler)));
}

void ScriptedUiPolicy::Later(std::function<void()> answer)
{
    auto& random = context_.Stream(kStream);
    const float lo = std::max(0.0f, settings_.answerSecondsMin);
    // Raising the upper bound to at least the lower one keeps the range from being empty when the
    // settings are the wrong way round.
    const float hi = std::max(lo, settings_.answerSecondsMax);
    // Whole tenths, so the draw is an integer one.
    const std::int32_t tenths =
        random.Range(static_cast<std::int32_t>(lo * 10.0f), static_cast<std::int32_t>(hi * 10.0f) + 1);
    context_.Slot<BattleScheduler>().DelayedCall(static_cast<float>(tenths) / 10.0f, std::move(answer), true);
}

// Copies the enabled ids into a pool and removes each one drawn, so no id comes twice unless the
// table repeats it. The result is shorter than count when the pool runs out, and empty for a count
// of zero or less.
std::vector<std::int32_t> ScriptedUiPolicy::DrawSeries(std::int32_t count)
{
    std::vector<std::int32_t> pool;
    for (const SkillSeriesCfg* series : BattleUtil::enableSkillSeriesCfgs())
    {
        if (series != nullptr)
        {
            pool.push_back(series->ID);
        }
    }
    std::vector<std::int32_t> picked;
    auto& random = context_.Stream(kStream);
    while (static_cast<std::int32_t>(picked.size()) < count && !pool.empty())
    {
        const auto at = static_cast<std::size_t>(random.Range(0, static_cast<std::int32_t>(pool.size())));
        picked.push_back(pool[at]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return picked;
}

void ScriptedUiPolicy::ShowLevelTitle(bool boss, std::int32_t level, float seconds)
{
    Note(std::string("level title: ") + (boss ? "BOSS" : "BreakThrough_UI_01 " + std::to_string(level)) +
         " for " + Seconds(seconds));
}

void ScriptedUiPolicy::OpenRespawn(float countdown, std::function<void(bool)> answer)
{
    Note("revive offer: " + Seconds(countdown));
    const bool accept = settings_.acceptRevive;
    // The caller's callback moves into the delayed call and is kept there until the answer is due;
    // an empty one is skipped, though the line is still noted.
    Later(
        [this, accept, answer = std::move(answer)]
        {
            Note(accept ? "revive: taken" : "revive: refused");
            if (answer)
            {
                answer(accept);
            }
        });
}

void ScriptedUiPolicy::OpenDropParts(const std::vector<std::shared_ptr<VerifyInfo>>& records)
{
    Note("dropped parts: " + std::to_string(records.size()));
}

void ScriptedUiPolicy::OpenTutorialSafe(const std::vector<std::string>& pages, std::function<void()> done)
{
    Note("safety tip: " + std::to_string(pages.size()) + " page(s)");
    Later(std::move(done));
}

// Chooses and grants at once, without a delay. This gain neither raises the pick count nor changes
// what LastPowerupPick reports.
void ScriptedUiPolicy::OpenAssignedPowerups(Actor& hero, const std::vector<std::int32_t>& series)
{
    if (series.empty())
    {
        return;
    }
    const std::int32_t chosen = series[static_cast<std::size_t>(
        context_.Stream(kStream).Range(0, static_cast<std::int32_t>(series.size())))];
    Note("assigned powerup: " + std::to_string(chosen));
    BattleUtil::GainSkill(hero, chosen);
}

void ScriptedUiPolicy::Uninstall()
{
    if (!installed_)
    {
        return;
    }
    installed_ = false;
    // The slot is cleared only while it still points here, so dialogs that someone else has put in
    // since stay in place.
    if (MatchServices* services = context_.FindSlot<MatchServices>();
        services != nullptr && services->dialogs == this)
    {
        services->dialogs = nullptr;
    }
    if (BattleHooks* hooks = context_.FindSlot<BattleHooks>())
    {
        hooks->Remove(BattleHook::PreStep, kHookName);
    }
    if (MatchEvents* events = context_.FindSlot<MatchEvents>())
    {
        events->Unsubscribe(guideToken_);
        for (const std::uint64_t t : pveTokens_)
        {
            events->Unsubscribe(t);
        }
    }
    // Forgetting the tokens lets a later Install start afresh without old tokens being
    // unsubscribed a second time.
    guideToken_ = 0;
    pveTokens_.clear();
}

void ScriptedUiPolicy::ShowCountDown(std::string_view title, float remaining, float duration)
{
    Note("count-down: " + std::string(title) + " " + Seconds(remaining) + " for " + Seconds(duration));
}

void ScriptedUiPolicy::ShowRoundTitle(std::string_view key, float seconds)
{
    Note("round title: " + std::string(key) + " for " + Seconds(seconds));
}

void ScriptedUiPolicy::ShowDeath(std::string_view countDownKey, float seconds)
{
    Note("death: " + std::string(countDownKey) + " " + Seconds(seconds));
}

std::int32_t ScriptedUiPolicy::Frame() const
{
    GameWorld* world = BattleManager::world();
    return world != nullptr ? world->frame() : 0;
}

void ScriptedUiPolicy::OpenPowerupChoice(Actor& hero)
{
    // While a choice is open, further requests are ignored, even for another hero, and the pick
    // already scheduled keeps its frame.
    if (choosing_ == nullptr)
    {
        choosing_ = &hero;
        Schedule();
    }
}

void ScriptedUiPolicy::ClosePowerupChoice()
{
    choosing_ = nullptr;
    dueFrame_ = -1;
}

void ScriptedUiPolicy::Schedule()
{
    auto& random = context_.Stream(kStream);
    const std::int32_t lo = std::max(0, settings_.pickDelayMin);
    const std::int32_t hi = std::max(lo, settings_.pickDelayMax);
    // With the default delays of 8 and 24, a choice opened at frame 100 falls due between 108 and
    // 124, both included.
    dueFrame_ = Frame() + random.Range(lo, hi + 1);
}

void ScriptedUiPolicy::Step()
{
    // Comparing with >= still makes a pick whose exact frame was passed over. At most one pick is
    // made per step, even with a delay of zero.
    if (choosing_ != nullptr && dueFrame_ >= 0 && Frame() >= dueFrame_)
    {
        Pick();
    }
}

void ScriptedUiPolicy::Pick()
{
    Actor* hero = choosing_;
    IMatchHeroes& heroes = context_.Slot<MatchServices>().Heroes();
    // A reference to the hero's own counter: the writes below change the number of choices the
    // match still holds for this hero.
    std::int32_t& waiting = heroes.WaitUpgradePowerupCount(*hero);
    if (waiting <= 0)
    {
        ClosePowerupChoice();
        return;
    }
    heroes.OfferPowerups(*hero, settings_.offerSize, pick_.candidates, pick_.offer);
    if (pick_.offer.empty())
    {
        BDebug::Log("ScriptedUiPolicy: no powerup is left to offer; the waiting choices are dropped");
        // Without clearing the count, the hero would keep waiting for choices that can never be
        // offered.
        waiting = 0;
        ClosePowerupChoice();
        return;
    }
    // The empty offer has been ruled out above, so the range holds at least one index.
    const SkillSeriesCfg* chosen = pick_.offer[static_cast<std::size_t>(
        context_.Stream(kStream).Range(0, static_cast<std::int32_t>(pick_.offer.size())))];
    // Noted before the gain: a view that hears of it shows this very offer.
    pick_.chosen = chosen;
    // The number runs one ahead of picks_ until the gain is done, so the first pick is 1, and
    // LastPowerupPick, which gives null at 0, already returns it during the gain.
    pick_.number = picks_ + 1;
    BattleUtil::GainSkill(*hero, chosen);
    heroes.LogChooseSkill(*hero, chosen->ID);
    waiting -= 1;
    picks_ += 1;
    // Appended piece by piece: a pick is made in play, and a number's text is short enough to need no block.
    log_.append("powerup: ")
        .append(std::to_string(chosen->ID))
        .append(" at frame ")
        .append(std::to_string(Frame()))
        .push_back('\n');
    // With two choices waiting, the first pick leaves one and draws a new delay; the second leaves
    // none and closes the choice.
    if (waiting > 0)
    {
        Schedule();
    }
    else
    {
        ClosePowerupChoice();
    }
}

}  // namespace GamePlay::World
