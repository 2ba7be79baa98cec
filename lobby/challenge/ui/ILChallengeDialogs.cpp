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

// The stars of a stage: filled below `filled`, empty from there on.
void DrawStars(Transform& parent, std::size_t count, std::size_t filled)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        if (Transform* star = W::ChildOrMake(parent, i, "Challenge/ILChallengeStar"))
        {
            star->GetGameObject().SetActive(true);
            if (auto* image = W::Picture(*star, ""))
            {
                KernoExt::SetSprite(*image, i < filled ? "stars06" : "stars05");
                W::Tint(image, kWhite);
            }
        }
    }
    for (std::size_t i = count; i < parent.ChildCount(); ++i)
    {
        parent.GetChild(i)->GetGameObject().SetActive(false);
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
        monsterview->Init(roleSlot.Get());
        TurnOnDrag(roleSlot.Get(), std::weak_ptr<ILMonsterModelView>(monsterview));
    }
}

void ILChallengeBattleUI::OnSubscribe(bool on)
{
    using C = ExtensionUtil::ClickCallback;
    HookClicks({{btn_close.Get(), C::Bind<&ILChallengeBattleUI::OnClickClose>(this)},
                {btn_start.Get(), C::Bind<&ILChallengeBattleUI::StartClicked>(this)}},
               on);
}

void ILChallengeBattleUI::Enter()
{
    ILHookedWindow::Enter();
    Transform* t = Body();
    if (t == nullptr)
    {
        return;
    }
    const std::int32_t cost = ILConstCfg::challengeStrengthNum();
    W::Show(*t, "txt_consume", cost >= 1);
    if (cost >= 1)
    {
        W::Write(*t, "txt_consume", "<quad name=physicalStrength scale=1.8 /> " + std::to_string(cost));
    }
}

const ILChallengeStage* ILChallengeBattleUI::Stage() const
{
    return stageId != 0 ? ILChallengeSystem::Instance()->GetStage(stageId) : nullptr;
}

