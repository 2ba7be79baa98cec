/*
 * Lets the player pick a chapter from a strip of cells, then records it as the current chapter or
 * sweeps it. Redraw takes the model from the breakthrough system; ChapterModel fills the cells,
 * selects an entry and places the strip, and a tab change runs it again. After that Tick moves the
 * strip following a drag or a cell click and rescales the cells as it goes. current_index counts
 * entries of tablesList while snapTarget counts cells scrolled out on the left, so a settled strip
 * has entry snapTarget + 1 in the selection slot. The system is told the choice only by OnClickOK
 * and OnClickStrike.
 */
#include "lobby/breakthrough/ui/ILBreakthroughUI.h"

#include "engine/ui/RectTransform.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"
#include "core/util/StringExt.h"
#include "core/util/UtilText.h"

#include "platform/analytics/LogClientEvent.h"
#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/tool/ILWindowEffects.h"
#include "lobby/base/widgets/ILEquipCells.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/breakthrough/ILBreakthroughMsg.h"
#include "lobby/breakthrough/ILBreakthroughSystem.h"
#include "lobby/breakthrough/ui/ILBreakthroughResultUI.h"
#include "lobby/breakthrough/ui/ILBreakthroughTabs.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>
#include <cmath>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

ILBreakthroughSystem& System()
{
    return *ILBreakthroughSystem::Instance();
}

dm::engine::ui::RectTransform* Rect(dm::engine::scene::GameObject* go)
{
    return go != nullptr ? go->GetComponent<dm::engine::ui::RectTransform>() : nullptr;
}

}  // namespace

bool ILChapterCellView::SafeSpriteName(std::string_view name, std::int32_t chapterId)
{
    // A slash inside the name is allowed, only a leading one is refused: "icons/a" passes,
    // "/icons/a" and "icons/../a" do not. An empty name passes too, so a caller that must not load
    // one checks for that itself.
    const bool bad = name.find("..") != std::string_view::npos || name.find('\\') != std::string_view::npos ||
                     name.find('\0') != std::string_view::npos || name.find(':') != std::string_view::npos ||
                     (!name.empty() && name.front() == '/');
    if (bad)
    {
        BDebug::LogError("breakthrough: chapter " + std::to_string(chapterId) + " names the sprite \"" +
                         std::string(name) + "\", which would leave the atlases; it is not loaded");
    }
    return !bad;
}

float ILChapterCellView::Scale(float x, float contentX, float w)
{
    if (w <= 0.0F)
    {
        return 1.0F;
    }
    const float c = std::nearbyint(contentX);  // halves to even
    // x + c is the cell's left edge in the view, and w is where the selection slot begins. With w
    // = 200 and the strip at -200, the cell at 400 gives 1 - 0 = 1; its neighbour at 600 gives 1 -
    // 200/400 = 0.5, raised to 0.88. The floor is reached 0.24 of a cell width from the slot.
    return std::max(0.88F, 1.0F - std::fabs(x + c - w) / (2.0F * w));
}

std::string_view ILChapterCellView::EffectName(std::string_view bigIcon)
{
    if (bigIcon == "check_point_iconand_bg_1")
    {
        return "Effect_UI_ILBreakthroughUI_Forest";
    }
    if (bigIcon == "check_point_iconand_bg_2")
    {
        return "Effect_UI_ILBreakthroughUI_Desert";
    }
    if (bigIcon == "check_point_iconand_bg_3")
    {
        return "Effect_UI_ILBreakthroughUI_Poison";
    }
    if (bigIcon == "check_point_iconand_bg_4")
    {
        return "Effect_UI_ILBreakthroughUI_Snow";
    }
    // Any other art, an empty name included, falls through to this effect.
    return "Effect_UI_ILBreakthroughUI_Magma";
}

