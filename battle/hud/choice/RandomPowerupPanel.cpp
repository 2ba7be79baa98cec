/*
 * Runs a row of reels that roll through powerup series and stop on the ones offered, and binds the
 * icon of a powerup bar. An offer is a list of indices into one list of series, so ShowOffer must
 * get the very list the offer was made from. It hands the valid indices to the reels, whose Show
 * plans the scrolls, runs them through delayed calls and ends in OnComplete. Replacing the token
 * alive_ cancels calls still pending, and isShowing blocks choices until the reel has settled.
 */
#include "battle/hud/choice/RandomPowerupPanel.h"

#include "engine/loop/TweenManager.h"

#include "core/pools/SceneWorld.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"

#include "tables/blob/TableMgrMain.h"

#include "battle/combat/powerups/AbilityRandomMgr.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/hud/core/HudServices.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/world/BattleManager.h"

#include "generated/tables/CfgMgr.h"

#include <algorithm>
#include <cmath>

namespace Quillmere::UI
{

// Plans the scrolls to the middle, to the last entry, then to the target, by way of the middle
// again if the target lies past it. With count 9 and speed 1 the middle is 5 and the last 8:
// target 7 gives 5, 8, 5, 7 with a final scroll of 1 / 8 * 2 = 0.25 s, and target 2 gives 5, 8, 2
// with 1 / 8 * 3 = 0.375 s. Fewer than two entries give an empty plan, which also keeps last from
// being a zero divisor.
std::vector<ReelScroll> RollPlan(int count, int target, float speed)
{
    if (count < 2)
    {
        return {};
    }
    const int half = (count + 1) / 2;
    const int last = count - 1;
    const float step = speed * 0.5f;
    std::vector<ReelScroll> plan = {{half, step, step}, {last, step, step}};
    if (target > half)
    {
        plan.push_back({half, step, step});
        const float d = speed / static_cast<float>(last) * static_cast<float>(target - half);
        plan.push_back({target, d, d + 0.1f});
    }
    else
    {
        const float d = speed / static_cast<float>(last) * static_cast<float>(target + 1);
        plan.push_back({target, d, d + 0.1f});
    }
    return plan;
}

// Keeps the order of ids and leaves out those with no row or that AppendPowerup turns down.
std::vector<const SkillSeriesCfg*> Candidates(const GamePlay::Actor& hero,
                                              const std::vector<std::int32_t>& ids)
{
    std::vector<const SkillSeriesCfg*> out;
    for (const std::int32_t id : ids)
    {
        const SkillSeriesCfg* row = CfgMgr::GetSkillSeriesCfg(id);
        if (row != nullptr && GamePlay::AbilityRandomMgr::AppendPowerup(hero, row))
        {
            out.push_back(row);
        }
    }
    return out;
}

std::vector<const SkillSeriesCfg*> HeroCandidates(const GamePlay::Actor& hero)
{
    return Candidates(hero, GamePlay::MapObjectServices::Current().Heroes().SkillSeries(hero));
}

// Turns offered series into positions in candidates, skipping null ones and those not found. With
// candidates A, B, C the offer C, X, A gives 2 and 0. The first offered series that passes
// IsSameLable becomes the recommendation; without a hero none is looked for.
RandomPowerupResult OfferOf(const GamePlay::Actor* hero, const std::vector<const SkillSeriesCfg*>& candidates,
                            const std::vector<const SkillSeriesCfg*>& offer)
{
    RandomPowerupResult result;
    for (const SkillSeriesCfg* series : offer)
    {
        const auto it = std::find(candidates.begin(), candidates.end(), series);
        if (series == nullptr || it == candidates.end())
        {
            continue;
        }
        const auto i = static_cast<std::int32_t>(it - candidates.begin());
        result.resultIndexs.push_back(i);
        if (result.recommendType == 0 && hero != nullptr &&
            GamePlay::AbilityRandomMgr::IsSameLable(*hero, series))
        {
            result.recommendType = 1;
            result.recommendIndex = i;
        }
    }
    return result;
}

void UIRandomPowerupLayout::Init(dm::engine::scene::Transform& transf)
{
    root = &transf.GetGameObject();
    txt_tips = ExtensionUtil::FindComponent<TextRe>(transf, "tips");
    Txt_abilityName = ExtensionUtil::FindComponent<TextRe>(transf, "ability_name");
    btn_choose = ExtensionUtil::FindComponent<ButtonRe>(transf, "btn_choose");
    if (auto* cell = ExtensionUtil::FindGo(transf, "cell"))
    {
        entry.Init(cell->GetTransform());
    }
    ExtensionUtil::AddClickEvent(
        btn_choose.Get(), ExtensionUtil::ClickCallback::Bind<&UIRandomPowerupLayout::OnClickCellClick>(this));
}

const SkillSeriesCfg* UIRandomPowerupLayout::targetTable() const
{
    return targetIndex >= 0 && static_cast<std::size_t>(targetIndex) < tables.size()
               ? tables[static_cast<std::size_t>(targetIndex)]
               : nullptr;
}

void UIRandomPowerupLayout::Centre(int index)
{
    if (tables.empty())
    {
        return;
    }
    // An index out of range lands on the nearest entry. The empty check above must come first,
    // since std::clamp needs an upper bound no lower than the lower one.
    centred_ = std::clamp(index, 0, static_cast<int>(tables.size()) - 1);
    entry.SetContent(tables[static_cast<std::size_t>(centred_)]);
}

void UIRandomPowerupLayout::Show(const RandomPowerupResult& offer, int target,
                                 std::vector<const SkillSeriesCfg*> entries, float firstWait, bool roll)
{
    alive_ = std::make_shared<int>(0);  // drops the calls of a roll still running
    result = offer;
    targetIndex = target;
    tables = std::move(entries);
    if (TextRe* text = txt_tips.Get())
    {
        text->SetTextNoLocalization("");
    }
    if (TextRe* text = Txt_abilityName.Get())
    {
        text->SetTextNoLocalization("");
    }
    isShowing = true;
    MonoUtils::SetActive(root.Get(), true);
    std::vector<ReelScroll> plan = RollPlan(static_cast<int>(tables.size()), targetIndex, speed);
    dm::engine::loop::TweenManager* tweens = Quillmere::Core::SceneWorld::Tweens();
    // With nothing to roll, no tween manager or no roll wanted, the reel settles at once and ends
    // in the same state as after a roll.
    if (plan.empty() || tweens == nullptr || !roll)
    {
        OnComplete();
        return;
    }
    Centre(0);
    // The delayed call holds a weak token, so it does nothing once a later Show, a Hide or the
    // reel's destruction has dropped the token it saw.
    std::weak_ptr<int> alive = alive_;
    tweens->DelayedCall(
        firstWait,
        [this, alive, plan = std::move(plan)]() mutable
        {
            if (!alive.expired())
            {
                Scroll(std::move(plan), 0);
            }
        },
        true, this);
}

// Runs one step of the plan and schedules the next by the step's wait time, not by the end of the
// tween. A step starts from centred_, where the last one left the reel, and running past the
// plan's end settles it.
void UIRandomPowerupLayout::Scroll(std::vector<ReelScroll> plan, std::size_t at)
{
    dm::engine::loop::TweenManager* tweens = Quillmere::Core::SceneWorld::Tweens();
    if (at >= plan.size() || tweens == nullptr)
    {
        OnComplete();
        return;
    }
    const ReelScroll scroll = plan[at];
    std::weak_ptr<int> alive = alive_;
    // The tween works on its own shared float, so its callbacks do not need the reel to be there.
    // Centre gets the value rounded, so 2.6 shows entry 3.
    auto position = std::make_shared<float>(static_cast<float>(centred_));
    tweens->To([position] { return *position; },
               [this, alive, position](float p)
               {
                   *position = p;
                   if (!alive.expired())
                   {
                       Centre(static_cast<int>(std::lround(p)));
                   }
               },
               static_cast<float>(scroll.entry),
               {.target = this,
                .duration = scroll.seconds,
                .ease = dm::engine::loop::Ease::Linear,
                .unscaled = true});
    tweens->DelayedCall(
        scroll.wait,
        [this, alive, plan = std::move(plan), at]() mutable
        {
            if (!alive.expired())
            {
                Scroll(std::move(plan), at + 1);
            }
        },
        true, this);
}

void UIRandomPowerupLayout::OnComplete()
{
    isShowing = false;
    const SkillSeriesCfg* series = targetTable();
    Centre(targetIndex);
    if (series == nullptr)
    {
        return;
    }
    if (TextRe* text = Txt_abilityName.Get())
    {
        text->SetText(std::string(series->nameKey));
    }
    const GamePlay::Actor* hero = BattleManager::mPlayer();
    std::string tip;
    if (hero != nullptr && GamePlay::BattleExtension::FindSkillByID(*hero, series->ID) != nullptr)
    {
        tip = "MENU_UPGRADE";
    }
    // Checked after the upgrade tip, so a recommended series the hero already has shows
    // MENU_RECOMMEND.
    if (targetIndex == result.recommendIndex && (result.recommendType == 1 || result.recommendType == 2))
    {
        tip = "MENU_RECOMMEND";
    }
    if (TextRe* text = txt_tips.Get())
    {
        text->SetText(tip);
    }
}

void UIRandomPowerupLayout::OnClickCellClick()
{
    const SkillSeriesCfg* series = targetTable();
    if (isShowing || series == nullptr || !onChoose)
    {
        return;
    }
    onChoose(*series);
}

void UIRandomPowerupLayout::Hide()
{
    // A fresh token drops the pending calls of a roll, which would otherwise go on moving the
    // hidden reel.
    alive_ = std::make_shared<int>(0);
    isShowing = false;
    MonoUtils::SetActive(root.Get(), false);
}

void UIRandomPowerupPanel::Init(dm::engine::scene::Transform& parent)
{
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
    {
        // Reels live behind unique_ptr because their click handlers keep their address while the
        // list grows. The lambda below reads the panel's onChoose at click time, so that may be
        // set after Init.
        auto reel = std::make_unique<UIRandomPowerupLayout>();
        reel->Init(*parent.GetChild(i));
        reel->onChoose = [this](const SkillSeriesCfg& series)
        {
            if (onChoose)
            {
                onChoose(series);
            }
        };
        reels.push_back(std::move(reel));
    }
}

bool UIRandomPowerupPanel::ShowOffer(const RandomPowerupResult& offer,
                                     const std::vector<const SkillSeriesCfg*>& entries, bool roll)
{
    resultList.clear();
    dm::engine::fixmath::EngineRandom& waits = HudServices::Current().Random();
    std::size_t k = 0;
    for (const std::int32_t index : offer.resultIndexs)
    {
        // k counts reels in use, not offers, so a bad index leaves no gap: with five entries and
        // three reels, the offer 4, -1, 2 puts 4 on the first reel and 2 on the second, and the
        // third is hidden below.
        if (k >= reels.size() || index < 0 || static_cast<std::size_t>(index) >= entries.size())
        {
            continue;
        }
        // A real-time pause of 0.10 to 0.19 s before each reel starts, so they do not move as one.
        const float firstWait = static_cast<float>(waits.Range(10, 20)) * 0.01f;
        reels[k++]->Show(offer, index, entries, firstWait, roll);
        resultList.push_back(entries[static_cast<std::size_t>(index)]);
    }
    for (; k < reels.size(); ++k)
    {
        reels[k]->Hide();
    }
    return !resultList.empty();
}

bool UIRandomPowerupPanel::RandomPowerups(const GamePlay::Actor& hero)
{
    if (GamePlay::BattleContext::Bound() == nullptr)
    {
        return false;
    }
    const std::vector<const SkillSeriesCfg*> candidates = HeroCandidates(hero);
    return ShowOffer(GamePlay::AbilityRandomMgr::RandomPowerups(hero, candidates, RandomAbilityCount),
                     candidates);
}

// Shows an offer that is already drawn, so the reels settle at once. Series not among the
// candidates take no reel.
bool UIRandomPowerupPanel::ShowDrawn(const GamePlay::Actor* hero,
                                     const std::vector<const SkillSeriesCfg*>& candidates,
                                     const std::vector<const SkillSeriesCfg*>& offer)
{
    return ShowOffer(OfferOf(hero, candidates, offer), candidates, false);
}

// Looks the ids up in the enabled series. Unknown ids are left out, and a repeated id takes
// another reel while there are reels left.
bool UIRandomPowerupPanel::AssignPowerups(const std::vector<std::int32_t>& ids)
{
    const std::vector<const SkillSeriesCfg*>& enabled = GamePlay::BattleUtil::enableSkillSeriesCfgs();
    RandomPowerupResult offer;
    for (const std::int32_t id : ids)
    {
        const auto it =
            std::find_if(enabled.begin(), enabled.end(),
                         [id](const SkillSeriesCfg* row) { return row != nullptr && row->ID == id; });
        if (it != enabled.end())
        {
            offer.resultIndexs.push_back(static_cast<std::int32_t>(it - enabled.begin()));
        }
    }
    return ShowOffer(offer, enabled);
}

void UIPowerupBarIconBind::Show()
{
    if (auto* animator = anim.Get())
    {
        animator->SetTrigger("Show");
    }
}

void UIPowerupBarIconBind::Hide()
{
    if (auto* animator = anim.Get())
    {
        animator->SetTrigger("Hide");
    }
}

void UIPowerupBarIconBind::SetSkill(std::int32_t id)
{
    // A panel previewed without the battle's tables keeps the icon it was authored with.
    if (!TableMgrMain::Store().GetTBMetaDatas().contains("SkillSeries"))
    {
        return;
    }
    const SkillSeriesCfg* series = CfgMgr::GetSkillSeriesCfg(id);
    if (ImageRe* icon = img_icon.Get(); icon != nullptr && series != nullptr)
    {
        KernoExt::SetSprite(*icon, series->icon);
    }
}

void UIPowerupBarIconBind::Register(dm::engine::ui::WidgetRegistry& registry)
{
    registry.Register(
        "UIPowerupBarIconBind",
        [](dm::engine::ui::PanelReader& r)
        {
            auto& bind = r.Object().GetOrAddComponent<UIPowerupBarIconBind>();
            auto& animator = r.Object().GetOrAddComponent<dm::engine::render::Animator>();
            bind.anim = &animator;
            if (r.Has("controller"))
            {
                std::string error;
                auto controller = dm::engine::render::AnimatorController::Parse(r.Json()["controller"],
                                                                                "controller", error);
                // A controller that fails to parse is reported to the reader, and the component
                // and its animator stay in place.
                if (controller)
                {
                    animator.SetController(std::make_shared<const dm::engine::render::AnimatorController>(
                        std::move(*controller)));
                }
                else
                {
                    r.Error(error);
                }
            }
            for (const auto& image :
                 {std::pair{"img_background", &bind.img_background}, std::pair{"img_icon", &bind.img_icon}})
            {
                // The field pointer is captured by value, so the callback does not depend on the
                // loop variable when it runs.
                if (r.Has(image.first))
                {
                    r.Link(image.first, [field = image.second](dm::engine::scene::GameObject& target)
                           { *field = target.GetComponent<ImageRe>(); });
                }
            }
            int skill = 0;
            r.Number("skill", skill);
            if (skill > 0)
            {
                // The deferred call goes through a Ref and checks it, so nothing is set if the
                // component is gone by then.
                dm::engine::scene::Ref<UIPowerupBarIconBind> ref(&bind);
                r.Defer(
                    [ref, skill]
                    {
                        if (UIPowerupBarIconBind* shown = ref.Get())
                        {
                            shown->SetSkill(skill);
                        }
                    });
            }
        });
}

}  // namespace Quillmere::UI
