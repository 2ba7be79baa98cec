/*
 * Fills two parts of a battle result window: the chest strip with its points and bar, and the rows
 * of reward cells. For the strip, Init finds the labels and bar, then SetContent first lets
 * ChestCountDonw take over when no chest is held, and otherwise writes the points and starts the
 * fill coroutine. One coroutine runs at a time, held by its id and a shared alive flag that
 * StopAnimation lowers. For the rewards, ILResultRewardRows::Draw grows a pool of row objects, and
 * each row's ILResultItemGroupView picks its own slice of the drop list by row index. Cleanup
 * drops the references, after which the views need building again.
 */
#include "lobby/chest/ILResultStrips.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"

#include "ui/text/UINumberJump.h"

#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/chest/ILBattleChestSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"

#include "generated/lobby/tables/ILConstCfg.h"

#include <algorithm>
#include <limits>

namespace Quillmere::UI
{

namespace HeroText = Quillmere::UI::WindowText;

namespace
{

// Points toward the next chest out of `need`: a positive multiple of `need` shows a full bar.
std::int32_t Toward(std::int32_t total, std::int32_t need)
{
    // Needs `need` of at least 1, which Progress checks before calling. With need 100, a total of
    // 250 gives 50, 200 gives 100 (a full bar, not an empty one), and 0 gives 0.
    if (total < 1)
    {
        return 0;
    }
    const std::int32_t r = total - need * (total / need);
    return r < 1 ? need : r;
}

void SetText(dm::engine::ui::Text* label, const std::string& text)
{
    HeroText::SetRaw(label, text);
}

}  // namespace

// With need 100, holding 250 after gaining 30 fills from 0.2 (220 points before) to 0.5. Holding
// 230 after gaining 50 would run from 0.8 (180 before) back to 0.3, so the start drops to 0 and
// the bar only moves forward.
ChestProgress ILBattleChestResultView::Progress(std::int32_t total, std::int32_t gained, std::int32_t need)
{
    ChestProgress p;
    p.need = need;
    if (need < 1)
    {
        return p;
    }
    p.current = Toward(total, need);
    p.target = static_cast<float>(p.current) / static_cast<float>(need);
    // Without a gain there is nothing to animate, so start and target coincide.
    if (gained < 1)
    {
        p.start = p.target;
        return p;
    }
    const std::int32_t before = total - gained;
    p.start = before / need < 1 ? 0.0F : static_cast<float>(Toward(before, need)) / static_cast<float>(need);
    if (p.start > p.target)
    {
        p.start = 0.0F;
    }
    return p;
}

// The result is fed back in as `last` on the next frame, so the share applies to the gap still
// left and the motion is not linear. From 0 toward 0.6, t = 0.75 gives 0.3; the clamp stops it
// overshooting once t passes the fill time.
float ILBattleChestResultView::FillStep(float last, float target, float t)
{
    return last + (target - last) * std::clamp(t / kFillSeconds, 0.0F, 1.0F);
}

void ILBattleChestResultView::Init(dm::engine::scene::GameObject& transform)
{
    root = &transform;
    auto& t = transform.GetTransform();
    txt_battleChest_jump = ExtensionUtil::GetText(t, "new_text");
    txt_battleChest_progress = ExtensionUtil::GetText(t, "text");
    img_progress_bar = ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, "progress/bar");
}

bool ILBattleChestResultView::ChestCountDonw()
{
    auto* chests = ILBattleChestSystem::Instance().get();
    const auto* info = chests != nullptr ? chests->GetBattleChestInfo() : nullptr;
    // Missing chest state counts as "not applied", the same as holding a chest, so the caller goes
    // on with the normal display.
    if (info == nullptr || !info->BattleChestIds().empty())
    {
        return false;
    }
    // A fill still running would keep writing to the bar being hidden here.
    StopAnimation();
    SetText(txt_battleChest_jump.Get(), "+0");
    if (auto* bar = img_progress_bar.Get())
    {
        // The bar's parent is switched off, so its whole frame disappears with it; SetContent
        // switches it on again once a chest is held.
        if (auto* parent = bar->GetGameObject().GetTransform().Parent())
        {
            parent->GetGameObject().SetActive(false);
        }
    }
    SetText(txt_battleChest_progress.Get(), chests->GetFirstChestShowStatus());
    return true;
}