std::string ILChapterCellView::ProgressText(const ILChapterCfg& table, bool isDiff)
{
    const ILChapterInfo* info = System().GetChapterInfo(isDiff);
    const auto levels = table.mapGroup.has_value() ? static_cast<std::int32_t>(table.mapGroup->size()) : 0;
    if (info == nullptr || table.sort > info->chapterNum)
    {
        return {};
    }
    // levelNum is the level being attempted, so one less is cleared: in the furthest chapter,
    // levelNum 4 of 10 levels reads "3/10", and 0 is held at "0/10". An earlier chapter counts as
    // complete.
    const std::int32_t done = table.sort < info->chapterNum ? levels : std::max(0, info->levelNum - 1);
    return std::to_string(done) + "/" + std::to_string(levels);
}

void ILChapterCellView::Init(dm::engine::scene::GameObject& item, int order,
                             dm::engine::ui::RectTransform* mask)
{
    _tranf = &item;
    _canvessortingOrder = order;
    _masktransf = mask;
    auto& t = item.GetTransform();
    root = ExtensionUtil::FindGo(t, "root");
    auto* r = root.Get();
    if (r == nullptr)
    {
        return;
    }
    auto& rt = r->GetTransform();
    img_Icon = ExtensionUtil::GetComponent<dm::engine::ui::Image>(rt, "icon");
    btn = ExtensionUtil::GetButton(rt, "icon");
    txt_name = ExtensionUtil::GetText(rt, "btn_name/txt_name");
    txt_progress = ExtensionUtil::GetText(rt, "btn_name/txt_progress");
    obj_lock = ExtensionUtil::FindGo(rt, "lock");
    img_lock_mask = obj_lock ? obj_lock->GetComponent<dm::engine::ui::Image>() : nullptr;
    obj_select = ExtensionUtil::FindGo(rt, "select");
    obj_new = ExtensionUtil::FindGo(rt, "new");
    reward_group = ExtensionUtil::FindGo(rt, "reward/group");
    if (auto* button = btn.Get())
    {
        // Added once per cell. It reads _onClick and _index at the moment of the click, so
        // SetContent can give the cell another chapter without touching the listener. It captures
        // this, so the view must keep its address and Cleanup must remove the listener before the
        // view goes.
        button->onClick.AddListener(
            [this]
            {
                if (_onClick)
                {
                    _onClick(_index);
                }
            });
    }
}

void ILChapterCellView::SetContent(const ILChapterCfg* table, std::int32_t index, bool isHide, bool isDiff,
                                   std::function<void(std::int32_t)> onClick)
{
    _table = table;
    _index = index;
    _isDiff = isDiff;
    _onClick = std::move(onClick);
    effect_.clear();
    // Comes before the early returns, so a cell that becomes a spacer or a locked chapter does not
    // go on playing its former effect.
    OnRecyleItem();
    auto* item = _tranf.Get();
    if (table == nullptr)
    {
        if (item != nullptr)
        {
            MonoUtils::SetActive(root.Get(), false);
        }
        return;
    }
    MonoUtils::SetActive(root.Get(), !isHide);
    MonoUtils::SetActive(obj_new.Get(), false);
    if (isHide)
    {
        return;
    }
    WindowText::SetRaw(txt_name.Get(),
                       Util::FormatLocalizationWord("MISSION_GROW_UI_7", std::to_string(table->sort)));
    if (img_Icon && SafeSpriteName(table->bigIcon, table->ID))
    {
        KernoExt::SetSprite(*img_Icon, table->bigIcon);
    }
    // The name check lets an empty string through, so emptiness is tested separately; a chapter
    // without a lock mask keeps the image it has.
    if (img_lock_mask && SafeSpriteName(table->lockMask, table->ID) && !table->lockMask.empty())
    {
        KernoExt::SetSprite(*img_lock_mask, table->lockMask);
    }
    // IsChapterUnlock returns the reason a chapter is shut, so an empty string means open.
    const bool open = System().IsChapterUnlock(table->ID, isDiff).empty();
    MonoUtils::SetActive(obj_lock.Get(), !open);
    WindowText::SetRaw(txt_progress.Get(), ProgressText(*table, isDiff));
    const auto& loot = System().GetChapterMaybeReward(table, isDiff);
    const std::size_t shown = _itemviews.Show(reward_group.Get(), loot.size());
    // Runs to the count Show returned, not to loot.size(), because only that many item views are
    // there to fill.
    for (std::size_t n = 0; n < shown; ++n)
    {
        _itemviews[n].ShowItem(loot[n], 0, 2, true);
    }
    MonoUtils::SetActive(obj_new.Get(), System().IsNewSign(isDiff, table->ID));
    if (open)
    {
        effect_ = std::string(EffectName(table->bigIcon));
        // A cell keeps one copy of its chapter's effect; another chapter's art brings its own.
        if (auto* held = pfx.Get(); held != nullptr && held->GetGameObject().Name() != effect_)
        {
            // The held copy is recognised by its object's name. It is destroyed and the reference
            // cleared, so that the next test makes the new effect; a copy with the right name is
            // kept and simply played again.
            held->GetWorld().Destroy(held->GetGameObject());
            pfx = nullptr;
        }
        if (!pfx && root)
        {
            pfx = ILWindowEffects::Make(effect_, *root);
        }
        // Applied before Play to a new copy and a kept one alike.
        RefreshEffectMask();
        if (auto* effect = pfx.Get())
        {
            effect->Play(false);
        }
    }
}

