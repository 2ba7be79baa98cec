/*
 * Draws the adventure window and its hero-choice dialog from ILAdventureSystem and turns clicks
 * into ILAdventureMsg requests. SetMapInfo redraws the map cells and, for the map in nowMapId, the
 * bottom panel; most answers lead back to it through the callback that Redrawn builds. The window
 * and the dialog share one hero selection, held by the model, and the dialog announces its result
 * with ADVENTURE_CHARACTERINFO_CHANGE. Within the bottom panel the state comes first, then the
 * hero row, then rewards and buttons, since each later step reads what the earlier ones stored.
 */
#include "lobby/adventure/ui/ILAdventureUI.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RawImage.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"
#include "core/time/UtilDates.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/GlobleDefine.h"
#include "core/util/KernoExt.h"
#include "core/util/UtilScene.h"

#include "platform/analytics/LogClientEvent.h"
#include "ui/system/UtilWindows.h"
#include "ui/text/UINumberJump.h"
#include "ui/text/UiTerms.h"
#include "ui/windows/WindowManager.h"

#include "lobby/activity/ILActivitySystem.h"
#include "lobby/adventure/ILAdventureMsg.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/tables/ILTableArrays.h"
#include "lobby/base/tool/ILAdvertismentMgr.h"
#include "lobby/base/tool/ILCampaignAssets.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/tool/ILWindowEffects.h"
#include "lobby/base/unlock/ConditionMgr.h"
#include "lobby/base/widgets/ILCampaignWidgets.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/base/window/HallFreeze.h"
#include "lobby/breakthrough/ILBreakthroughSystem.h"
#include "lobby/heroes/ILCharacterData.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/layout/ILAdventureHeroIconNodes.h"
#include "generated/lobby/layout/ILAdventureItemCellNodes.h"
#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>
#include <limits>

