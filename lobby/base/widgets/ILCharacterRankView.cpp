/*
 * Draws a hero's trophies into two labels and a fill bar, either at once through SetContent or as
 * a run through SetGrowth. SetGrowth first draws the state before the battle, then hands the
 * levels to climb and the final fill to TrophyProgress, which moves the bar frame by frame. Init
 * has to bind the widgets before a fill can show. The view and its coroutine share a life flag, so
 * a run that resumes after Cleanup or destruction leaves without touching the view.
 */
#include "lobby/base/widgets/ILCharacterRankView.h"

#include "core/time/TimeUtility.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"

#include "lobby/base/tables/ILLeagueLevels.h"
#include "lobby/base/views/ILModelReads.h"
#include "lobby/base/widgets/ILWindowText.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <string>

namespace Quillmere::UI
{

namespace
{

// The row the trophies reach; none below the first row.
const ILCharacterLeagueLevelCfg* ReachedRow(std::int32_t trophies)
{
    const ILCharacterLeagueLevelCfg* row = ILHeroReads::Get().LeagueRow(trophies);
    // The lookup's row is checked again, because a row that starts above the trophies has not been
    // reached.
    return row != nullptr && row->beginMedal <= trophies ? row : nullptr;
}

// Share of the range covered: 150 between 100 and 200 gives 0.5. An empty or reversed range gives
// a full bar, which also avoids dividing by zero. The result is not clamped.
float Between(std::int32_t value, std::int32_t from, std::int32_t to)
{
    return to > from ? static_cast<float>(value - from) / static_cast<float>(to - from) : 1.0f;
}

}  // namespace

ILCharacterRankView::ILCharacterRankView() : alive_(std::make_shared<bool>(true)) {}

// The flag outlives the view while a coroutine still holds its copy, so clearing it here is
// visible to a run that resumes later.
ILCharacterRankView::~ILCharacterRankView()
{
    *alive_ = false;
    MonoUtils::StopMonoCoroutine(growthIenmerator);
}

std::int32_t ILCharacterRankView::GetCharacterLevelByTrophy(std::int32_t trophies)
{
    return dm::lobby::tables::LeagueLevelOf(ReachedRow(trophies));
}

float ILCharacterRankView::GetCharacterLevelProgress(std::int32_t trophies)
{
    return dm::lobby::tables::LeagueProgressOf(trophies, ReachedRow(trophies));
}

void ILCharacterRankView::Init(dm::engine::scene::GameObject& transf)
{
    root = &transf;
    auto& t = transf.GetTransform();
    txt_league_trophy = ExtensionUtil::GetText(t, "trophynum");
    img_league_progress = ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, "tpbar");
    txt_league_level = ExtensionUtil::GetText(t, "tnum");
}

// The fill is written straight to the image, so its vertices must be marked dirty for the change
// to be drawn.
void ILCharacterRankView::SetBar(float fill)
{
    if (auto* bar = img_league_progress.Get())
    {
        bar->fillAmount = fill;
        bar->SetVerticesDirty();
    }
}

float ILCharacterRankView::Progress() const
{
    return img_league_progress.Get() != nullptr ? img_league_progress->fillAmount : 0.0f;
}

void ILCharacterRankView::SetEmpty()
{
    WindowText::SetRaw(txt_league_trophy.Get(), "0");
    WindowText::SetRaw(txt_league_level.Get(), "0");
    SetBar(0.0f);
}

void ILCharacterRankView::SetContent(const ILCharacterData& record)
{
    const ILHeroFacts hero = ILHeroReads::Get().FactsOf(record);
    if (hero.id <= 0)
    {
        SetEmpty();
        return;
    }
    // No next threshold means the top level: the count stands alone and the bar is full.
    if (hero.nextTrophy < 1)
    {
        WindowText::SetRaw(txt_league_trophy.Get(), std::to_string(hero.trophy));
        SetBar(1.0f);
    }
    else
    {
        const auto* row = ILCfgMgr::GetILCharacterLeagueLevelCfg(hero.rankLevel);
        WindowText::SetRaw(txt_league_trophy.Get(),
                           std::to_string(hero.trophy) + "/" + std::to_string(hero.nextTrophy));
        // With 150 trophies, a row starting at 100 and the next at 200, the label reads 150/200
        // and the bar is half full. Without a row the range starts at 0, which gives 0.75.
        SetBar(Between(hero.trophy, row != nullptr ? row->beginMedal : 0, hero.nextTrophy));
    }
    WindowText::SetRaw(txt_league_level.Get(), std::to_string(hero.rankLevel));
}

