/*
 * Drives four dialogs of the challenge mode: starting a stage, choosing skills while a match
 * waits, and the victory and defeat results. Each dialog binds its nodes in Init, hooks its clicks
 * and events in OnSubscribe, and is filled by Enter or by a setter such as SetStage or ShowResult.
 * Stage, level and offer data are read from the shared ILChallengeSystem, while the dialogs keep
 * only view state such as picks, row views and the pending timer. A choice leaves as a server
 * request, a published event or ILBattleSystem::QuitMatch. Cell views are made once, reused on
 * later draws, and cleaned up in Destroy before the base class tears the window down.
 */
#include "lobby/challenge/ui/ILChallengeDialogs.h"

#include "engine/module/ModuleDomain.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/SecondTicker.h"
#include "core/time/UtilTimer.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/GlobleDefine.h"
#include "core/util/KernoExt.h"

#include "platform/analytics/LogClientEvent.h"
#include "ui/system/UtilWindows.h"
#include "ui/text/UiTerms.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILEventHooks.h"
#include "lobby/base/tables/ILTableArrays.h"
#include "lobby/base/tool/ILAdvertismentMgr.h"
#include "lobby/base/tool/ILCampaignAssets.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/tool/ILWindowEffects.h"
#include "lobby/base/widgets/ILCampaignWidgets.h"
#include "lobby/base/window/WindowCalls.h"
#include "lobby/challenge/ILChallengeMsg.h"
#include "lobby/challenge/ui/ILChallengeUI.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/result/ILBattleSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>
#include <any>