namespace Quillmere::UI
{

namespace W = CampaignWidgets;
using dm::engine::scene::Transform;
using Drakmoor2::Tools::TimeTool;
using Quillmere::Core::ConditionMgr;
using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

namespace
{

// ShowBaseAeward scales the base reward with this item id by the chapter rate before it adds the
// bonus.
constexpr std::int32_t kGoldItem = 85;
constexpr std::string_view kDiamondQuad = "<quad name=diamondCurrency scale=0.9 width=200 height=100 />";
constexpr std::string_view kItemCell = "Adventure/ILAdventureItemCell";
constexpr std::string_view kHeroIcon = "Adventure/ILAdventureHeroIcon";
constexpr std::string_view kCompoundCell = "Common/ILCompoundItemView";
// The shared cell is drawn for 180 pixels; the adventure's reward slots are 120.
constexpr float kCompoundCellScale = 120.0F / 180.0F;

ILAdventureSystem& Model()
{
    return *ILAdventureSystem::Instance();
}

std::int64_t Now()
{
    return TimeTool::ServerMillisec();
}

bool HasMonthCard()
{
    return ILActivitySystem::Instance()->haveMonthCard();
}

// Tiers count from 1: tier 1 gives names[0], while 0 or a tier past the end gives an empty string.
// The result is a text key, which callers still have to translate.
std::string TierName(std::int32_t tier)
{
    const auto& names = ArrayItems(ILConstCfg::tierName());
    return tier >= 1 && static_cast<std::size_t>(tier) <= names.size()
               ? names[static_cast<std::size_t>(tier - 1)]
               : std::string();
}

// The shared item cell inside one of the panel's reward slots (made with the view, which the slot keeps
// for the window's life, scaled to the slot): the item's icon and quality, the count when given, hero
// pieces without their progress bar.
void ShowItem(Transform& slot, std::unique_ptr<ILCompoundItemView>& view, std::int32_t itemId,
              std::optional<std::int64_t> count, bool tips)
{
    slot.GetGameObject().SetActive(true);
    if (!view)
    {
        // The slot comes with its own name and count texts; they are hidden once, when the shared
        // cell takes their place. If that cell can't be made, view stays empty and the next call
        // tries again.
        ILAdventureItemCellNodes own;
        own.BindLayout(&slot.GetGameObject());
        W::Show(own.name, false);
        W::Show(own.num, false);
        Transform* made = W::Make(slot, kCompoundCell);
        if (made == nullptr)
        {
            return;
        }
        made->SetLocalScale({kCompoundCellScale, kCompoundCellScale, 1.0F});
        view = std::make_unique<ILCompoundItemView>();
        view->Init(made->GetGameObject());
    }
    // A missing count is passed as 0. A 64-bit count is capped before the narrowing cast, so
    // 3,000,000,000 shows as 2,147,483,647 instead of wrapping to a negative number.
    view->ShowItem(itemId,
                   count ? static_cast<std::int32_t>(
                               std::min<std::int64_t>(*count, std::numeric_limits<std::int32_t>::max()))
                         : 0,
                   static_cast<std::int32_t>(ILCompoundItemViewShowType::HideDebrisProgress), tips);
}

void DropItem(std::unique_ptr<ILCompoundItemView>& view)
{
    if (view)
    {
        // Cleanup has to run while the view still exists. The pointer is left empty, which makes a
        // later ShowItem build a new cell.
        view->Cleanup();
        view.reset();
    }
}

// On the node's own picture.
void HeroPicture(dm::engine::scene::GameObject* node, const ILCharacterData* hero)
{
    auto* raw = node != nullptr ? node->GetComponent<dm::engine::ui::RawImage>() : nullptr;
    // With no hero or no table row the node keeps whatever picture it had, so a reused icon is not
    // blanked here.
    if (raw == nullptr || hero == nullptr || hero->cfg == nullptr)
    {
        return;
    }
    if (const auto file = ILCampaignAssets::HeroFramePath(hero->cfg->frameAnimation, hero->cfg->ID))
    {
        KernoExt::SetTexture(*raw, *file, true);
        return;
    }
    // A hero without a frame picture shows its portrait.
    if (const std::string name = ILCampaignAssets::Checked(hero->cfg->spriteName, "Character", hero->cfg->ID);
        !name.empty())
    {
        KernoExt::SetTexture(*raw, name, false);
    }
}

std::string HeroName(const ILCharacterData* hero)
{
    return hero != nullptr && hero->cfg != nullptr ? UiTerms::Translate(hero->cfg->nameKey) : std::string();
}

}  // namespace

// ---- Map cell.

void ILMapView::Init(dm::engine::scene::GameObject& cell, Click click)
{
    // The layout is bound before Hook, because Hook reads the button handles that the binding
    // fills in.
    BindLayout(&cell);
    click_ = std::move(click);
    mapAnim = W::Own<PanelAnimation>(info);
    Hook(true);
}

void ILMapView::Hook(bool on)
{
    // The three buttons share one handler, and ClickHandle passes isUnlock on so that the window
    // can tell selecting a map from unlocking one. Hook(false) binds the same method and object,
    // so it names the same callbacks that Hook(true) added.
    const auto click = ExtensionUtil::ClickCallback::Bind<&ILMapView::ClickHandle>(this);
    HookClicks({{clickBtn.Get(), click}, {lockBtn.Get(), click}, {mapBtn.Get(), click}}, on);
}

void ILMapView::SetMap(std::int32_t id, std::int32_t eventID, std::int32_t randomRewardId,
                       std::int64_t finish, bool isSelect)
{
    W::Show(lockBtn, false);
    W::Show(info, true);
    ILWindowEffects::Stop(_unlockEffect.Get());
    finishTime = finish;
    eventId = eventID;
    mapId = id;
    isOpen = true;
    isUnlock = true;
    eventData = ILCfgMgr::GetILAdventureEventCfg(eventID);
    if (eventData == nullptr)
    {
        BDebug::LogError("adventure: map " + std::to_string(id) + " shows event " + std::to_string(eventID) +
                         ", which the table \"AdventureEvent\" lacks");
    }
    // needTime is in minutes, so 60 gives 3,600,000 ms. Without a table row the length is 0, which
    // SecondUpdate checks before it divides.
    allTime = eventData != nullptr ? static_cast<std::int64_t>(eventData->needTime) * 60000 : 0;
    W::Show(select, isSelect);
    // The same border as ILAdventureSystem::StateOf: an event whose finish time equals the present
    // is no longer running and shows the collect mark. A finish time of 0 means not started and
    // shows neither panel.
    const bool running = finish != 0 && finish > Now();
    W::Show(progressPanel, running);
    W::Show(taskGet, finish != 0 && !running);
    if (Transform* icons = W::Tr(heroIcons))
    {
        const auto heroes = Model().GetCharacterIdsInMap(id);
        // The icons past the heroes away are hidden, kept for a later event.
        const auto shown = W::ShowFirst(*icons, running && heroes ? heroes->size() : 0, kHeroIcon);
        for (std::size_t i = 0; i < shown.size(); ++i)
        {
            const ILCharacterData* hero = ILCharacterSystem::Instance()->GetCharacterData((*heroes)[i]);
            ILAdventureHeroIconNodes icon;
            icon.BindLayout(&shown[i]->GetGameObject());
            HeroPicture(&shown[i]->GetGameObject(), hero);
            W::Write(icon.name, HeroName(hero));
        }
    }
    if (running)
    {
        // Draws the remaining time at once instead of leaving the old text until the next tick. It
        // needs finishTime and allTime, both set above.
        SecondUpdate();
    }
    if (Transform* slot = W::Tr(item))
    {
        if (Transform* cell = W::ChildOrMake(*slot, 0, kItemCell))
        {
            // The map cell shows which item the random reward is, without its count and without
            // tips.
            ShowItem(*cell, randomReward_, randomRewardId, std::nullopt, false);
        }
    }
    if (eventData != nullptr)
    {
        W::Term(qualityName, TierName(eventData->tier));
        if (auto* frame = quality.Get())
        {
            KernoExt::SetSprite(*frame, "adv_qua_" + std::to_string(eventData->tier));
            const auto c = Quillmere::Define::GlobleDefine::QualityColor(eventData->tier);
            W::Tint(frame, {c.r, c.g, c.b, 1.0F});
        }
    }
    const auto* watched = Model().GetRoleAdventureEventInfoByMapId(id);
    // Each unlocked cell drawn overwrites this shared field, so after the loop in SetMapInfo it
    // holds the last cell's time. SetBaseInfo then sets it to the selected map's time, which is
    // why the bottom panel has to be drawn after the cells.
    Model().nowSelectMapTime = watched != nullptr ? watched->FinishTime() : 0;
    if (auto* anim = mapAnim.Get())
    {
        // The field serves here as this cell's own finish time. An event that is finished but not
        // collected still has a time other than 0, so its animation goes on; one not yet started
        // stops it.
        if (Model().nowSelectMapTime == 0)
        {
            anim->Stop();
        }
        else if (!anim->IsPlaying())
        {
            anim->Play();  // a redraw keeps it running, not back to its start
        }
    }
}

void ILMapView::SetMap(const ILAdventureMapCfg& row)
{
    // The cell keeps a pointer to the table row and hands it to the click callback, where
    // MapOnClick needs it for the unlock condition. The row must therefore outlive the cell's use
    // of it.
    mapData = &row;
    isUnlock = false;
    mapId = row.ID;
    W::Show(info, false);
    W::Show(lockBtn, true);
    // ParseSingleConditions returns a text when the condition fails and nothing when it is met. A
    // met condition shows the unlock mark with its effect, a failed one the lock; the map itself
    // stays locked until the server's answer is drawn.
    conditionsMet = !ConditionMgr::Instance()->ParseSingleConditions(row.mapUnlockCondition).has_value();
    W::Show(unlockPar, conditionsMet);
    W::Show(lock, !conditionsMet);
    if (auto* under = conditionsMet ? unlockMark.Get() : nullptr)
    {
        PlayUnlockEffect(*under);
    }
    if (auto* anim = mapAnim.Get())
    {
        anim->Stop();
    }
}

// Made at the cell's first need and moved under the given part at every play.
void ILMapView::PlayUnlockEffect(dm::engine::scene::GameObject& under)
{
    if (!_unlockEffect)
    {
        _unlockEffect = ILWindowEffects::Make(UI_UNLOCK_EFFECT, under);
    }
    if (auto* effect = _unlockEffect.Get())
    {
        Util::AddParent(under, effect->GetGameObject());
        ILWindowEffects::Play(effect, windowRoot.Get(), 1);
    }
}

void ILMapView::SecondUpdate()
{
    if (!isOpen || finishTime == 0)
    {
        return;
    }
    const std::int64_t left = finishTime - Now();
    // Once the time is past, text and bar keep their last values until the next SetMap swaps the
    // progress panel for the collect mark.
    if (left < 0)
    {
        return;
    }
    W::Write(progressValue, TimeTool::getShowTimeString(left, 4));
    // The share of time still left, so the bar empties as the event goes on: with allTime
    // 3,600,000 and 900,000 ms left it is 0.25.
    progress =
        allTime > 0 ? static_cast<float>(static_cast<double>(left) / static_cast<double>(allTime)) : 0.0F;
    if (auto* bar = progressBar.Get())
    {
        bar->fillAmount = progress;
        // The fill is assigned straight to the member, so the bar is marked for a rebuild of its
        // mesh by hand.
        bar->SetVerticesDirty();
    }
}

void ILMapView::ClickHandle()
{
    if (click_)
    {
        click_(isUnlock, mapId, mapData);
    }
}

void ILMapView::Cleanup()
{
    // Effect, animation, reward cell and click hooks are released while the handles still point at
    // them. The assignment at the end empties the handles, and after it none of these steps could
    // reach its target.
    ILWindowEffects::Stop(_unlockEffect.Get());
    if (auto* anim = mapAnim.Get())
    {
        anim->Stop();
    }
    DropItem(randomReward_);
    Hook(false);
    *this = ILMapView{};
}

// ---- Hero slot.

void ILAdventureCharacterView::Init(dm::engine::scene::GameObject& cell, Tap tap, Cancel cancel)
{
    view_ = &cell;
    // The binding comes before Hook, which needs cancelBtn from it. The tap target is not part of
    // the bound layout but the Button on the cell itself, reached through view_.
    BindLayout(&cell);
    tap_ = std::move(tap);
    cancel_ = std::move(cancel);
    Hook(true);
}

void ILAdventureCharacterView::Hook(bool on)
{
    using C = ExtensionUtil::ClickCallback;
    HookClicks(
        {{W::Own<dm::engine::ui::Button>(view_), C::Bind<&ILAdventureCharacterView::ClickHandle>(this)},
         {cancelBtn.Get(), C::Bind<&ILAdventureCharacterView::CancelClickHandle>(this)}},
        on);
}

void ILAdventureCharacterView::SetData(std::int32_t map, bool isUnlock,
                                       const std::vector<std::int32_t>& condition, std::int64_t heroId)
{
    mapID = map;
    characterId = heroId;
    res.clear();
    bool met = true;
    // An empty list, or one that starts with 0, means that the slot has no condition, so met stays
    // true. For a failed condition res keeps the explaining text, which ClickHandle passes on for
    // the alert.
    if (!condition.empty() && condition[0] != 0)
    {
        const auto tip = ConditionMgr::Instance()->ParseSingleConditions(dm::tables::IntArray(condition));
        met = !tip.has_value();
        res = tip.value_or(std::string());
    }
    // A slot the server unlocked counts as usable even when its own conditions fail now.
    const bool usable = isUnlock;
    W::Show(notUnlock, !met && !isUnlock);
    W::Show(unlock, met && !isUnlock);
    W::Show(characterIcon, usable && heroId != 0);
    W::Show(cancelBtn, false);
    W::Show(characterStar, false);
    W::Show(characterAdd, false);
    // Four outcomes follow from here. An open slot is alreadyWear with a hero and noWear without
    // one; a closed slot is unlock when its condition is met, meaning that a tap may ask the
    // server to open it, and notUnlock when it isn't.
    if (usable && heroId != 0)
    {
        btnState = CharactertBtnState::alreadyWear;
        W::Show(cancelBtn, true);
        W::Show(characterStar, true);
        const ILCharacterData* hero = ILCharacterSystem::Instance()->GetCharacterData(heroId);
        // Without a table row the sprite, name and level of the slot's former hero are left
        // standing, though the slot still counts as filled.
        if (hero != nullptr && hero->cfg != nullptr)
        {
            const std::string sprite =
                ILCampaignAssets::Checked(hero->cfg->spriteName, "Character", hero->cfg->ID);
            if (auto* icon = characterIcon.Get(); icon != nullptr && !sprite.empty())
            {
                KernoExt::SetSprite(*icon, sprite);
            }
            W::Write(name, HeroName(hero));
            W::Write(level, std::to_string(hero->Level()));
        }
    }
    else if (usable)
    {
        btnState = CharactertBtnState::noWear;
        W::Show(characterAdd, true);
    }
    else
    {
        btnState = met ? CharactertBtnState::unlock : CharactertBtnState::notUnlock;
    }
}

std::int32_t ILAdventureCharacterView::FillRow(std::span<ILAdventureCharacterView> slots, std::int32_t mapId,
                                               const ILAdventureMapCfg* map,
                                               const std::vector<std::int64_t>& selection,
                                               std::int32_t unlocked)
{
    // No map row gives an empty list of conditions, and so does a slot beyond the list's end; such
    // slots count as having no condition.
    const auto& conditions =
        map != nullptr ? ArrayItems(map->indexUnlockConditions) : std::vector<dm::tables::IntArray>{};
    std::int32_t levels = 0;
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        const auto& entry = i < conditions.size() ? ArrayItems(conditions[i]) : std::vector<std::int32_t>{};
        // Heroes fill the slots from the left, and a filled slot is drawn as open whatever
        // unlocked says. With three slots, a selection of one hero and unlocked at 2, the first
        // slot shows the hero, the second is open and empty, and the third is closed.
        if (i < selection.size())
        {
            slots[i].SetData(mapId, true, entry, selection[i]);
            if (const ILCharacterData* hero = ILCharacterSystem::Instance()->GetCharacterData(selection[i]))
            {
                levels += hero->Level();
            }
        }
        else
        {
            slots[i].SetData(mapId, static_cast<std::int32_t>(i) < unlocked, entry, 0);
        }
    }
    // The sum of levels goes to DispatchBonus. Heroes beyond the last slot are not counted, nor is
    // an id for which the hero system has no data.
    return levels;
}