void ILChapterCellView::RefreshEffectMask()
{
    // One over the window; its renderers clipped to the strip's rectangle (its graphics already are, by
    // the strip's own mask).
    ILWindowEffects::Order(pfx.Get(), nullptr, _canvessortingOrder + 1, _masktransf.Get());
}

void ILChapterCellView::OnRecyleItem()
{
    ILWindowEffects::Stop(pfx.Get());
}

void ILChapterCellView::UpdatePosition(float contentX)
{
    auto* rect = Rect(_tranf.Get());
    auto* r = root.Get();
    if (rect == nullptr || r == nullptr)
    {
        return;
    }
    const float s = Scale(rect->anchoredPosition.x, contentX, rect->sizeDelta.x);
    r->GetTransform().SetLocalScale({s, s, s});
    // 0.95 is reached within a tenth of a cell width of the slot, 20 units for a cell of 200, so
    // neighbouring cells are not marked together while the strip moves.
    MonoUtils::SetActive(obj_select.Get(), s >= 0.95F && _table != nullptr);
}

void ILChapterCellView::Cleanup()
{
    if (auto* button = btn.Get())
    {
        button->onClick.RemoveAllListeners();
    }
    // The click handler captures the window, and the button's listener captures this view; both
    // are dropped here, and the effect's object is destroyed with them.
    _itemviews.Cleanup();
    _onClick = nullptr;
    _table = nullptr;
    effect_.clear();
    if (auto* effect = pfx.Get())
    {
        effect->GetWorld().Destroy(effect->GetGameObject());
    }
    pfx = nullptr;
}

void ILBreakthroughUI::Init(BaseWindowPtr win)
{
    if (auto* body = InitBound<ILBreakthroughUINodes>(win, *this))
    {
        tabs.Bind(*body);
        tablesList = System().Chapters();
        // The empty last entry lets the final real chapter reach the second place of the view.
        // Code that reads tablesList must therefore expect a null pointer.
        tablesList.push_back(nullptr);
    }
}

void ILBreakthroughUI::OnSubscribe(bool on)
{
    HookClicks({{btn_ok.Get(), Click::Bind<&ILBreakthroughUI::OnClickOK>(this)},
                {btn_strike.Get(), Click::Bind<&ILBreakthroughUI::OnClickStrike>(this)},
                {tabs.btn_hard_model.Get(), Click::Bind<&ILBreakthroughUI::OnClickHardStart>(this)},
                {tabs.btn_normal_model.Get(), Click::Bind<&ILBreakthroughUI::OnClickNormalBtn>(this)}},
               on);
    const Handler handler = Handler::Bind<&ILBreakthroughUI::ReceiveLevelRewrdEvent>(this);
    HookEvents({BreakthroughEvents::UPDATE_BREAKTHROUGH_LEVEL}, handler, on);
}