namespace Quillmere::UI
{

namespace W = CampaignWidgets;
using dm::engine::scene::Transform;
using Quillmere::Core::EventsManager;

namespace
{

// The star sprites carry their own colours.
constexpr dm::engine::scene::Color kWhite{1.0F, 1.0F, 1.0F, 1.0F};

// A star's own picture, filled or empty.
void FillStar(Transform& star, bool filled)
{
    if (auto* image = star.GetGameObject().GetComponent<dm::engine::ui::Image>())
    {
        KernoExt::SetSprite(*image, filled ? "stars06" : "stars05");
        W::Tint(image, kWhite);
    }
}

// The stars of a stage under the bound row: filled below `filled`, empty from there on.
void DrawStars(const dm::engine::scene::Ref<dm::engine::scene::GameObject>& row, std::size_t count,
               std::size_t filled)
{
    // With count 3 and filled 1, star 0 is filled and stars 1 and 2 are emptied. Both states are
    // written on each draw because a star may still carry the picture of an earlier stage.
    if (Transform* parent = W::Tr(row))
    {
        const auto stars = W::ShowFirst(*parent, count, "Challenge/ILChallengeStar");
        for (std::size_t i = 0; i < stars.size(); ++i)
        {
            FillStar(*stars[i], i < filled);
        }
    }
}

}  // namespace

// ---- Stage start dialog.

void ILChallengeBattleUI::Init(BaseWindowPtr win)
{
    if (InitBound<ILChallengeBattleUINodes>(win, *this) != nullptr)
    {
        // The stage's monster stands on the role slot; a drag over the slot turns it.
        monsterview = std::make_shared<ILMonsterModelView>();
        // The view needs its slot before the drag is hooked. The drag gets a weak pointer, so it
        // does not keep the view alive once Destroy has reset monsterview.
        monsterview->Init(roleSlot.Get());
        TurnOnDrag(roleSlot.Get(), std::weak_ptr<ILMonsterModelView>(monsterview));
    }
}

void ILChallengeBattleUI::OnSubscribe(bool on)
{
    using C = ExtensionUtil::ClickCallback;
    // The same pairs of button and bound method serve for hooking and unhooking, with `on`
    // choosing which, so a button added here is covered in both directions.
    HookClicks({{btn_close.Get(), C::Bind<&ILChallengeBattleUI::OnClickClose>(this)},
                {btn_start.Get(), C::Bind<&ILChallengeBattleUI::StartClicked>(this)}},
               on);
}

void ILChallengeBattleUI::Enter()
{
    ILHookedWindow::Enter();
    const std::int32_t cost = ILConstCfg::challengeStrengthNum();
    // A configured cost of 0 or less hides the label, and its text is then left unwritten.
    W::Show(consume, cost >= 1);
    if (cost >= 1)
    {
        W::Write(consume, "<quad name=physicalStrength scale=1.8 /> " + std::to_string(cost));
    }
}

const ILChallengeStage* ILChallengeBattleUI::Stage() const
{
    // Id 0 stands for no stage; it is the initial value and the one Hiding restores, so callers
    // must expect null outside a shown stage as well as for an unknown id.
    return stageId != 0 ? ILChallengeSystem::Instance()->GetStage(stageId) : nullptr;
}

void ILChallengeBattleUI::SetStage(std::int32_t id)
{
    // The id is stored before the checks, so Stage() answers for it even when the window has no
    // body yet and nothing can be drawn.
    stageId = id;
    const ILChallengeStage* stage = Stage();
    if (Body() == nullptr || stage == nullptr)
    {
        return;
    }
    // target_level_index is read both as the number of passed levels and as the index of the next
    // one. For a stage of 3 levels, index 2 fills two stars and takes the rewards from levels[2];
    // index 3 fills all three and leaves no level to play. A negative index is raised to 0 first,
    // since the cast to size_t would turn it into a huge count.
    DrawStars(stars, static_cast<std::size_t>(stage->LevelCount()),
              static_cast<std::size_t>(std::max(0, stage->target_level_index)));
    W::Term(title, "CHALLENGE_TEXT_13", std::to_string(stage->LevelNum));
    // The stage's picture stands in the model's place.
    if (auto* model = stagePicture.Get())
    {
        const std::string name = ILCampaignAssets::Checked(stage->cfg->image, "ChallengeStage", stage->ID);
        // With an empty name the picture keeps the sprite it already has.
        if (!name.empty())
        {
            KernoExt::SetSprite(*model, name);
        }
    }
    if (monsterview)
    {
        monsterview->SetModel(stage->cfg->modelId);
    }
    std::vector<ILDropData> rows;
    // Stays null when every level is passed or the index is negative; the reward list is then
    // drawn with no rows.
    const ILChallengeLevel* level =
        stage->target_level_index >= 0 && stage->target_level_index < stage->LevelCount()
            ? &stage->levels[static_cast<std::size_t>(stage->target_level_index)]
            : nullptr;
    if (level != nullptr && level->cfg != nullptr)
    {
        const auto& ids = ArrayItems(level->cfg->rewardId);
        const auto& nums = ArrayItems(level->cfg->rewardNum);
        // The ids decide how many rewards there are, and a missing amount counts as 0: ids {7, 9}
        // with amounts {5} give 5 of item 7 and 0 of item 9.
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            rows.push_back({0, ids[i], i < nums.size() ? nums[i] : 0});
        }
    }
    rewardcount = static_cast<std::int32_t>(rows.size());
    DrawRewards(rows);
}

void ILChallengeBattleUI::DrawRewards(const std::vector<ILDropData>& rows)
{
    Transform* list = W::Tr(rewardList);
    if (list == nullptr)
    {
        return;
    }
    const auto items = W::ShowFirst(*list, rows.size(), kRewardItem);
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        // Each list item keeps the cell made with its view for the dialog's life.
        if (i >= rewardViews.size())
        {
            Transform* made = W::Make(*items[i], ILResultItemGroupView::kCellPanel);
            if (made == nullptr)
            {
                // Going on after a failed cell would append the next view under the wrong index
                // and read rewardViews[i] past its end, so drawing stops at this item.
                break;
            }
            auto view = std::make_unique<ILCompoundItemView>();
            view->Init(made->GetGameObject());
            rewardViews.push_back(std::move(view));
        }
        rewardViews[i]->ShowItem(rows[i].itemId, static_cast<std::int32_t>(rows[i].itemNum), kRewardViewType,
                                 true);
    }
}