void ILAdventureCharacterView::ClickHandle()
{
    if (tap_)
    {
        tap_(mapID, btnState, res);
    }
}

void ILAdventureCharacterView::CancelClickHandle()
{
    if (cancel_)
    {
        cancel_(mapID, characterId);
    }
}

void ILAdventureCharacterView::SetShow(bool on)
{
    W::Show(view_, on);
}

void ILAdventureCharacterView::Cleanup()
{
    // The clicks are unhooked before the assignment, because Hook needs view_ and cancelBtn to
    // find the buttons.
    Hook(false);
    *this = ILAdventureCharacterView{};
}

// ---- The window.

void ILAdventureUI::Init(BaseWindowPtr win)
{
    InitBound<ILAdventureUINodes>(win, *this);
    tick_ = Quillmere::Core::Action::Bind<&ILAdventureUI::SecondTick>(this);
    const std::array<dm::engine::scene::GameObject*, MAPCOUNT> cells{map0.Get(), map1.Get()};
    // A map cell missing from the layout leaves its ILMapView in the default state, without clicks
    // or handles.
    for (std::size_t i = 0; i < maps_.size(); ++i)
    {
        if (cells[i] != nullptr)
        {
            maps_[i].Init(*cells[i], [this](bool unlocked, std::int32_t id, const ILAdventureMapCfg* row)
                          { MapOnClick(unlocked, id, row); });
            // PlayUnlockEffect hands this root to the effect, so it has to be set before the first
            // SetMap for a locked map.
            maps_[i].windowRoot = windowRoot;
        }
    }
    const auto slotCells = W::Cells(characters);
    for (std::size_t i = 0; i < slots_.size() && i < slotCells.size(); ++i)
    {
        slots_[i].Init(
            slotCells[i]->GetGameObject(),
            [this](std::int32_t id, CharactertBtnState state, const std::string& tip)
            { CharacterChooseOnClick(id, state, tip); },
            [this](std::int32_t id, std::int64_t hero) { CancelCharacterChooseOnClick(id, hero); });
    }
    const auto dispatchCells = W::Cells(charactersDispatching);
    for (std::size_t i = 0; i < dispatched_.size() && i < dispatchCells.size(); ++i)
    {
        // These cells show heroes who are away, so they get a layout but no click handlers; a hero
        // can't be taken back singly once the event runs.
        dispatched_[i].BindLayout(&dispatchCells[i]->GetGameObject());
    }
}

void ILAdventureUI::OnSubscribe(bool on)
{
    // Without a bound bottom panel there are no buttons to hook, so subscribing and unsubscribing
    // both do nothing.
    if (!bottom)
    {
        return;
    }
    using C = ExtensionUtil::ClickCallback;
    // beginAdventureBtn and buyCountAdventureBtn share BeginAdventureOnClick, which decides by the
    // price whether to start the event or to buy a try.
    HookClicks({{bgBtn.Get(), C::Bind<&ILAdventureUI::BgOnClick>(this)},
                {cancleAdventureBtn.Get(), C::Bind<&ILAdventureUI::CancleAdventureOnClick>(this)},
                {advancedAdventureBtn.Get(), C::Bind<&ILAdventureUI::AdvancedAdventureOnClick>(this)},
                {updateAdventureBtn.Get(), C::Bind<&ILAdventureUI::UpdateAdventureOnClick>(this)},
                {beginAdventureBtn.Get(), C::Bind<&ILAdventureUI::BeginAdventureOnClick>(this)},
                {buyCountAdventureBtn.Get(), C::Bind<&ILAdventureUI::BeginAdventureOnClick>(this)},
                {aKeyJoinBtn.Get(), C::Bind<&ILAdventureUI::AKeyJoinOnClick>(this)},
                {instantlyCompleteBtn.Get(), C::Bind<&ILAdventureUI::InstantlyCompleteOnClick>(this)},
                {receiveAwardBtn.Get(), C::Bind<&ILAdventureUI::ReceiveAwardOnClick>(this)}},
               on);
    using H = EventsManager::EventHandler;
    const std::pair<std::string_view, H> events[] = {
        {ILEventDefine::ADVENTURE_UPDATE, H::Bind<&ILAdventureUI::SetMapInfoEvent>(this)},
        {ILEventDefine::ADVENTURE_CHARACTER_SLOTUNLOCK, H::Bind<&ILAdventureUI::CharacterInfoChange>(this)},
        {ILEventDefine::ADVENTURE_CHARACTERINFO_CHANGE, H::Bind<&ILAdventureUI::CharacterInfoChange>(this)},
        {ILEventDefine::ADVENTURE_MAPEVENT_UPDATE, H::Bind<&ILAdventureUI::MapEventChange>(this)},
    };
    HookEvents(events, on);
    HookSecondTick(tick_, on);
}