// Laid out now, the strip's rectangle is where the effects are clipped.
void ILBreakthroughUI::Appeared()
{
    ILDialog::Appeared();
    for (auto& cell : chpterCellViews)
    {
        cell->RefreshEffectMask();
    }
}

void ILBreakthroughUI::Redraw()
{
    // Tab presses change only the window's own isDiff, so a redraw goes back to the model the
    // system holds.
    isDiff = System().CurModelIsHard();
    tabs.RefreshLock();
    ChapterModel();
    if (auto* border = reel_border.Get())
    {
        border->sortingOrder = ILWindowEffects::OrderOver(windowRoot.Get(), 15);
    }
    // The stamina icon, a blank and the cost: read the same in every language.
    WindowText::SetRaw(txt_strike_consume.Get(),
                       StringExt::Format("{0} {1}", {StringExt::GetQuadTag("physicalStrength", 1.8F),
                                                     ILConstCfg::pveStrengthNum()}));
}

float ILBreakthroughUI::CellWidth() const
{
    auto* view = scroll_rect ? Rect(&scroll_rect->GetGameObject()) : nullptr;
    // Three cells fill the view. Without a scroll view the width is 0, which Scale and Tick test
    // for before dividing by it.
    return view != nullptr ? view->sizeDelta.x / 3.0F : 0.0F;
}

float ILBreakthroughUI::ContentX() const
{
    auto* rect = Rect(content.Get());
    return rect != nullptr ? rect->anchoredPosition.x : 0.0F;
}

void ILBreakthroughUI::ChapterModel()
{
    tabs.Paint(isDiff, "com_tabBtn4", "com_tabBtn3");

    const ILChapterCfg* chosen = System().GetCurChapter(isDiff);
    std::int32_t selection = 0;
    for (std::size_t i = 0; i < tablesList.size(); ++i)
    {
        if (chosen != nullptr && tablesList[i] != nullptr && tablesList[i]->ID == chosen->ID)
        {
            selection = static_cast<std::int32_t>(i);
            break;
        }
    }
    // The selection is always a chapter entry, never a spacer.
    const auto last = static_cast<std::int32_t>(tablesList.size()) - 2;
    // Without a match selection is still 0, the first spacer, and is raised to 1. With 13 entries
    // the range is 1 to 11, entry 12 being the empty one.
    selection = std::clamp(selection, 1, std::max(1, last));

    const float w = CellWidth();
    const auto made = EquipCells::Grid(content.Get(), ITEM_TEMPLATE, tablesList.size(), items_);
    // Views are made only for items that have none yet; a later call refills the existing ones.
    // Each view belongs to the item at the same index, so the two lists have to stay in step.
    for (std::size_t i = chpterCellViews.size(); i < made.size(); ++i)
    {
        auto view = std::make_unique<ILChapterCellView>();
        view->Init(*made[i], windowRoot ? windowRoot->sortingOrder : 0, masktransf.Get());
        chpterCellViews.push_back(std::move(view));
    }
    for (std::size_t i = 0; i < made.size(); ++i)
    {
        made[i]->SetName("item_" + std::to_string(i));
        if (auto* rect = Rect(made[i]))
        {
            // Anchored and pivoted at the left edge, a cell's x is simply its index times the
            // width, which is the position Scale expects.
            rect->anchorMin = {0.0F, 0.5F};
            rect->anchorMax = {0.0F, 0.5F};
            rect->pivot = {0.0F, 0.5F};
            rect->anchoredPosition = {static_cast<float>(i) * w, 0.0F};
            rect->sizeDelta.x = w;
        }
        const auto index = static_cast<std::int32_t>(i);
        // The first and last entries are hidden but still take up a cell's width, which keeps the
        // index and the strip position in line.
        chpterCellViews[i]->SetContent(tablesList[i], index, index == 0 || i + 1 == tablesList.size(), isDiff,
                                       [this](std::int32_t at) { SnapTo(at); });
    }
    if (auto* rect = Rect(content.Get()))
    {
        rect->sizeDelta.x = static_cast<float>(tablesList.size()) * w;
    }
    SetCurChapterIndex(selection);
    // Comes after the cells are laid out, because it rescales them from their positions. The slot
    // is the second place, so the strip stops one cell short of the selection: entry 4 needs snap
    // index 3.
    MoveStripTo(std::max(0, selection - 1));
}