bool ILChallengeBattleUI::OnClickBattleStart()
{
    Quillmere::Core::LogClientEvent::ClickTrack("ILChallengeBattleUI", "btn_start", "");
    const std::int64_t stamina = ILCurrencySystem::Instance()->GetResCount(ILConstCfg::strengthType());
    // Stamina equal to the cost is enough. The stamina is only compared here, not deducted.
    if (stamina >= ILConstCfg::challengeStrengthNum())
    {
        // Closing is left to the callback, so the dialog stays open when the request is sent. The
        // lambda captures nothing and closes both windows by name, so it does not depend on this
        // object still existing.
        ILChallengeMsg::ChallengeEntgerRequest(
            []
            {
                WindowManager::CloseDialog(std::string(UINAME), true);
                WindowManager::CloseWindow(std::string(ILChallengeUI::UINAME), WindowType::Window, true);
            });
        return true;
    }
    WindowCalls::OpenDialog(kExchangeUI, "SetUI", {std::any(kExchangeStamina)});
    return false;
}

void ILChallengeBattleUI::OnClickClose()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILChallengeBattleUI::Hiding()
{
    // From here Stage() answers null. The model is handed back but the view itself stays, so the
    // next SetStage can put a new model on it.
    stageId = 0;
    if (monsterview)
    {
        monsterview->RecycleModel();
    }
    ILHookedWindow::Hiding();
}

void ILChallengeBattleUI::Destroy()
{
    // The cells are released in the reverse order of their making, and before the base class
    // destroys the window they stand in.
    for (auto it = rewardViews.rbegin(); it != rewardViews.rend(); ++it)
    {
        (*it)->Cleanup();
    }
    rewardViews.clear();
    if (monsterview)
    {
        monsterview->Cleanup();
        monsterview.reset();
    }
    ILHookedWindow::Destroy();
}

// ---- Skill choice.

void ILChooseSkillView::Init(dm::engine::scene::GameObject& cell)
{
    transf = &cell;
    // The layout has to be bound first, since btn is one of the nodes it fills in.
    BindLayout(&cell);
    ExtensionUtil::AddClickEvent(btn.Get(),
                                 ExtensionUtil::ClickCallback::Bind<&ILChooseSkillView::Clicked>(this));
}

void ILChooseSkillView::SetSkill(std::int32_t id, bool chooseAll, Click click)
{
    // The handler is stored before anything else because the automatic click at the end goes
    // through it.
    onClick = std::move(click);
    id_ = id;
    cfg = ILCfgMgr::GetILSkillSeriesCfg(id);
    if (cfg != nullptr)
    {
        using Quillmere::Define::GlobleDefine;
        if (auto* picture = ring.Get())
        {
            KernoExt::SetSprite(*picture, std::string(GlobleDefine::GetSkillBG(cfg->skillColor)));
            W::Tint(picture, kWhite);
        }
        if (auto* picture = icon.Get())
        {
            const std::string sprite = ILCampaignAssets::Checked(cfg->icon, "SkillSeries", cfg->ID);
            if (!sprite.empty())
            {
                KernoExt::SetSprite(*picture, sprite);
            }
        }
        W::Term(name, cfg->nameKey);
        W::Write(description, ILPowerupSystem::PowerupDescribe(*cfg, 1));
        W::Tint(nameBand.Get(), GlobleDefine::GetSkillColor(cfg->skillColor));
    }
    else
    {
        // An id without a configuration row still gives a usable cell: it shows "#" and the
        // number, and can be picked by that id.
        W::Write(name, "#" + std::to_string(id));
        W::Write(description, "");
    }
    // The mark must be cleared before the automatic click. A reused cell may still be marked from
    // the last offer, and OnClickSkill would then take the click as a deselection and never add
    // the id.
    Select(false);
    if (chooseAll && onClick)
    {
        onClick(*this);
    }
}

bool ILChooseSkillView::isSelect() const
{
    // The selection is not stored apart: the visibility of the mark is the state, and a cell
    // without that object reads as not selected.
    auto* go = select.Get();
    return go != nullptr && go->ActiveSelf();
}

void ILChooseSkillView::Select(bool on)
{
    W::Show(select, on);
}

void ILChooseSkillView::Clicked()
{
    if (onClick)
    {
        onClick(*this);
    }
}

void ILChooseSkillView::Cleanup()
{
    // The handler has to come off while btn is still bound; resetting the nodes below empties that
    // reference.
    ExtensionUtil::RemoveClickEvent(btn.Get(),
                                    ExtensionUtil::ClickCallback::Bind<&ILChooseSkillView::Clicked>(this));
    onClick = {};
    cfg = nullptr;
    static_cast<ILChallengeSkillCellNodes&>(*this) = {};
    transf = {};
}