void ILAdventureUI::Enter()
{
    // Set before the base class enters, so that a draw made during its Enter already shows map 1.
    nowMapId = 1;
    ILRedrawnWindow::Enter();
    HallFreeze::Apply();
}

void ILAdventureUI::Redraw()
{
    // A full redraw drops the heroes picked so far and takes the list from the map's record again.
    isResetCharacter = true;
    SetMapInfo();
}

void ILAdventureUI::Hiding()
{
    nowMapId = 1;
    ILRedrawnWindow::Hiding();
}

void ILAdventureUI::Destroy()
{
    // The cells and reward views let go of their hooks and nodes before the base class destroys
    // the window they live in.
    nowCharactersId.reset();
    for (auto& map : maps_)
    {
        map.Cleanup();
    }
    for (auto& slot : slots_)
    {
        slot.Cleanup();
    }
    for (auto& view : rewardViews_)
    {
        DropItem(view);
    }
    dispatched_ = {};
    ILRedrawnWindow::Destroy();
}

void ILAdventureUI::SetMapInfo()
{
    if (Content() == nullptr)
    {
        return;
    }
    // The panel is hidden first, and SetBaseInfo shows it again if the selected map has an event.
    // With nowMapId at 0, or without a record for the map, the cloud therefore stays.
    W::Show(bottom, false);
    W::Show(cloud, true);
    nextRefreshTime = Model().nextRefreshTime;
    nextEventUpdate = true;
    // A refresh time already past would give a negative duration, so the old text stays until the
    // model has read a new time.
    if (nextRefreshTime - Now() >= 0)
    {
        W::Write(eventTimeValue, TimeTool::getShowTimeString(nextRefreshTime - Now(), 4));
    }
    W::Write(freeCount, UiTerms::Translate("ADVENTURE_UI_2") + std::to_string(Model().FreeLeft()) + "/" +
                            std::to_string(Model().useMaxFreeCount));
    const auto* info = Model().GetAdventureInfo();
    const std::vector<std::int32_t> none;
    const auto& unlocked = info != nullptr ? info->UnlockMapIds() : none;
    for (std::size_t i = 0; i < maps_.size(); ++i)
    {
        // Cells beyond the unlocked list show locked maps, taken from the table by position. With
        // one map unlocked, the second cell (i = 1) shows row 2. This expects unlocked map ids to
        // fill the cells in order from 1.
        if (i >= unlocked.size())
        {
            if (const ILAdventureMapCfg* row =
                    ILCfgMgr::GetILAdventureMapCfg(static_cast<std::int32_t>(i + 1)))
            {
                maps_[i].SetMap(*row);
            }
            continue;
        }
        const std::int32_t id = unlocked[i];
        const auto* event = Model().GetRoleAdventureEventInfoByMapId(id);
        if (event == nullptr)
        {
            BDebug::LogError("adventure: map " + std::to_string(id) + " is unlocked without an event");
            continue;
        }
        // Just the first random item is shown; an event without one passes item id 0.
        const std::int32_t reward = event->RandAwardItems().empty() ? 0 : event->RandAwardItems()[0].ItemID();
        maps_[i].SetMap(id, event->EventModelId(), reward, event->FinishTime(), id == nowMapId);
    }
    if (nowMapId != 0)
    {
        // With isResetCharacter false the present selection survives the redraw, as after buying a
        // try, when the heroes already picked should stay.
        if (isResetCharacter)
        {
            nowCharactersId = Model().GetCharacterIdsInMap(nowMapId);
            Model().SetNowCharacterIds(nowCharactersId);
            // Read back on purpose: SetNowCharacterIds replaces a null list by an empty one, and
            // CharacterChoose and CharacterDispatchChoose dereference the result without a check.
            nowCharactersId = Model().GetNowCharacterIds();
        }
        SetBottomInfo();
    }
}

void ILAdventureUI::SetBottomInfo()
{
    if (Model().GetRoleAdventureEventInfoByMapId(nowMapId) == nullptr)
    {
        return;
    }
    // The order matters. SetBaseInfo sets adventureState, eventCfg and mapCfg; the hero row then
    // sets nowCharacterValue; ShowBaseAeward multiplies by that bonus, and SetBtnState reads the
    // state and the selection.
    SetBaseInfo();
    if (adventureState == AdventureState::Ing || adventureState == AdventureState::Complete)
    {
        CharacterDispatchChoose();
    }
    else
    {
        CharacterChoose();
    }
    ShowBaseAeward();
    ShowRandomAeward();
    SetBtnState();
}

void ILAdventureUI::SetBaseInfo()
{
    const auto* event = Model().GetRoleAdventureEventInfoByMapId(nowMapId);
    if (Content() == nullptr || !bottom || event == nullptr)
    {
        return;
    }
    eventCfg = ILCfgMgr::GetILAdventureEventCfg(event->EventModelId());
    mapCfg = ILCfgMgr::GetILAdventureMapCfg(event->AdventureMapId());
    W::Show(bottom, true);
    W::Show(cloud, false);
    nowFinishTime = event->FinishTime();
    // From now on ILAdventureSystem::SecondUpdate counts down to this map's finish and announces
    // it. A map not yet started sets 0, which switches that countdown off.
    Model().nowSelectMapTime = nowFinishTime;
    const std::int64_t now = Now();
    // SecondTick rewrites the remaining time just while this is set; for an event not yet started
    // the text is a fixed duration.
    nowTaskUpdate = nowFinishTime != 0 && nowFinishTime > now;
    if (nowFinishTime == 0 || nowFinishTime > now)
    {
        adventureState = nowFinishTime != 0 ? AdventureState::Ing : AdventureState::NotStart;
        W::Show(taskTimeText, true);
        if (nowFinishTime != 0)
        {
            W::Term(taskTimeText, "ADVENTURE_UI_7");
            W::Write(taskTime, Util::ConvertMillTimeToHours(nowFinishTime - now));
        }
        else
        {
            W::Term(taskTimeText, "ADVENTURE_UI_35");
            // Before the start the text shows how long the event will take: a needTime of 90
            // minutes gives 5,400,000 ms.
            W::Write(taskTime, Util::ConvertMillTimeToHours(
                                   eventCfg != nullptr ? std::int64_t{eventCfg->needTime} * 60000 : 0));
        }
    }
    else
    {
        adventureState = AdventureState::Complete;
        W::Show(taskTimeText, false);
    }
    if (eventCfg != nullptr)
    {
        const auto c = Quillmere::Define::GlobleDefine::QualityColor(eventCfg->tier);
        W::Tint(taskQualityLeftBg.Get(), {c.r, c.g, c.b, 1.0F});
        W::Tint(taskQualityRightBg.Get(), {c.r, c.g, c.b, 1.0F});
        W::Write(taskName, UiTerms::Translate(TierName(eventCfg->tier)) + " · " +
                               UiTerms::Translate(eventCfg->eventName));
    }
    // Dividing by 100 turns the table's value into whole percent, so 2000 reads as 20.
    // ShowBaseAeward uses the same conversion when it adds the card's bonus.
    W::Write(privilegeTips, W::Fill(UiTerms::Translate("CARD_MONTH_UI_23"),
                                    {{"0", std::to_string(ILConstCfg::MonthlyCardPrivilege() / 100)}}) +
                                UiTerms::Translate(HasMonthCard() ? "ADVENTURE_UI_37" : "ADVENTURE_UI_36"));
}