void ILBreakthroughUI::MoveStripTo(std::int32_t snapIndex)
{
    snapTarget = snapIndex;
    // This is a jump, not a glide: the target and the position are set together, and a pending
    // snap is dropped so that Tick does not choose another chapter.
    snapping_ = false;
    if (auto* scroll = scroll_rect.Get())
    {
        scroll->SetContentPosition({-static_cast<float>(snapIndex) * CellWidth(), 0.0F});
    }
    ChpterCellScale();
}

void ILBreakthroughUI::ChpterCellScale()
{
    const float x = ContentX();
    for (auto& cell : chpterCellViews)
    {
        cell->UpdatePosition(x);
    }
}

void ILBreakthroughUI::OnScrollChange()
{
    ChpterCellScale();
}

void ILBreakthroughUI::Tick()
{
    ILDialog::Tick();
    auto* scroll = scroll_rect.Get();
    const float w = CellWidth();
    if (scroll == nullptr || w <= 0.0F)
    {
        return;
    }
    if (scroll->IsDragging())
    {
        // While the finger holds the strip only the scales follow it; the flag tells the first
        // frame after release to pick a snap point.
        snapping_ = true;
        ChpterCellScale();
        return;
    }
    const float x = ContentX();
    if (snapping_)
    {
        // A drag ended: the strip settles on the nearest chapter.
        const auto last = std::max(0, static_cast<std::int32_t>(tablesList.size()) - 3);
        // With cells of 200, a strip released at -530 gives 2.65, rounded to 3, which selects
        // entry 4. The upper limit is the entry count less three: 13 entries allow snap index 10,
        // with entry 11, the last chapter, in the slot.
        snapTarget = std::clamp(static_cast<std::int32_t>(std::lround(-x / w)), 0, last);
        snapping_ = false;
        OnSnapNearestChanged(snapTarget);
    }
    const float target = -static_cast<float>(snapTarget) * w;
    if (std::fabs(target - x) > 0.5F)
    {
        const float dt = scroll->GetWorld().Time().unscaledDeltaTime;
        // Each frame covers a share of the distance left, so the strip slows as it arrives: at
        // 0.016 s the share is about 0.25, taking -530 towards -600 to about -547. The clamp stops
        // a long frame from overshooting. Unscaled time keeps the motion independent of the game's
        // time scale.
        const float step = std::clamp(dt / kSnapSmoothing, 0.0F, 1.0F);
        scroll->SetContentPosition({x + (target - x) * step, 0.0F});
        ChpterCellScale();
    }
    else if (x != target)
    {
        // Within half a unit the strip is put exactly on the target, which ends the approach;
        // later frames find nothing to move.
        scroll->SetContentPosition({target, 0.0F});
        ChpterCellScale();
    }
}

void ILBreakthroughUI::OnSnapNearestChanged(std::int32_t nearest)
{
    SetCurChapterIndex(nearest + 1);
}

void ILBreakthroughUI::SnapTo(std::int32_t index)
{
    const auto last = static_cast<std::int32_t>(tablesList.size()) - 2;
    // Spacers are refused, so a chapter always ends up in the slot.
    if (index < 1 || index > last)
    {
        return;
    }
    snapTarget = std::max(0, index - 1);
    snapping_ = false;
    // The selection changes at once, while Tick brings the strip over during the following frames.
    SetCurChapterIndex(index);
}