void ILChallengeSkillGroupView::Init(Transform& row, std::int32_t cells)
{
    transf = &row.GetGameObject();
    for (Transform* cell :
         W::ShowFirst(row, static_cast<std::size_t>(cells), "Challenge/ILChallengeSkillCell"))
    {
        auto view = std::make_unique<ILChooseSkillView>();
        view->Init(cell->GetGameObject());
        skill_views.push_back(std::move(view));
    }
}

void ILChallengeSkillGroupView::SetContent(const std::vector<std::int32_t>& ids, std::int32_t row,
                                           std::int32_t perRow, bool chooseAll,
                                           const ILChooseSkillView::Click& click)
{
    for (std::size_t i = 0; i < skill_views.size(); ++i)
    {
        ILChooseSkillView& view = *skill_views[i];
        // Position in the whole offer: row 1 with 5 a row and cell 2 gives 7, which is the eighth
        // skill. An offer of 7 ends at index 6, so that cell is hidden.
        const auto index = static_cast<std::size_t>(row) * static_cast<std::size_t>(perRow) + i;
        auto* go = view.transf.Get();
        const bool shown = static_cast<std::int32_t>(i) < perRow && index < ids.size();
        if (go != nullptr)
        {
            go->SetActive(shown);
        }
        if (shown)
        {
            // Hidden cells are not redrawn and keep their former id, so code that walks the views
            // must check the offer's size too.
            view.SetSkill(ids[index], chooseAll, click);
        }
    }
}

void ILChallengeSkillGroupView::Cleanup()
{
    for (auto& view : skill_views)
    {
        view->Cleanup();
    }
    skill_views.clear();
    transf = {};
}

void ILChallengeSkillUI::Init(BaseWindowPtr win)
{
    InitBound<ILChallengeSkillUINodes>(win, *this);
}

void ILChallengeSkillUI::OnSubscribe(bool on)
{
    using C = ExtensionUtil::ClickCallback;
    HookClicks({{btn_confirm.Get(), C::Bind<&ILChallengeSkillUI::ConfirmClicked>(this)},
                {btn_refresh.Get(), C::Bind<&ILChallengeSkillUI::OnClickRefresh>(this)}},
               on);
    // This event redraws both the refresh cost and the offer through HandlerRefreshSkillEvent.
    HookEvents({ChallengeEvents::UPDATE_CHALLENGE_REDDOT},
               EventsManager::EventHandler::Bind<&ILChallengeSkillUI::HandlerRefreshSkillEvent>(this), on);
}

void ILChallengeSkillUI::Enter()
{
    ILHookedWindow::Enter();
    RefreshConsumeNum();
    SetSkillGroup();
}

void ILChallengeSkillUI::RefreshConsumeNum()
{
    const ILChallengeSystem& system = *ILChallengeSystem::Instance();
    // Once no free refresh is left, the price in diamonds is shown; otherwise the label shows the
    // remaining free ones against the configured number, such as 2/3.
    const bool paid = system.freeRefreshSkillNum < 1;
    if (paid)
    {
        W::Write(refreshCost,
                 "<quad name=diamondCurrency scale=1.5 /> " + std::to_string(system.refreshPlamentDiamonds));
        W::Term(refreshLabel, "ADVENTURE_UI_8");
    }
    else
    {
        W::Write(refreshCost, UiTerms::Translate("ADVENTURE_UI_17") + ":" +
                                  std::to_string(system.freeRefreshSkillNum) + "/" +
                                  std::to_string(ILConstCfg::challengeSkillRefreshFree()));
        W::Term(refreshLabel, "ADVENTURE_UI_17");
    }
    W::Show(refreshAdvert, !paid);
    // The free label leaves room at its right for the advert icon.
    if (auto* go = W::NodeOf(refreshLabel))
    {
        if (auto* rect = go->GetComponent<dm::engine::ui::RectTransform>())
        {
            // offsetMax is measured from the upper right anchor, so -55 pulls the right edge in by
            // 55 units, while the paid label reaches 5 units beyond it.
            rect->SetOffsetMax({paid ? 5.0F : -55.0F, -3.0F});
            rect->SetOffsetMin({5.0F, 3.0F});
        }
    }
}