bool ILAdventureUI::ShowHeroRow(bool away)
{
    if (!bottom)
    {
        return false;
    }
    W::Show(characters, !away);
    W::Show(charactersDispatching, away);
    // Fetched again for each draw, since AKeyJoinOnClick may have put a new list into the model
    // and the pointer held here would still show the old one.
    nowCharactersId = Model().GetNowCharacterIds();
    return true;
}

void ILAdventureUI::CharacterChoose()
{
    if (!ShowHeroRow(false))
    {
        return;
    }
    // The bonus comes from the heroes' level sum: levels adding up to 30 at a singleCharacterBuf
    // of 50 give 30 * 50 / 100 = 15 percent. Slots up to the map's unlocked number are drawn as
    // open even when no hero fills them.
    nowCharacterValue = Model().DispatchBonus(ILAdventureCharacterView::FillRow(
        slots_, nowMapId, mapCfg, *nowCharactersId, Model().GetMapUnlockCharacterNum(nowMapId)));
    const std::string prefix = UiTerms::Translate("ADVENTURE_UI_9") + "<color=#FFCF4E><size=28>";
    if (auto* tips = W::NodeOf(characterBuffTips))
    {
        KernoExt::GetOrAddComponent<UINumberJump>(*tips).Jump(beforeCharacterValue, nowCharacterValue, prefix,
                                                              "%</size></color>");
    }
    // Stored after the jump has begun, so that the next change counts up or down from the figure
    // the player sees now.
    beforeCharacterValue = nowCharacterValue;
}

void ILAdventureUI::CharacterDispatchChoose()
{
    if (!ShowHeroRow(true))
    {
        return;
    }
    std::int32_t levels = 0;
    for (std::size_t i = 0; i < dispatched_.size(); ++i)
    {
        AdventureDispatchNodes& cell = dispatched_[i];
        const bool has = i < nowCharactersId->size();
        // A cell without a hero shows the waiting icon instead, so the row keeps its full number
        // of cells.
        W::Show(cell.bg, has);
        W::Show(cell.waitIcon, !has);
        if (!has)
        {
            continue;
        }
        const ILCharacterData* hero = ILCharacterSystem::Instance()->GetCharacterData((*nowCharactersId)[i]);
        HeroPicture(cell.characterIcon.Get(), hero);
        W::Write(cell.name, HeroName(hero));
        W::Term(cell.tips, adventureState == AdventureState::Ing ? "ADVENTURE_UI_32" : "ADVENTURE_UI_33");
        levels += hero != nullptr ? hero->Level() : 0;
    }
    // The bonus is worked out for the heroes away in the same way as for a selection, but the text
    // is written at once, without the counting animation.
    nowCharacterValue = Model().DispatchBonus(levels);
    W::Write(characterBuffTips, UiTerms::Translate("ADVENTURE_UI_9") + "<color=#FFCF4E><size=28>" +
                                    std::to_string(nowCharacterValue) + "%</size></color>");
}

void ILAdventureUI::ShowBaseAeward()
{
    const auto* event = Model().GetRoleAdventureEventInfoByMapId(nowMapId);
    Transform* list = bottom ? W::Tr(baseRewards) : nullptr;
    if (list == nullptr || event == nullptr)
    {
        return;
    }
    baseAmounts.clear();
    std::vector<std::pair<std::int32_t, std::int64_t>> shown;
    // Once an event has started, the server's record holds its reward amounts and they are shown
    // as they are. Before the start the amounts are a preview worked out here, which changes with
    // the heroes selected.
    if (event->FinishTime() != 0)
    {
        for (const auto& item : event->BaseAwardItems())
        {
            shown.emplace_back(item.ItemID(), item.ItemchangeNum());
        }
    }
    else if (eventCfg != nullptr)
    {
        const auto& ids = ArrayItems(eventCfg->baseAwardItemIds);
        const auto& nums = ArrayItems(eventCfg->baseAwardItemNum);
        const auto& rates = ArrayItems(ILConstCfg::baseAwardRateForAdventureOfChapter());
        const std::int32_t progress = ILBreakthroughSystem::Instance()->maxProgressIndex();
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            float amount = static_cast<float>(i < nums.size() ? nums[i] : 0);
            if (ids[i] == kGoldItem && !rates.empty())
            {
                // Progress counts from 1, so progress 1 reads rates[0]. Progress 0 uses that entry
                // too, and a value past the end uses the last one.
                const auto at = static_cast<std::size_t>(std::max(0, progress - 1));
                amount = static_cast<float>(rates[std::min(at, rates.size() - 1)]) / 10000.0F * amount;
            }
            const auto bonus = static_cast<float>(
                nowCharacterValue + (HasMonthCard() ? ILConstCfg::MonthlyCardPrivilege() / 100 : 0));
            // Hero bonus and card bonus are added before they multiply. A base of 100 at a rate of
            // 15000 becomes 150; with 15 percent from heroes and 20 from the card it is 150 * 1.35
            // = 202.5, and the cast cuts it to 202.
            amount = amount * (bonus / 100.0F + 1.0F);
            shown.emplace_back(ids[i], static_cast<std::int64_t>(amount));
        }
    }
    // Capped at BASTREWARDCOUNT because rewardViews_ keeps the entry at that index for the random
    // reward, which ShowRandomAeward fills.
    const auto cells =
        W::ShowFirst(*list, std::min(shown.size(), static_cast<std::size_t>(BASTREWARDCOUNT)), kItemCell);
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        ShowItem(*cells[i], rewardViews_[i], shown[i].first, shown[i].second, true);
        baseAmounts.push_back(shown[i].second);
    }
}

void ILAdventureUI::ShowRandomAeward()
{
    const auto* event = Model().GetRoleAdventureEventInfoByMapId(nowMapId);
    Transform* slot = bottom ? W::Tr(randomReward) : nullptr;
    if (slot == nullptr || event == nullptr || event->RandAwardItems().empty())
    {
        return;
    }
    if (Transform* cell = W::ChildOrMake(*slot, 0, kItemCell))
    {
        // The view behind the base rewards' views belongs to this slot, so the two kinds of reward
        // don't share a cell.
        ShowItem(*cell, rewardViews_[BASTREWARDCOUNT], event->RandAwardItems()[0].ItemID(),
                 event->RandAwardItems()[0].ItemchangeNum(), true);
    }
}