void ILBattleChestResultView::SetContent(std::int32_t gained)
{
    if (ChestCountDonw())
    {
        return;
    }
    // The previous fill has to end before a new one starts, or two coroutines would write the same
    // fillAmount.
    StopAnimation();
    auto* jump =
        txt_battleChest_jump ? txt_battleChest_jump->GetGameObject().GetComponent<UINumberJump>() : nullptr;
    if (gained >= 1 && jump != nullptr)
    {
        jump->Jump(0, gained, "+", "");
    }
    else
    {
        // A negative number brings its own sign, so "+" is added only from 0 upward: 0 reads "+0"
        // and -5 reads "-5".
        SetText(txt_battleChest_jump.Get(),
                gained >= 0 ? "+" + std::to_string(gained) : std::to_string(gained));
    }
    auto* bar = img_progress_bar.Get();
    if (bar != nullptr)
    {
        if (auto* parent = bar->GetGameObject().GetTransform().Parent())
        {
            parent->GetGameObject().SetActive(true);
        }
    }
    const auto held = ILCurrencySystem::Instance()->GetResCount(ILConstCfg::battleChestScoreType());
    // The held count is narrowed to 32 bits; clamping first keeps a huge balance from wrapping to
    // a negative total.
    const auto total = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(held, 0, std::numeric_limits<std::int32_t>::max()));
    const ChestProgress p = Progress(total, gained, ILConstCfg::openBattleChestNeedScoreNum());
    SetText(txt_battleChest_progress.Get(), p.Text());
    if (bar == nullptr)
    {
        return;
    }
    bar->fillAmount = gained < 1 ? p.target : p.start;
    if (gained >= 1)
    {
        // Each run gets a new flag. Raising the old one again could revive an earlier coroutine
        // that still shares it.
        alive_ = std::make_shared<bool>(true);
        growthIenmerator = MonoUtils::StartMonoCoroutine(IE_BattleChestProgress(p.start, p.target, alive_));
    }
}

// The flag is taken by value, so the coroutine's own frame keeps it alive. It is tested straight
// after each resume, before any member is touched; keep that order when adding steps.
dm::engine::loop::Routine ILBattleChestResultView::IE_BattleChestProgress(float from, float to,
                                                                          std::shared_ptr<bool> alive)
{
    float value = from;
    float t = 0.0F;
    while (t <= kFillSeconds && *alive)
    {
        auto* bar = img_progress_bar.Get();
        if (bar == nullptr)
        {
            co_return;
        }
        value = FillStep(value, to, t);
        bar->fillAmount = value;
        t += bar->GetWorld().Time().unscaledDeltaTime;
        co_await dm::engine::loop::WaitEndOfFrame();
    }
}

// The flag goes down first, so the loop ends at its next test even if it is resumed once more.
// Calling this with nothing running does nothing.
void ILBattleChestResultView::StopAnimation()
{
    if (alive_)
    {
        *alive_ = false;
    }
    if (growthIenmerator)
    {
        MonoUtils::StopMonoCoroutine(*growthIenmerator);
        growthIenmerator.reset();
    }
}

void ILBattleChestResultView::Cleanup()
{
    StopAnimation();
    root = {};
    txt_battleChest_jump = {};
    txt_battleChest_progress = {};
    img_progress_bar = {};
}

// Cells are appended, so a second call without Cleanup would add another set to the row.
void ILResultItemGroupView::Init(dm::engine::scene::GameObject& transform, std::int32_t cells)
{
    group = &transform;
    for (std::int32_t i = 0; i < cells; ++i)
    {
        dm::engine::scene::GameObject* made = HeroText::Instantiate(kCellPanel, &transform);
        if (made == nullptr)
        {
            // A cell that fails to build is skipped in both lists, which keeps views and cells_
            // the same length and matched by index.
            continue;
        }
        // The cell's doubled mark, hidden until the rewards are doubled.
        if (auto* mark = HeroText::Instantiate(kDoubleMark, made))
        {
            mark->SetActive(false);
        }
        auto view = std::make_unique<ILCompoundItemView>();
        view->Init(*made);
        cells_.emplace_back(made);
        views.push_back(std::move(view));
    }
}