void ILChallengeSkillUI::SetSkillGroup()
{
    // The picks are emptied before the rows are drawn, because drawing can itself add picks when
    // the whole offer is taken.
    selectskils.clear();
    const auto& offer = ILChallengeSystem::Instance()->skills;
    const auto c = static_cast<std::int32_t>(offer.size());
    // The limit never exceeds the offer. With 3 to choose and an offer of 2, the limit is 2 and
    // checkall is true, so SetSkill clicks both cells for the player. Both values must be set
    // before DrawRow, as those clicks are tested against skillLimt.
    skillLimt = std::min(ILConstCfg::challengeSkillChooseNum(), c);
    checkall = ILConstCfg::challengeSkillChooseNum() >= c;
    RefreshSelectNum();
    // Division rounded up: 7 skills need 1 + 1 = 2 rows, 10 need 2, and an empty offer needs none.
    groupCount = c / groupCellCount + (c % groupCellCount != 0 ? 1 : 0);
    if (Transform* list = W::Tr(rowList))
    {
        const auto rows = W::ShowFirst(*list, static_cast<std::size_t>(groupCount), kRowItem);
        for (std::size_t r = 0; r < rows.size(); ++r)
        {
            // Row views are made once for each index and reused by later offers, so groupViews[r]
            // stays tied to row item r.
            if (r >= groupViews.size())
            {
                auto view = std::make_unique<ILChallengeSkillGroupView>();
                view->Init(*rows[r], groupCellCount);
                groupViews.push_back(std::move(view));
            }
            DrawRow(static_cast<std::int32_t>(r), offer);
        }
        if (auto* content = list->GetGameObject().GetComponent<dm::engine::ui::RectTransform>())
        {
            // A new offer starts at the top again; only the vertical scroll position is reset.
            content->anchoredPosition = {content->anchoredPosition.x, 0.0F};
        }
    }
    // An offer shorter than the configured total cannot be refreshed. OnClickRefresh tests this
    // flag as well, so it holds even when the method is not reached through the button.
    refreshEnabled = c >= ILConstCfg::challengeSkillTotalNum();
    if (auto* button = btn_refresh.Get())
    {
        button->interactable = refreshEnabled;
    }
    W::Tint(refreshPlate.Get(), refreshEnabled ? W::kOpen : W::kDim);
    W::Tint(refreshAdvert.Get(), refreshEnabled ? kWhite : W::kDim);
    if (auto* label = refreshLabel.Get())
    {
        label->color = refreshEnabled ? kWhite : W::kDim;
        // The colour is written straight to the field, so the text must be told to rebuild its
        // vertices with it.
        label->SetVerticesDirty();
    }
}

void ILChallengeSkillUI::DrawRow(std::int32_t row, const std::vector<std::int32_t>& offer)
{
    // Each shown cell stores its own copy of this handler, which holds a bare `this`. Destroy
    // therefore cleans the row views up while the dialog still exists.
    groupViews[static_cast<std::size_t>(row)]->SetContent(
        offer, row, groupCellCount, checkall, [this](ILChooseSkillView& cell) { OnClickSkill(cell); });
}

void ILChallengeSkillUI::RefreshSelectNum()
{
    if (auto* label = choiceCount.Get())
    {
        label->SetText("CHALLENGE_TEXT_03",
                       {{"0", std::to_string(selectskils.size())}, {"1", std::to_string(skillLimt)}});
    }
}

void ILChallengeSkillUI::OnClickSkill(ILChooseSkillView& cell)
{
    // A click toggles the cell, and the id list and the cell's mark change together. Picks are
    // kept in the order they were made.
    const std::int32_t id = cell.Id();
    const auto it = std::find(selectskils.begin(), selectskils.end(), id);
    if (!cell.isSelect())
    {
        // At the limit a further pick is ignored rather than replacing an older one; the player
        // has to deselect a skill first.
        if (static_cast<std::int32_t>(selectskils.size()) >= skillLimt)
        {
            return;
        }
        // An id already picked is not added a second time.
        if (it == selectskils.end())
        {
            selectskils.push_back(id);
            cell.Select(true);
        }
    }
    else if (it != selectskils.end())
    {
        selectskils.erase(it);
        cell.Select(false);
    }
    RefreshSelectNum();
}