void ILAdventureUI::SetBtnState()
{
    if (!bottom)
    {
        return;
    }
    // Everything is hidden first, and each state then shows just its own buttons. A new button has
    // to join this list, or it would stay visible after a change of state.
    for (const auto* button :
         {&cancleAdventureBtn, &advancedAdventureBtn, &updateAdventureBtn, &beginAdventureBtn,
          &buyCountAdventureBtn, &aKeyJoinBtn, &instantlyCompleteBtn, &receiveAwardBtn})
    {
        W::Show(*button, false);
    }
    W::Show(cancelSeniorTip, false);
    const auto* event = Model().GetRoleAdventureEventInfoByMapId(nowMapId);
    switch (adventureState)
    {
        case AdventureState::Complete:
            W::Show(receiveAwardBtn, true);
            break;
        case AdventureState::Ing:
            W::Show(cancleAdventureBtn, true);
            W::Show(cancelSeniorTip, event != nullptr && event->IsSenior());
            W::Show(instantlyCompleteBtn, true);
            // Kept as the figure on display; SecondTick compares against it and rewrites the text
            // when the price changes.
            costCount = Model().GetNeedDiamondForTime(nowFinishTime);
            W::Write(instantlyCompleteCost, std::to_string(costCount));
            break;
        case AdventureState::NotStart:
            if (nowCharactersId && !nowCharactersId->empty())
            {
                const std::int32_t price = Model().GetBuyAdventureCountCost();
                // A price of 0 means that a try is available, so both ways of starting are
                // offered. Otherwise one button takes their place: it sells a try, or, when the
                // day's maximum is reached, shows the other label and no price.
                if (price == 0)
                {
                    W::Show(beginAdventureBtn, true);
                    W::Show(advancedAdventureBtn, true);
                    W::Write(advancedCost,
                             std::to_string(eventCfg != nullptr ? eventCfg->advancedStartDiamondCostNum : 0));
                }
                else
                {
                    W::Show(buyCountAdventureBtn, true);
                    const bool left = Model().IsCanBuyCount();
                    W::Term(buyCountLabel, left ? "ADVENTURE_UI_19" : "ADVENTURE_UI_18");
                    W::Show(buyCountCost, left);
                    W::Write(buyCountCost, std::to_string(price));
                }
            }
            else
            {
                W::Show(aKeyJoinBtn, true);
                W::Show(updateAdventureBtn, true);
                const auto* info = Model().GetAdventureInfo();
                // A missing account record counts as a free refresh, the same choice that
                // UpdateAdventureOnClick makes, so label and action agree.
                const bool free = info == nullptr || !info->IsUesdFreeRefresh();
                W::Show(updateFreeLabel, free);
                W::Show(updateLabel, !free);
                W::Show(updateCost, !free);
                W::Write(updateCost, std::to_string(Model().updateEventCost));
            }
            break;
    }
}

std::int64_t ILAdventureUI::EventId() const
{
    const auto* event = Model().GetRoleAdventureEventInfoByMapId(nowMapId);
    // 0 stands for no event on the selected map. The id is looked up at each call, so a
    // confirmation box that calls this in its callback uses the map selected at that moment.
    return event != nullptr ? event->EventId() : 0;
}

std::function<void()> ILAdventureUI::Redrawn(std::optional<AdventureState> state,
                                             std::optional<bool> resetHeroes)
{
    return [this, state, resetHeroes]
    {
        // The answer may come after the window has closed; then neither the fields nor the layout
        // are touched.
        if (!IsOpen())
        {
            return;
        }
        if (resetHeroes)
        {
            isResetCharacter = *resetHeroes;
        }
        if (state)
        {
            // SetMapInfo works the state out again from the record when it draws the selected map,
            // so this value lasts just where no bottom panel is drawn. An argument left empty
            // leaves its field as it was.
            adventureState = *state;
        }
        SetMapInfo();
    };
}

void ILAdventureUI::Confirm(const std::string& key, std::int32_t price, std::function<void()> ok)
{
    // In the text {0} becomes the inline diamond picture and {1} the price. The callback is handed
    // to the message box, so no request is sent from here directly.
    Quillmere::Tool::ILUtil::MessageBoxTwoBtn(
        W::Fill(UiTerms::Translate(key), {{"0", std::string(kDiamondQuad)}, {"1", std::to_string(price)}}),
        std::move(ok));
}

void ILAdventureUI::MapOnClick(bool isUnlock, std::int32_t mapId, const ILAdventureMapCfg* row)
{
    if (isUnlock)
    {
        // Another map means another hero list, so the selection must not be carried over from the
        // map shown before.
        isResetCharacter = true;
        nowMapId = mapId;
        SetMapInfo();
        return;
    }
    if (row == nullptr)
    {
        return;
    }
    // The condition is checked again at the click, since it may have changed after the cell was
    // drawn. A failed one shows its text and sends nothing.
    if (const auto tip = ConditionMgr::Instance()->ParseSingleConditions(row->mapUnlockCondition))
    {
        Util::ShowAlert(*tip);
        return;
    }
    ILAdventureMsg::SendUnlockAdventureMapRequest(mapId,
                                                  [this, mapId]
                                                  {
                                                      if (IsOpen())
                                                      {
                                                          // The newly unlocked map becomes the selected one,
                                                          // and the redraw takes its hero list from the
                                                          // record.
                                                          nowMapId = mapId;
                                                          isResetCharacter = true;
                                                          SetMapInfo();
                                                      }
                                                  });
}

void ILAdventureUI::BgOnClick()
{
    if (nowMapId == 0)
    {
        return;
    }
    // A click on the background deselects the map: SetMapInfo hides the bottom panel and skips
    // everything below the map cells. When nothing is selected the redraw is saved.
    nowMapId = 0;
    SetMapInfo();
}

void ILAdventureUI::CharacterChooseOnClick(std::int32_t mapId, CharactertBtnState state,
                                           const std::string& tip)
{
    switch (state)
    {
        case CharactertBtnState::notUnlock:
            Util::ShowAlert(tip);
            break;
        case CharactertBtnState::unlock:
            ILAdventureMsg::SendUnlockAdventureCharacterNumRequest(mapId,
                                                                   [this]
                                                                   {
                                                                       if (IsOpen())
                                                                       {
                                                                           // Opening a slot changes neither the selected heroes
                                                                           // nor the bonus, so redrawing the hero row is enough
                                                                           // here.
                                                                           CharacterChoose();
                                                                       }
                                                                   });
            break;
        case CharactertBtnState::noWear:
        {
            // Map id and row are copied into the callback, so the dialog is set up for the map
            // that was tapped even if the window's mapCfg changes before the callback runs.
            const ILAdventureMapCfg* row = mapCfg;
            WindowManager::OpenDialog(
                std::string(kChooseHeroUI),
                [mapId, row](BaseWindow& record)
                {
                    if (auto* dialog = dynamic_cast<ILAdventureChooseHeroUI*>(record.ILWin.get()))
                    {
                        dialog->InitParam(mapId, row);
                    }
                });
            break;
        }
        // A filled slot doesn't react to a tap on itself; its hero is removed with the cancel
        // button.
        case CharactertBtnState::alreadyWear:
            break;
    }
}

void ILAdventureUI::CancelCharacterChooseOnClick(std::int32_t /*mapId*/, std::int64_t heroId)
{
    // The same order as in SetBottomInfo: the hero row updates the bonus, the rewards use it, and
    // the buttons follow the selection. Removing the last hero swaps the start buttons for the
    // fill and refresh ones.
    Model().RemoveOneNowCharacterId(heroId);
    CharacterChoose();
    ShowBaseAeward();
    SetBtnState();
}

bool ILAdventureUI::IsHave(std::int64_t heroId)
{
    const auto& away = Model().GetAllCharacterIds();
    return std::find(away.begin(), away.end(), heroId) != away.end();
}