void ILCharacterRankView::SetGrowth(std::int64_t heroId, std::int32_t gained)
{
    ILHeroFacts facts;
    const ILHeroFacts* hero = heroId > 0 && ILHeroReads::Get().Find(heroId, facts) ? &facts : nullptr;
    if (hero == nullptr)
    {
        SetEmpty();
        return;
    }
    // The earlier run must end before the bar is reset, or two runs would write the same bar. A
    // stopped run can't clear animating_ itself, so that is done here.
    MonoUtils::StopMonoCoroutine(growthIenmerator);
    growthIenmerator = {};
    animating_ = false;
    const std::int32_t now = hero->trophy;
    WindowText::SetRaw(txt_league_trophy.Get(),
                       hero->nextTrophy < 1 ? std::to_string(now)
                                            : std::to_string(now) + "/" + std::to_string(hero->nextTrophy));
    // The trophy label shows the new count at once, while level and bar start from the old one:
    // 120 now with 30 gained starts at 90.
    const std::int32_t before = now - gained;
    const std::int32_t level = GetCharacterLevelByTrophy(before);
    WindowText::SetRaw(txt_league_level.Get(), std::to_string(level));
    SetBar(GetCharacterLevelProgress(before));
    if (gained == 0)
    {
        return;
    }
    float progress = 1.0f;
    if (hero->nextTrophy >= 1)
    {
        const auto* row = ILCfgMgr::GetILCharacterLeagueLevelCfg(hero->rankLevel);
        progress = Between(now, row != nullptr ? row->beginMedal : 0, hero->nextTrophy);
    }
    // The count is the number of level boundaries to cross; 0 means one segment inside the same
    // level.
    growthIenmerator =
        MonoUtils::StartMonoCoroutine(TrophyProgress(level, hero->rankLevel - level, progress));
}

// Runs one segment per level crossed, then one to the final fill. From level 2 with count 2 the
// targets are 1, 1 and progress, and the segments end by writing 2, 3 and 4.
dm::engine::loop::Routine ILCharacterRankView::TrophyProgress(std::int32_t level, std::int32_t count,
                                                              float progress)
{
    // The copy lives in the coroutine's frame, so it can be read even when the view is gone.
    const std::shared_ptr<bool> alive = alive_;
    animating_ = true;
    // A level drop (a negative count) runs to the final progress and keeps the level before the battle.
    for (std::int32_t step = level, left = count;; ++step, --left)
    {
        float timer = 0.0f;
        float current = Progress();
        const float target = left > 0 ? 1.0f : progress;
        while (timer <= kSegmentSeconds)
        {
            // The step is a growing share of the distance left: nothing at timer 0, half of it at
            // 0.6 s, so the bar eases into its target.
            current += (target - current) * (timer / kSegmentSeconds);
            SetBar(current);
            timer += TimeUtility::deltaTime();
            co_await dm::engine::loop::WaitFrame();
            // This test must come before any use of a member, since the view may have ended during
            // the wait.
            if (!*alive)
            {
                co_return;
            }
        }
        WindowText::SetRaw(txt_league_level.Get(), std::to_string(step));
        if (left <= 0)
        {
            animating_ = false;
            co_return;
        }
        SetBar(0.0f);
    }
}

bool ILCharacterRankView::Animating() const
{
    return animating_;
}

void ILCharacterRankView::Cleanup()
{
    MonoUtils::StopMonoCoroutine(growthIenmerator);
    growthIenmerator = {};
    *alive_ = false;
    // A reused view needs a new flag; the old one stays false for a run that still holds it.
    alive_ = std::make_shared<bool>(true);
    animating_ = false;
    root = {};
    txt_league_trophy = {};
    img_league_progress = {};
    txt_league_level = {};
    ILObject::Cleanup();
}

}  // namespace Quillmere::UI