void ILChallengeSkillUI::OnClickSkill(std::size_t cell)
{
    // Position 7 with five cells a row is row 1, cell 2.
    const auto row = cell / static_cast<std::size_t>(groupCellCount);
    const auto at = cell % static_cast<std::size_t>(groupCellCount);
    // Row views from a longer earlier offer are still in groupViews, so the position is checked
    // against the current offer as well as against the views.
    if (cell < ILChallengeSystem::Instance()->skills.size() && row < groupViews.size() &&
        at < groupViews[row]->skill_views.size())
    {
        OnClickSkill(*groupViews[row]->skill_views[at]);
    }
}

bool ILChallengeSkillUI::OnClickConfim()
{
    // OnClickSkill never goes past the limit, so passing this test means exactly skillLimt skills
    // are picked.
    if (static_cast<std::int32_t>(selectskils.size()) < skillLimt)
    {
        Util::ShowAlert(UiTerms::Translate("CHALLENGE_TEXT_08"));
        return false;
    }
    // The picks are published before the dialog closes, because Hiding empties the list.
    EventsManager::Publish(selectskils, ChallengeEvents::CHALLENGE_MATCH_SELECT_SKILL_COMPLETE_EVENT);
    WindowManager::CloseDialog(std::string(UINAME), false);
    return true;
}

void ILChallengeSkillUI::OnClickRefresh()
{
    if (!refreshEnabled)
    {
        return;
    }
    Quillmere::Core::LogClientEvent::ClickTrack("ILChallengeSkillUI", "refreshl_btn", "");
    const ILChallengeSystem& system = *ILChallengeSystem::Instance();
    // The balance matters only when no free refresh is left, and a balance equal to the price is
    // enough.
    if (system.freeRefreshSkillNum < 1 &&
        ILCurrencySystem::Instance()->GetResCount(ILConstCfg::diamondType()) < system.refreshPlamentDiamonds)
    {
        Quillmere::Tool::ILUtil::DiamondNotEnough();
        return;
    }
    if (ILPlayerSystem::isFreeAdvertising())
    {
        ILChallengeMsg::ChallengeSkillRefreshRequest();
        return;
    }
    // The refreshed offer comes with the advert's reward, as push 595.
    Quillmere::Core::ILAdvertismentMgr::ShowRewardAD(kAdvertReward, {}, {}, std::nullopt);
}

void ILChallengeSkillUI::HandlerRefreshSkillEvent(Quillmere::Core::EventData& /*ev*/)
{
    // A redraw drops the player's current picks, since SetSkillGroup starts from an empty list.
    RefreshConsumeNum();
    SetSkillGroup();
}

void ILChallengeSkillUI::Hiding()
{
    selectskils.clear();
    ILHookedWindow::Hiding();
}

HistoryCookiePtr ILChallengeSkillUI::GetHistoryCookie()
{
    auto cookie = HistoryCookiePool::GetObj();
    cookie->closeOther = false;
    return cookie;
}

void ILChallengeSkillUI::Destroy()
{
    // Each cell takes its click handler off its button here, before the base class destroys the
    // window.
    for (auto& view : groupViews)
    {
        view->Cleanup();
    }
    groupViews.clear();
    ILHookedWindow::Destroy();
}

// ---- Victory.

namespace
{

// Puts a centred part of the window over another part, wherever that one is laid out.
void PlaceOver(Quillmere::Tool::ParticlePlayData& effect, Transform& target)
{
    auto* rect = effect.GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    auto* over = target.GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    Transform* parent = effect.GetTransform().Parent();
    if (rect == nullptr || over == nullptr || parent == nullptr)
    {
        return;
    }
    const auto centre = over->WorldRect().Center();
    // The centre goes from world space into the space of the effect's parent. For an unscaled,
    // unrotated parent at (100, 50), a target centred on (130, 60) gives (30, 10). This can be
    // used as anchoredPosition only while the effect is anchored at its parent's pivot.
    const auto local = parent->InverseTransformPoint({centre.x, centre.y, 0.0F});
    rect->anchoredPosition = {local.x, local.y};
}

}  // namespace