void ILAdventureUI::AKeyJoinOnClick()
{
    Quillmere::Core::LogClientEvent::ClickTrack("ILAdventureUI", "aKeyJoinBtn", "");
    const auto n = static_cast<std::size_t>(std::max(0, Model().GetMapUnlockCharacterNum(nowMapId)));
    std::vector<ILCharacterData*> candidates;
    for (ILCharacterData* hero : ILCharacterSystem::Instance()->GetOwnerCharacterList())
    {
        // Heroes who are away, or back but not yet collected, on any map are left out.
        if (hero != nullptr && !IsHave(hero->id))
        {
            candidates.push_back(hero);
        }
    }
    // The strongest heroes come first, and the stable sort keeps heroes of equal level in their
    // owned order. With levels 5, 9, 9 and two open slots, the two nines are taken in that order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const ILCharacterData* a, const ILCharacterData* b)
                     { return a->Level() > b->Level(); });
    auto chosen = std::make_shared<std::vector<std::int64_t>>();
    for (std::size_t i = 0; i < candidates.size() && i < n; ++i)
    {
        chosen->push_back(candidates[i]->id);
    }
    // A new list goes to the model, so the map's own hero list, which the selection may have
    // shared until now, is not changed.
    Model().SetNowCharacterIds(chosen);
    if (chosen->empty())
    {
        Util::ShowAlert(UiTerms::Translate("ADVENTURE_UI_21"));
        return;
    }
    adventureState = AdventureState::NotStart;
    // CharacterInfoChange answers this event, takes the new list from the model and redraws row,
    // rewards and buttons.
    EventsManager::Publish(ILEventDefine::ADVENTURE_CHARACTERINFO_CHANGE);
}

void ILAdventureUI::BeginAdventureOnClick()
{
    Quillmere::Core::LogClientEvent::ClickTrack("ILAdventureUI", "buyCountAdventureBtn", "");
    const std::int32_t price = Model().GetBuyAdventureCountCost();
    if (price == 0)
    {
        // The ids are copied out of the shared list for the request; without a list an empty one
        // is sent.
        const std::vector<std::int64_t> heroes =
            nowCharactersId ? *nowCharactersId : std::vector<std::int64_t>{};
        ILAdventureMsg::SendStartAdventureEventRequest(EventId(), false, heroes,
                                                       Redrawn(AdventureState::Ing, true));
        return;
    }
    if (Model().useBuyCount + Model().useFreeCount < Model().dailyMaxCount)
    {
        // Buying a try doesn't start the event. The redraw passes false for the hero reset, so the
        // picked heroes stay and the start buttons can appear for them.
        Confirm("ADVENTURE_UI_23", price,
                [this]
                { ILAdventureMsg::SendBuyAdventureTimesRequest(Redrawn(AdventureState::NotStart, false)); });
        return;
    }
    Util::ShowAlert(UiTerms::Translate("ADVENTURE_UI_22"));
}

void ILAdventureUI::AdvancedAdventureOnClick()
{
    Quillmere::Core::LogClientEvent::ClickTrack("ILAdventureUI", "advancedAdventureBtn", "");
    const std::int32_t price = eventCfg != nullptr ? eventCfg->advancedStartDiamondCostNum : 0;
    // Checked before the confirmation, so a player who is short of diamonds gets that notice
    // instead of a question.
    if (ILCurrencySystem::Instance()->GetResCount(ILConstCfg::diamondType()) < price)
    {
        Quillmere::Tool::ILUtil::DiamondNotEnough();
        return;
    }
    Confirm("ADVENTURE_UI_25", price,
            [this]
            {
                // Read when the player confirms and not when the button is clicked, so the request
                // carries the selection as it stands then.
                const auto heroes = Model().GetNowCharacterIds();
                ILAdventureMsg::SendStartAdventureEventRequest(
                    EventId(), true, heroes ? *heroes : std::vector<std::int64_t>{}, Redrawn());
            });
}

void ILAdventureUI::UpdateAdventureOnClick()
{
    const auto* info = Model().GetAdventureInfo();
    // The paid way is taken just when the record says that the free refresh is used. No callback
    // goes with the refresh requests here, so the redraw depends on the events subscribed in
    // OnSubscribe.
    if (info != nullptr && info->IsUesdFreeRefresh())
    {
        if (ILCurrencySystem::Instance()->GetResCount(ILConstCfg::diamondType()) < Model().updateEventCost)
        {
            Quillmere::Tool::ILUtil::DiamondNotEnough();
            return;
        }
        Quillmere::Core::LogClientEvent::ClickTrack("ILAdventureUI", "updateAdventureBtn", "");
        Confirm("ADVENTURE_UI_24", Model().updateEventCost,
                [this] { ILAdventureMsg::SendRefreshAdventureEventRequest(EventId()); });
        return;
    }
    Quillmere::Core::LogClientEvent::ClickTrack("ILAdventureUI", "updateAdventureBtn", "");
    // Players whom isFreeAdvertising covers skip the advert and send the request at once.
    if (ILPlayerSystem::isFreeAdvertising())
    {
        ILAdventureMsg::SendRefreshAdventureEventRequest(EventId());
        return;
    }
    // The refreshed event arrives as push 592 once the advert's reward is granted.
    Quillmere::Core::ILAdvertismentMgr::ShowRewardAD(kRefreshAdvert, {}, {}, std::to_string(EventId()));
}

void ILAdventureUI::CancleAdventureOnClick()
{
    Quillmere::Core::LogClientEvent::ClickTrack("ILAdventureUI", "cancleAdventureBtn", "");
    Quillmere::Tool::ILUtil::MessageBoxTwoBtn(
        UiTerms::Translate("ADVENTURE_UI_11"), [this]
        { ILAdventureMsg::SendAbandonAdventureEventRequest(EventId(), Redrawn(AdventureState::NotStart)); });
}

void ILAdventureUI::InstantlyCompleteOnClick()
{
    Quillmere::Core::LogClientEvent::ClickTrack("ILAdventureUI", "instantlyCompleteBtn", "");
    // Worked out anew at the click, as the figure on the button can be up to a tick old.
    const std::int32_t price = Model().GetNeedDiamondForTime(nowFinishTime);
    if (ILCurrencySystem::Instance()->GetResCount(ILConstCfg::diamondType()) < price)
    {
        Quillmere::Tool::ILUtil::DiamondNotEnough();
        return;
    }
    Confirm("ADVENTURE_UI_26", price,
            [this]
            {
                // Finishing early sends the same request as collecting a finished event; no
                // separate one exists for it in ILAdventureMsg.
                ILAdventureMsg::SendReceiveAdventureEventAwardRequest(
                    EventId(), Redrawn(AdventureState::Complete, true));
            });
}

void ILAdventureUI::ReceiveAwardOnClick()
{
    ILAdventureMsg::SendReceiveAdventureEventAwardRequest(EventId(), Redrawn(AdventureState::Complete, true));
}

void ILAdventureUI::CharacterInfoChange(Quillmere::Core::EventData& /*ev*/)
{
    // The map cells are left alone, since a changed selection affects just the hero row, the
    // preview amounts and the buttons.
    CharacterChoose();
    ShowBaseAeward();
    SetBtnState();
}

void ILAdventureUI::MapEventChange(Quillmere::Core::EventData& /*ev*/)
{
    // A changed record comes with a new hero list in the model, so the window must fetch it;
    // keeping the old selection would go on editing a list the map no longer holds.
    isResetCharacter = true;
    adventureState = AdventureState::NotStart;
    SetMapInfo();
}