void ILBreakthroughUI::SetCurChapterIndex(std::int32_t index)
{
    current_index = index;
    const ILChapterCfg* chapter = Selected();
    const ILChapterInfo* furthest = System().GetChapterInfo(isDiff);
    // Sweeping is offered only for chapters before the furthest one: with chapterNum 5, chapter 4
    // shows the button and chapter 5 does not.
    MonoUtils::SetActive(btn_strike ? &btn_strike->GetGameObject() : nullptr,
                         chapter != nullptr && furthest != nullptr && chapter->sort < furthest->chapterNum);
    EventsManager::Publish("ClickSelectChapterTrigger");
}

const ILChapterCfg* ILBreakthroughUI::Selected() const
{
    return current_index >= 0 && static_cast<std::size_t>(current_index) < tablesList.size()
               ? tablesList[static_cast<std::size_t>(current_index)]
               : nullptr;
}

void ILBreakthroughUI::OnClickOK()
{
    Quillmere::Core::LogClientEvent::ClickTrack("ILBreakthroughUI", "btn_start", "");
    const ILChapterCfg* chapter = Selected();
    if (chapter == nullptr)
    {
        return;
    }
    if (const std::string tip = System().IsChapterUnlock(chapter->ID, isDiff); !tip.empty())
    {
        Util::ShowAlert(Util::FormatLocalizationWord(tip), Quillmere::Define::AlertType::Top);
        return;
    }
    // The choice is stored before the window closes; a locked chapter has already returned above,
    // leaving both the choice and the window as they were.
    System().SetCurChapter(isDiff, chapter);
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILBreakthroughUI::OnClickStrike()
{
    const ILChapterCfg* chapter = Selected();
    if (chapter == nullptr)
    {
        return;
    }
    System().SetCurChapter(isDiff, chapter);
    ILBreakthroughMsg::RequestCleanOut(
        isDiff ? ILBreakthroughSystem::DIFF_CHAPTER : ILBreakthroughSystem::NORMAL_CHAPTER, chapter,
        [](const ILSweepResult& sweep) {
            // The callback captures nothing, so it does not depend on this window still being open
            // when the reply comes. A sweep is shown as a victory with all its levels cleared,
            // hence the same count twice, and with no battle-chest points.
            ILBreakthroughResultUI::Open({true, sweep.levels, sweep.levels}, sweep.rows, 0);
        });
}

void ILBreakthroughUI::OnClickHardStart()
{
    if (BreakthroughTabs::Switch(isDiff, true))
    {
        Quillmere::Core::LogClientEvent::ClickTrack("ILBreakthroughUI", "btn_hard_model", "");
        // ChapterModel, not Redraw, because Redraw would replace the model just chosen with the
        // system's.
        ChapterModel();
    }
}

void ILBreakthroughUI::OnClickNormalBtn()
{
    if (BreakthroughTabs::Switch(isDiff, false))
    {
        Quillmere::Core::LogClientEvent::ClickTrack("ILBreakthroughUI", "btn_normal_model", "");
        ChapterModel();
    }
}

void ILBreakthroughUI::ReceiveLevelRewrdEvent(Quillmere::Core::EventData& /*data*/)
{
    // Only the hard tab's lock is refreshed here; the cells and the strip's position are left
    // alone.
    tabs.RefreshLock();
}

void ILBreakthroughUI::Destroy()
{
    for (auto& cell : chpterCellViews)
    {
        // Cleanup has to come before the views are freed, as the buttons' listeners point at them.
        cell->Cleanup();
    }
    chpterCellViews.clear();
    items_.clear();
    tablesList.clear();
    ILRedrawnWindow::Destroy();
}

}  // namespace Quillmere::UI