void ILChallengeResultUI::Init(BaseWindowPtr win)
{
    InitBound<ILChallengeResultUINodes>(win, *this);
    if (auto* strip = chestStrip.Get())
    {
        chestview.Init(*strip);
    }
}

void ILChallengeResultUI::OnSubscribe(bool on)
{
    HookSecondTick(Quillmere::Core::Action::Bind<&ILChallengeResultUI::SecondTick>(this), on);
    HookClicks({{btn_receive.Get(),
                 ExtensionUtil::ClickCallback::Bind<&ILChallengeResultUI::OnClickReceiveBtn>(this)}},
               on);
}

void ILChallengeResultUI::Enter()
{
    ILHookedWindow::Enter();
    ILWindowEffects::Play(pfxsucceed.Get(), windowRoot.Get(), 1);
    // The star effect only gets its drawing order here; StarBoom plays it once its place is known.
    ILWindowEffects::Order(pfxstar.Get(), windowRoot.Get(), 1);
}

void ILChallengeResultUI::ShowResultAny(std::any rows, std::any chestPoints)
{
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The match is
    // exact: points passed as a 64-bit integer would be read as 0, and rows of another type as an
    // empty list.
    const auto* list = std::any_cast<std::vector<ILDropData>>(&rows);
    const auto* points = std::any_cast<std::int32_t>(&chestPoints);
    ShowResult(list != nullptr ? *list : std::vector<ILDropData>{}, points != nullptr ? *points : 0);
}

void ILChallengeResultUI::ShowResult(std::vector<ILDropData> rows, std::int32_t chestPoints)
{
    rewards = std::move(rows);
    chestview.SetContent(chestPoints);
    groupCount = ILResultRewardRows::GroupCount(rewards.size(), groupCellCount);
    rewardRows_.Draw(group_layout.Get(), rewards, groupCellCount, false);
    // Starts the star animation, so each call to ShowResult plays it afresh.
    SetStar();
}

void ILChallengeResultUI::SecondTick()
{
    chestview.ChestCountDonw();
}

void ILChallengeResultUI::SetStar()
{
    // A second call may arrive while the animation runs. Its pending step is cancelled first, or
    // it would go on with the star index of the new result.
    Util::ClearTimeout(anim_);
    anim_ = {};
    ILWindowEffects::Stop(pfxstar.Get());
    newStar = -1;
    // The early returns below rely on this: with no stage or no star to animate, OnClickReceiveBtn
    // must still let the player leave.
    receiveEnabled = true;
    const ILChallengeStage* stage =
        ILChallengeSystem::Instance()->GetStageByLevel(ILChallengeSystem::Instance()->battleLevel);
    if (stage == nullptr || !starList)
    {
        BDebug::LogError("challenge result: level " +
                         std::to_string(ILChallengeSystem::Instance()->battleLevel) +
                         " has no stage in the tower");
        return;
    }
    // The index is expected to have moved past the level just won. A value of 2 draws one filled
    // star and animates star 1; a value of 0 means there is no earned star and no animation.
    const auto target = static_cast<std::size_t>(std::max(0, stage->target_level_index));
    // The star just earned shows empty until the animation fills it.
    DrawStars(starList, static_cast<std::size_t>(stage->LevelCount()), target > 0 ? target - 1 : 0);
    if (target == 0)
    {
        return;
    }
    newStar = static_cast<int>(target - 1);
    // Leaving is blocked until EnableReceive. The flag guards the method itself, the button state
    // below guards the click.
    receiveEnabled = false;
    if (auto* button = btn_receive.Get())
    {
        button->interactable = false;
    }
    anim_ = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILChallengeResultUI::StarBoom>(this), 0.5F);
}

// The star animation: the burst over the new star after 0.5 s, the star filled 0.35 s later, the
// button back 0.2 s after that (1.05 s in all).
void ILChallengeResultUI::StarBoom()
{
    // The timer has fired, so its handle is dropped. Only one step is pending at a time, and
    // clearing anim_ therefore stops the whole chain.
    anim_ = {};
    // The stars are looked up again at each step instead of being kept as pointers between timers.
    const auto stars = W::Cells(starList);
    auto* boom = pfxstar.Get();
    if (boom != nullptr && newStar >= 0 && static_cast<std::size_t>(newStar) < stars.size())
    {
        PlaceOver(*boom, *stars[static_cast<std::size_t>(newStar)]);
        ILWindowEffects::Play(boom, windowRoot.Get(), 1);
    }
    // The next step is scheduled even when the burst had no star to stand on, because the end of
    // the chain is what gives the button back.
    anim_ = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILChallengeResultUI::ShowNewStar>(this), 0.35F);
}