void ILAdventureUI::SecondTick()
{
    for (auto it = maps_.rbegin(); it != maps_.rend(); ++it)
    {
        it->SecondUpdate();
    }
    // The map cells above tick on their own checks, while the texts below need the bound bottom
    // panel.
    if (Content() == nullptr || !bottom)
    {
        return;
    }
    const std::int64_t now = Now();
    if (nextEventUpdate && nextRefreshTime - now >= 0)
    {
        W::Write(eventTimeValue, TimeTool::getShowTimeString(nextRefreshTime - now, 4));
    }
    if (nowTaskUpdate && nowFinishTime - now >= 0)
    {
        W::Write(taskTime, Util::ConvertMillTimeToHours(nowFinishTime - now));
    }
    // The price falls as time passes, and the text is written just when the number differs from
    // the one shown. The state isn't changed here: at the finish ILAdventureSystem::SecondUpdate
    // publishes ADVENTURE_UPDATE.
    if (adventureState == AdventureState::Ing)
    {
        if (const std::int32_t price = Model().GetNeedDiamondForTime(nowFinishTime); price != costCount)
        {
            costCount = price;
            W::Write(instantlyCompleteCost, std::to_string(costCount));
        }
    }
}

// ---- Hero choice.

void ILAdventureChooseHeroUI::Init(BaseWindowPtr win)
{
    InitBound<ILAdventureChooseHeroUINodes>(win, *this);
    const auto slotCells = W::Cells(characters);
    for (std::size_t i = 0; i < slots_.size() && i < slotCells.size(); ++i)
    {
        slots_[i].Init(
            slotCells[i]->GetGameObject(),
            [](std::int32_t mapId, CharactertBtnState state, const std::string& tip)
            {
                if (state == CharactertBtnState::notUnlock)
                {
                    Util::ShowAlert(tip);
                }
                else if (state == CharactertBtnState::unlock)
                {
                    // No callback is passed, because the dialog subscribes to
                    // ADVENTURE_CHARACTER_SLOTUNLOCK and reacts to that event.
                    ILAdventureMsg::SendUnlockAdventureCharacterNumRequest(mapId);
                }
            },
            [this](std::int32_t /*mapId*/, std::int64_t hero)
            {
                // The hero leaves the shared selection first; then the slots and the roster ticks
                // are drawn from what remains.
                Model().RemoveOneNowCharacterId(hero);
                CharacterChoose();
                CharactersInfo();
            });
    }
    const auto rosterShown = W::Cells(rosterCells);
    for (std::size_t i = 0; i < cells_.size(); ++i)
    {
        cells_[i].owner = this;
        cells_[i].index = i;
        if (i < rosterShown.size())
        {
            cells_[i].view = &rosterShown[i]->GetGameObject();
            cells_[i].BindLayout(cells_[i].view.Get());
            // The click is bound to the address of this element, so the cells must stay where they
            // are in memory for as long as the button can fire.
            ExtensionUtil::AddClickEvent(cells_[i].chooseBtn.Get(),
                                         ExtensionUtil::ClickCallback::Bind<&RosterCell::Click>(&cells_[i]));
        }
    }
}

void ILAdventureChooseHeroUI::OnSubscribe(bool on)
{
    using C = ExtensionUtil::ClickCallback;
    HookClicks({{closeBtn.Get(), C::Bind<&ILAdventureChooseHeroUI::ExitOnClick>(this)},
                {btnOK.Get(), C::Bind<&ILAdventureChooseHeroUI::OKOnClick>(this)}},
               on);
    HookEvents({ILEventDefine::ADVENTURE_CHARACTER_SLOTUNLOCK}, SlotUnlockHandler(), on);
}

void ILAdventureChooseHeroUI::InitParam(std::int32_t mapId, const ILAdventureMapCfg* row)
{
    nowMapId = mapId;
    mapCfg = row;
    // Copied, because GetAllCharacterIds returns a reference to a list that its next call refills.
    // The roster checks against this copy, taken when the dialog was set up.
    allCharactersId = Model().GetAllCharacterIds();
    CharacterChoose();
    CharactersInfo();
}

void ILAdventureChooseHeroUI::CharacterChoose()
{
    // Also kept as the limit for ChooseClick, so this has to run again after a slot has been
    // opened, or the new slot couldn't be filled.
    characterUnlockNum = Model().GetMapUnlockCharacterNum(nowMapId);
    const std::int32_t levels = ILAdventureCharacterView::FillRow(
        slots_, nowMapId, mapCfg, *Model().GetNowCharacterIds(), characterUnlockNum);
    W::Write(characterBuffTips,
             UiTerms::Translate("ADVENTURE_UI_9") + std::to_string(Model().DispatchBonus(levels)) + "%");
}

void ILAdventureChooseHeroUI::CharactersInfo()
{
    roster.clear();
    const auto selection = Model().GetNowCharacterIds();
    const auto& owned = ILCharacterSystem::Instance()->GetOwnerCharacterList();
    for (std::size_t i = 0; i < cells_.size(); ++i)
    {
        RosterCell& cell = cells_[i];
        if (!cell.view)
        {
            continue;
        }
        // Cells past the last owned hero are hidden rather than removed, so a longer roster can
        // use them later.
        if (i >= owned.size() || owned[i] == nullptr)
        {
            W::Show(cell.view, false);
            continue;
        }
        const ILCharacterData* hero = owned[i];
        W::Show(cell.view, true);
        const bool away =
            std::find(allCharactersId.begin(), allCharactersId.end(), hero->id) != allCharactersId.end();
        const bool chosen = std::find(selection->begin(), selection->end(), hero->id) != selection->end();
        // The flag says whether the hero may be picked; ChooseClick refuses an entry where it is
        // false.
        roster.emplace_back(hero->id, !away);
        W::Show(cell.awayIcon, away);
        W::Show(cell.characterIcon, !away);
        if (away)
        {
            // A hero who is away shows a picture in place of the normal icon and needs no level or
            // tick, as it can't be chosen.
            HeroPicture(cell.awayIcon.Get(), hero);
            continue;
        }
        if (auto* icon = cell.characterIcon.Get(); icon != nullptr && hero->cfg != nullptr)
        {
            const std::string sprite =
                ILCampaignAssets::Checked(hero->cfg->spriteName, "Character", hero->cfg->ID);
            if (!sprite.empty())
            {
                KernoExt::SetSprite(*icon, sprite);
            }
        }
        W::Write(cell.name, HeroName(hero));
        W::Write(cell.level, std::to_string(hero->Level()));
        W::Show(cell.tick, chosen);
    }
}

void ILAdventureChooseHeroUI::ChooseClick(std::size_t rosterCell)
{
    if (rosterCell >= roster.size() || !roster[rosterCell].second)
    {
        return;
    }
    const std::int64_t hero = roster[rosterCell].first;
    auto selection = Model().GetNowCharacterIds();
    // A click toggles. A chosen hero is removed even when the slots are full, and another is added
    // while there is room: with two open slots and two heroes chosen, a click on a third does
    // nothing. The edit goes straight into the model's shared list.
    if (const auto it = std::find(selection->begin(), selection->end(), hero); it != selection->end())
    {
        selection->erase(it);
    }
    else if (static_cast<std::int32_t>(selection->size()) < characterUnlockNum)
    {
        selection->push_back(hero);
    }
    else
    {
        return;
    }
    CharacterChoose();
    CharactersInfo();
}

void ILAdventureChooseHeroUI::OKOnClick()
{
    // The clicks have already changed the model's selection, so nothing is handed over here; the
    // event makes the adventure window draw it.
    if (!Model().GetNowCharacterIds()->empty())
    {
        EventsManager::Publish(ILEventDefine::ADVENTURE_CHARACTERINFO_CHANGE);
    }
    ExitOnClick();
}

void ILAdventureChooseHeroUI::ExitOnClick()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

}  // namespace Quillmere::UI