// In rows of 4, cell 2 of row 1 shows drop 1 × 4 + 2 = 6; with only 6 drops (0 to 5) it is hidden.
// A rowCount below 1 leaves the cells as they were.
void ILResultItemGroupView::SetReward(const std::vector<ILDropData>& rows, std::int32_t groupIndex,
                                      std::int32_t rowCount, bool isDouble)
{
    if (rowCount < 1)
    {
        return;
    }
    for (std::int32_t i = 0; i < rowCount && static_cast<std::size_t>(i) < views.size(); ++i)
    {
        const auto index = static_cast<std::size_t>(groupIndex) * static_cast<std::size_t>(rowCount) +
                           static_cast<std::size_t>(i);
        // A negative groupIndex wraps to a huge value in the unsigned product above, so the sign
        // is tested here as well as the bound.
        const bool shown = groupIndex >= 0 && index < rows.size();
        auto* cell = cells_[static_cast<std::size_t>(i)].Get();
        if (shown)
        {
            const ILDropData& drop = rows[index];
            views[static_cast<std::size_t>(i)]->ShowDropItem(drop.dropType, drop.itemId, drop.itemNum, 1,
                                                             true, false);
            if (cell != nullptr)
            {
                if (auto* mark = ExtensionUtil::FindGo(cell->GetTransform(), "double"))
                {
                    // Set on every draw in both directions, because a reused cell may still carry
                    // the mark of an earlier doubled result.
                    mark->SetActive(isDouble);
                }
            }
        }
        if (cell != nullptr)
        {
            cell->SetActive(shown);
        }
    }
}

void ILResultItemGroupView::Cleanup()
{
    for (auto& view : views)
    {
        view->Cleanup();
    }
    views.clear();
    cells_.clear();
    group = {};
}

std::int32_t ILResultRewardRows::GroupCount(std::size_t count, std::int32_t cellsPerRow)
{
    if (cellsPerRow < 1)
    {
        return 0;
    }
    const auto per = static_cast<std::size_t>(cellsPerRow);
    // Adding per - 1 before dividing rounds up: 9 drops at 4 per row give 3 rows, 8 give 2, and
    // none give 0.
    return static_cast<std::int32_t>((count + per - 1) / per);
}

// Rows get their cells when they are created and keep that number, so pass the same cellsPerRow
// until Cleanup. A null list adds no rows but still redraws the existing ones.
void ILResultRewardRows::Draw(dm::engine::scene::GameObject* list, const std::vector<ILDropData>& rows,
                              std::int32_t cellsPerRow, bool isDouble)
{
    const auto count = static_cast<std::size_t>(GroupCount(rows.size(), cellsPerRow));
    while (list != nullptr && rowObjects_.size() < count)
    {
        dm::engine::scene::GameObject* made = HeroText::Instantiate(ROW_TEMPLATE, list);
        if (made == nullptr)
        {
            // Without this exit a failing template would loop forever, since the row count would
            // not grow.
            break;
        }
        auto view = std::make_unique<ILResultItemGroupView>();
        if (auto* row = ExtensionUtil::FindGo(made->GetTransform(), "group"))
        {
            view->Init(*row, cellsPerRow);
        }
        rowObjects_.emplace_back(made);
        // Stored even when "group" was not found, so views_ and rowObjects_ share an index; such a
        // view has no cells and draws nothing.
        views_.push_back(std::move(view));
    }
    for (std::size_t i = 0; i < rowObjects_.size(); ++i)
    {
        auto* row = rowObjects_[i].Get();
        if (row != nullptr)
        {
            // The pool does not shrink: after a 3-row result, a 1-row result hides rows 1 and 2
            // and keeps them for later.
            row->SetActive(i < count);
        }
        if (i < count)
        {
            views_[i]->SetReward(rows, static_cast<std::int32_t>(i), cellsPerRow, isDouble);
        }
    }
}

void ILResultRewardRows::Cleanup()
{
    for (auto& view : views_)
    {
        view->Cleanup();
    }
    views_.clear();
    rowObjects_.clear();
}

}  // namespace Quillmere::UI