void ILChallengeResultUI::ShowNewStar()
{
    anim_ = {};
    if (const auto stars = W::Cells(starList);
        newStar >= 0 && static_cast<std::size_t>(newStar) < stars.size())
    {
        FillStar(*stars[static_cast<std::size_t>(newStar)], true);
    }
    anim_ = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILChallengeResultUI::EnableReceive>(this), 0.2F);
}

void ILChallengeResultUI::EnableReceive()
{
    anim_ = {};
    receiveEnabled = true;
    if (auto* button = btn_receive.Get())
    {
        button->interactable = true;
    }
}

void ILChallengeResultUI::OnClickReceiveBtn()
{
    if (!receiveEnabled)
    {
        return;
    }
    WindowManager::CloseDialog(std::string(UINAME), true);
    ILBattleSystem::Instance()->QuitMatch();
}

void ILChallengeResultUI::Hiding()
{
    // Without this a pending step would run on the hidden window and could start the star effect
    // again.
    Util::ClearTimeout(anim_);
    anim_ = {};
    ILWindowEffects::Stop(pfxsucceed.Get());
    ILWindowEffects::Stop(pfxstar.Get());
    rewards.clear();
    ILHookedWindow::Hiding();
}

void ILChallengeResultUI::Destroy()
{
    rewardRows_.Cleanup();
    chestview.Cleanup();
    ILHookedWindow::Destroy();
}

void ILChallengeResultUI::Define(dm::engine::module::ModuleDomain& domain)
{
    // The name "ShowResult" leads to the std::any variant, so a caller by name passes both
    // arguments wrapped and ShowResultAny unpacks them.
    domain.DefineClass<ILChallengeResultUI>(WindowClassName(UINAME), domain.FindClass(ILDialog::kClassName))
        .Method("ShowResult", &ILChallengeResultUI::ShowResultAny);
}

// ---- Defeat.

void ILChallengeResultDefeatUI::Init(BaseWindowPtr win)
{
    InitBound<ILChallengeResultDefeatUINodes>(win, *this);
}

void ILChallengeResultDefeatUI::OnSubscribe(bool on)
{
    using C = ExtensionUtil::ClickCallback;
    HookClicks({{btn_close.Get(), C::Bind<&ILChallengeResultDefeatUI::OnClickReceiveBtn>(this)},
                {btn_tryagain.Get(), C::Bind<&ILChallengeResultDefeatUI::OnClicTryAgainBtn>(this)}},
               on);
}

void ILChallengeResultDefeatUI::Enter()
{
    ILHookedWindow::Enter();
    ILWindowEffects::Play(pfxfail.Get(), windowRoot.Get(), 1);
}

void ILChallengeResultDefeatUI::Close()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILChallengeResultDefeatUI::OnClickReceiveBtn()
{
    // The window is closed first and the battle left afterwards, the same order as on the victory
    // window.
    Close();
    ILBattleSystem::Instance()->QuitMatch();
}

void ILChallengeResultDefeatUI::OnClicTryAgainBtn()
{
    Close();
    // The event goes out before matchRestarts is asked, so a live match can take it and then
    // answer true. An unset function is tested first, because calling an empty std::function
    // throws.
    EventsManager::Publish(ChallengeEvents::CHALLENGE_MATCH_TRY_AGAIN_EVENT);
    // A battle played to its end before this window opened cannot restart itself: rather than leave
    // the player in an ended battle, go back to the hall.
    if (!matchRestarts || !matchRestarts())
    {
        ILBattleSystem::Instance()->QuitMatch();
    }
}

void ILChallengeResultDefeatUI::Hiding()
{
    ILWindowEffects::Stop(pfxfail.Get());
    ILHookedWindow::Hiding();
}

}  // namespace Quillmere::UI