void ILChallengeBattleUI::SetStage(std::int32_t id)
{
    stageId = id;
    const ILChallengeStage* stage = Stage();
    Transform* t = Body();
    if (t == nullptr || stage == nullptr)
    {
        return;
    }
    if (Transform* stars = t->Find("stars"))
    {
        DrawStars(*stars, static_cast<std::size_t>(stage->LevelCount()),
                  static_cast<std::size_t>(std::max(0, stage->target_level_index)));
    }
    W::Term(*t, "tittle", "CHALLENGE_TEXT_13", std::to_string(stage->LevelNum));
    // The stage's picture stands in the model's place.
    if (auto* model = W::Picture(*t, "rimg_model/stage"))
    {
        const std::string name = ILCampaignAssets::Checked(stage->cfg->image, "ChallengeStage", stage->ID);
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
    const ILChallengeLevel* level =
        stage->target_level_index >= 0 && stage->target_level_index < stage->LevelCount()
            ? &stage->levels[static_cast<std::size_t>(stage->target_level_index)]
            : nullptr;
    if (level != nullptr && level->cfg != nullptr)
    {
        const auto& ids = ArrayItems(level->cfg->rewardId);
        const auto& nums = ArrayItems(level->cfg->rewardNum);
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
    Transform* t = Body();
    Transform* list = t != nullptr ? t->Find("ScrollView/Content") : nullptr;
    if (list == nullptr)
    {
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        Transform* item = W::ChildOrMake(*list, i, kRewardItem);
        if (item == nullptr)
        {
            break;
        }
        auto* cell = ExtensionUtil::FindGo(*item, "ILCompoundItemView");
        if (cell == nullptr)
        {
            Transform* made = W::Make(*item, ILResultItemGroupView::kCellPanel);
            cell = made != nullptr ? &made->GetGameObject() : nullptr;
        }
        if (cell == nullptr)
        {
            break;
        }
        item->GetGameObject().SetActive(true);
        if (i >= rewardViews.size())
        {
            auto view = std::make_unique<ILCompoundItemView>();
            view->Init(*cell);
            rewardViews.push_back(std::move(view));
        }
        rewardViews[i]->ShowItem(rows[i].itemId, static_cast<std::int32_t>(rows[i].itemNum), kRewardViewType,
                                 true);
    }
    for (std::size_t i = rows.size(); i < list->ChildCount(); ++i)
    {
        list->GetChild(i)->GetGameObject().SetActive(false);
    }
}

bool ILChallengeBattleUI::OnClickBattleStart()
{
    Quillmere::Core::LogClientEvent::ClickTrack("ILChallengeBattleUI", "btn_start", "");
    const std::int64_t stamina = ILCurrencySystem::Instance()->GetResCount(ILConstCfg::strengthType());
    if (stamina >= ILConstCfg::challengeStrengthNum())
    {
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
    stageId = 0;
    if (monsterview)
    {
        monsterview->RecycleModel();
    }
    ILHookedWindow::Hiding();
}

void ILChallengeBattleUI::Destroy()
{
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

void ILChooseSkillView::Init(Transform& cell)
{
    transf = &cell.GetGameObject();
    btn = W::ButtonAt(cell, "btn");
    ExtensionUtil::AddClickEvent(btn.Get(),
                                 ExtensionUtil::ClickCallback::Bind<&ILChooseSkillView::Clicked>(this));
}

void ILChooseSkillView::SetSkill(std::int32_t id, bool chooseAll, Click click)
{
    onClick = std::move(click);
    id_ = id;
    cfg = ILCfgMgr::GetILSkillSeriesCfg(id);
    Transform* t = W::Tr(transf);
    if (t != nullptr && cfg != nullptr)
    {
        using Quillmere::Define::GlobleDefine;
        if (auto* ring = W::Picture(*t, "skil"))
        {
            KernoExt::SetSprite(*ring, std::string(GlobleDefine::GetSkillBG(cfg->skillColor)));
            W::Tint(ring, kWhite);
        }
        if (auto* icon = W::Picture(*t, "skil/icon"))
        {
            const std::string name = ILCampaignAssets::Checked(cfg->icon, "SkillSeries", cfg->ID);
            if (!name.empty())
            {
                KernoExt::SetSprite(*icon, name);
            }
        }
        W::Term(*t, "name_bg/name", cfg->nameKey);
        W::Write(*t, "description", ILPowerupSystem::PowerupDescribe(*cfg, 1));
        W::Tint(W::Picture(*t, "name_bg"), GlobleDefine::GetSkillColor(cfg->skillColor));
    }
    else if (t != nullptr)
    {
        W::Write(*t, "name_bg/name", "#" + std::to_string(id));
        W::Write(*t, "description", "");
    }
    Select(false);
    if (chooseAll && onClick)
    {
        onClick(*this);
    }
}

bool ILChooseSkillView::isSelect() const
{
    Transform* t = W::Tr(transf);
    auto* go = t != nullptr ? W::Go(*t, "select") : nullptr;
    return go != nullptr && go->ActiveSelf();
}

void ILChooseSkillView::Select(bool on)
{
    if (Transform* t = W::Tr(transf))
    {
        W::Show(*t, "select", on);
    }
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
    ExtensionUtil::RemoveClickEvent(btn.Get(),
                                    ExtensionUtil::ClickCallback::Bind<&ILChooseSkillView::Clicked>(this));
    onClick = {};
    cfg = nullptr;
    btn = {};
    transf = {};
}

void ILChallengeSkillGroupView::Init(Transform& row, std::int32_t cells)
{
    transf = &row.GetGameObject();
    for (std::int32_t i = 0; i < cells; ++i)
    {
        Transform* cell = W::ChildOrMake(row, static_cast<std::size_t>(i), "Challenge/ILChallengeSkillCell");
        if (cell == nullptr)
        {
            break;
        }
        auto view = std::make_unique<ILChooseSkillView>();
        view->Init(*cell);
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
        const auto index = static_cast<std::size_t>(row) * static_cast<std::size_t>(perRow) + i;
        auto* go = view.transf.Get();
        const bool shown = static_cast<std::int32_t>(i) < perRow && index < ids.size();
        if (go != nullptr)
        {
            go->SetActive(shown);
        }
        if (shown)
        {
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
    Transform* t = Body();
    if (t == nullptr)
    {
        return;
    }
    const ILChallengeSystem& system = *ILChallengeSystem::Instance();
    const bool paid = system.freeRefreshSkillNum < 1;
    if (paid)
    {
        W::Write(*t, "refreshl_btn/txt_refreshl_num",
                 "<quad name=diamondCurrency scale=1.5 /> " + std::to_string(system.refreshPlamentDiamonds));
        W::Term(*t, "refreshl_btn/TextRe", "ADVENTURE_UI_8");
    }
    else
    {
        W::Write(*t, "refreshl_btn/txt_refreshl_num",
                 UiTerms::Translate("ADVENTURE_UI_17") + ":" + std::to_string(system.freeRefreshSkillNum) +
                     "/" + std::to_string(ILConstCfg::challengeSkillRefreshFree()));
        W::Term(*t, "refreshl_btn/TextRe", "ADVENTURE_UI_17");
    }
    W::Show(*t, "refreshl_btn/TextRe/play", !paid);
    // The free label leaves room at its right for the advert icon.
    if (auto* go = ExtensionUtil::FindGo(*t, "refreshl_btn/TextRe"))
    {
        if (auto* rect = go->GetComponent<dm::engine::ui::RectTransform>())
        {
            rect->SetOffsetMax({paid ? 5.0F : -55.0F, -3.0F});
            rect->SetOffsetMin({5.0F, 3.0F});
        }
    }
}

void ILChallengeSkillUI::SetSkillGroup()
{
    selectskils.clear();
    const auto& offer = ILChallengeSystem::Instance()->skills;
    const auto c = static_cast<std::int32_t>(offer.size());
    skillLimt = std::min(ILConstCfg::challengeSkillChooseNum(), c);
    checkall = ILConstCfg::challengeSkillChooseNum() >= c;
    RefreshSelectNum();
    groupCount = c / groupCellCount + (c % groupCellCount != 0 ? 1 : 0);
    Transform* t = Body();
    if (Transform* list = t != nullptr ? t->Find("ScrollView/Content") : nullptr)
    {
        for (std::int32_t r = 0; r < groupCount; ++r)
        {
            Transform* item = W::ChildOrMake(*list, static_cast<std::size_t>(r), kRowItem);
            if (item == nullptr)
            {
                break;
            }
            if (static_cast<std::size_t>(r) >= groupViews.size())
            {
                auto view = std::make_unique<ILChallengeSkillGroupView>();
                view->Init(*item, groupCellCount);
                groupViews.push_back(std::move(view));
            }
            item->GetGameObject().SetActive(true);
            DrawRow(r, offer);
        }
        for (std::size_t i = static_cast<std::size_t>(groupCount); i < list->ChildCount(); ++i)
        {
            list->GetChild(i)->GetGameObject().SetActive(false);
        }
        if (auto* content = list->GetGameObject().GetComponent<dm::engine::ui::RectTransform>())
        {
            content->anchoredPosition = {content->anchoredPosition.x, 0.0F};
        }
    }
    refreshEnabled = c >= ILConstCfg::challengeSkillTotalNum();
    if (auto* button = btn_refresh.Get())
    {
        button->interactable = refreshEnabled;
    }
    if (t != nullptr)
    {
        W::Tint(W::Picture(*t, "refreshl_btn"), refreshEnabled ? W::kOpen : W::kDim);
        W::Tint(W::Picture(*t, "refreshl_btn/TextRe/play"), refreshEnabled ? kWhite : W::kDim);
        if (auto* label = W::Label(*t, "refreshl_btn/TextRe"))
        {
            label->color = refreshEnabled ? kWhite : W::kDim;
            label->SetVerticesDirty();
        }
    }
}

void ILChallengeSkillUI::DrawRow(std::int32_t row, const std::vector<std::int32_t>& offer)
{
    groupViews[static_cast<std::size_t>(row)]->SetContent(
        offer, row, groupCellCount, checkall, [this](ILChooseSkillView& cell) { OnClickSkill(cell); });
}

void ILChallengeSkillUI::RefreshSelectNum()
{
    if (Transform* t = Body())
    {
        if (auto* label = W::Label(*t, "description"))
        {
            label->SetText("CHALLENGE_TEXT_03",
                           {{"0", std::to_string(selectskils.size())}, {"1", std::to_string(skillLimt)}});
        }
    }
}

void ILChallengeSkillUI::OnClickSkill(ILChooseSkillView& cell)
{
    const std::int32_t id = cell.Id();
    const auto it = std::find(selectskils.begin(), selectskils.end(), id);
    if (!cell.isSelect())
    {
        if (static_cast<std::int32_t>(selectskils.size()) >= skillLimt)
        {
            return;
        }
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
    const auto row = cell / static_cast<std::size_t>(groupCellCount);
    const auto at = cell % static_cast<std::size_t>(groupCellCount);
    if (cell < ILChallengeSystem::Instance()->skills.size() && row < groupViews.size() &&
        at < groupViews[row]->skill_views.size())
    {
        OnClickSkill(*groupViews[row]->skill_views[at]);
    }
}

bool ILChallengeSkillUI::OnClickConfim()
{
    if (static_cast<std::int32_t>(selectskils.size()) < skillLimt)
    {
        Util::ShowAlert(UiTerms::Translate("CHALLENGE_TEXT_08"));
        return false;
    }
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
    const auto local = parent->InverseTransformPoint({centre.x, centre.y, 0.0F});
    rect->anchoredPosition = {local.x, local.y};
}

}  // namespace

void ILChallengeResultUI::Init(BaseWindowPtr win)
{
    if (Transform* t = InitBound<ILChallengeResultUINodes>(win, *this))
    {
        if (auto* strip = ExtensionUtil::FindGo(*t, "ILBattleChestResultView"))
        {
            chestview.Init(*strip);
        }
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
    ILWindowEffects::Order(pfxstar.Get(), windowRoot.Get(), 1);
}

void ILChallengeResultUI::ShowResultAny(std::any rows, std::any chestPoints)
{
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
    SetStar();
}

void ILChallengeResultUI::SecondTick()
{
    chestview.ChestCountDonw();
}

void ILChallengeResultUI::SetStar()
{
    Util::ClearTimeout(anim_);
    anim_ = {};
    ILWindowEffects::Stop(pfxstar.Get());
    newStar = -1;
    receiveEnabled = true;
    Transform* t = Body();
    const ILChallengeStage* stage =
        ILChallengeSystem::Instance()->GetStageByLevel(ILChallengeSystem::Instance()->battleLevel);
    Transform* stars = t != nullptr ? t->Find("star_parent") : nullptr;
    if (stage == nullptr || stars == nullptr)
    {
        BDebug::LogError("challenge result: level " +
                         std::to_string(ILChallengeSystem::Instance()->battleLevel) +
                         " has no stage in the tower");
        return;
    }
    const auto target = static_cast<std::size_t>(std::max(0, stage->target_level_index));
    // The star just earned shows empty until the animation fills it.
    DrawStars(*stars, static_cast<std::size_t>(stage->LevelCount()), target > 0 ? target - 1 : 0);
    if (target == 0)
    {
        return;
    }
    newStar = static_cast<int>(target - 1);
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
    anim_ = {};
    Transform* t = Body();
    Transform* stars = t != nullptr ? t->Find("star_parent") : nullptr;
    auto* boom = pfxstar.Get();
    if (stars != nullptr && boom != nullptr && newStar >= 0 &&
        static_cast<std::size_t>(newStar) < stars->ChildCount())
    {
        PlaceOver(*boom, *stars->GetChild(static_cast<std::size_t>(newStar)));
        ILWindowEffects::Play(boom, windowRoot.Get(), 1);
    }
    anim_ = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILChallengeResultUI::ShowNewStar>(this), 0.35F);
}

void ILChallengeResultUI::ShowNewStar()
{
    anim_ = {};
    if (Transform* t = Body(); t != nullptr && newStar >= 0)
    {
        if (Transform* stars = t->Find("star_parent");
            stars != nullptr && static_cast<std::size_t>(newStar) < stars->ChildCount())
        {
            if (auto* image = W::Picture(*stars->GetChild(static_cast<std::size_t>(newStar)), ""))
            {
                KernoExt::SetSprite(*image, "stars06");
                W::Tint(image, kWhite);
            }
        }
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
    Close();
    ILBattleSystem::Instance()->QuitMatch();
}

void ILChallengeResultDefeatUI::OnClicTryAgainBtn()
{
    Close();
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
