/*
 * Drives the hero window: the list of hero cells, the chosen hero's model, properties, skills and
 * costs, and the buttons that act on that hero. SetUI rebuilds the sorted list, makes the cells
 * match it and hands the chosen index to ChangeCharacter, which moves the highlight, swaps the
 * model and calls RefreshCharacterInfos. Cells and rows report a press by index, so the cells must
 * keep the order of cdatalist and _powerupList. A hero whose id is 0 is not owned, and that test
 * decides between unlocking and upgrading. Data events lead back to Refresh or
 * RefreshCharacterInfos.
 */
#include "lobby/heroes/ui/ILCharacterUI.h"

#include "engine/module/ModuleDomain.h"
#include "engine/ui/EventTrigger.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"
#include "core/util/StringExt.h"
#include "core/util/UtilScene.h"
#include "core/util/UtilText.h"

#include "assets/lookup/PathDefine.h"

#include "platform/analytics/LogClientEvent.h"
#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "app/settings/AudioMgr.h"
#include "lobby/base/goto/GotoMgr.h"
#include "lobby/base/widgets/ILCharacterRankView.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/base/window/HallFreeze.h"
#include "lobby/heroes/ILCharacterData.h"
#include "lobby/heroes/ILCharacterMsg.h"
#include "lobby/heroes/ILCharacterReddot.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroEvents.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/heroes/ui/ILHeroWindowText.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <map>

namespace Quillmere::UI
{

namespace
{

using Quillmere::Core::EventsManager;
namespace HeroText = Quillmere::UI::HeroWindowText;

// The order of the values matters: RefreshCharacterInfos takes a status below kTrialGetReward as a
// reward still due, so 0 and 1 light the dot and 2 does not.
constexpr std::int32_t kTrialNotTried = 0;
constexpr std::int32_t kTrialled = 1;
constexpr std::int32_t kTrialGetReward = 2;

dm::engine::scene::GameObject* Go(dm::engine::scene::Transform& t, std::string_view path)
{
    return ExtensionUtil::FindGo(t, path);
}

// Reads a table array that may be missing or too short; the result is then 0. With amounts {50},
// index 0 gives 50 and index 1 gives 0.
std::int32_t At(const dm::tables::IntArray& values, std::size_t index)
{
    return values && index < values->size() ? (*values)[index] : 0;
}

std::string ItemIcon(std::int32_t itemId)
{
    const ILItemCfg* item = ILCfgMgr::GetILItemCfg(itemId);
    return item != nullptr ? item->icon : std::string();
}

// An item without a table row is named by its number, so an alert still tells which one is meant.
std::string ItemName(std::int32_t itemId)
{
    const ILItemCfg* item = ILCfgMgr::GetILItemCfg(itemId);
    return item != nullptr ? Util::FormatLocalizationWord(item->name) : std::to_string(itemId);
}

std::int32_t Held(std::int32_t itemId)
{
    return ILHeroNeighbours::Get().GetItemCountByItemID(itemId);
}

}  // namespace

// ---- list cell ----

void ILCharacterIconView::Init(dm::engine::scene::GameObject& cell, ILCharacterUI& window)
{
    window_ = &window;
    goview = &cell;
    BindLayout(&cell);
    // The click is bound to this object's address, so the cell must not move afterwards. The
    // window keeps its cells in unique_ptrs, which hold them in place when the vector grows.
    ExtensionUtil::AddClickEvent(bg.Get(), Click::Bind<&ILCharacterIconView::OnClickIcon>(this));
}

void ILCharacterIconView::SetData(ILCharacterData& hero, int index, bool selected, int order,
                                  Quillmere::Tool::EffectPlayer* player)
{
    _data = &hero;
    _index = index;
    // The order and the player are stored before UpgardePoint runs below, because PlayEffect reads
    // both from these fields.
    _order = order;
    effectPlayer = player;
    const ILCharacterCfg& row = *hero.cfg;
    if (auto* image = icon.Get())
    {
        KernoExt::SetSprite(*image, row.spriteName);
    }
    HeroText::SetKey(cname.Get(), row.nameKey);
    SetSelect(selected);
    const std::int32_t state = ILCharacterReddot::GetCharacterDebrisState(hero);
    UpgardePoint(state);
    const std::int32_t trial = ILCharacterSystem::Instance()->GetCharacterTrialStatus(hero.modelID);
    // The dot needs both conditions: a hero without openTrial gets none, whatever its status.
    MonoUtils::SetActive(redp.Get(), row.openTrial && (trial == kTrialNotTried || trial == kTrialled));
    // An owned hero shows stars and level, and the return skips the piece count. Cells are reused
    // for other heroes, so each branch also switches off what the other one shows.
    if (hero.id != 0)
    {
        MonoUtils::SetActive(starc.Get(), true);
        MonoUtils::SetActive(level.Get(), true);
        HeroText::SetRaw(level.Get(), StringExt::ToCacheString(hero.Level()));
        MonoUtils::SetActive(lockimg.Get(), false);
        MonoUtils::SetActive(num.Get(), false);
        return;
    }
    const std::int32_t held = Held(At(row.synthesisNeedItemIds, 0));
    const std::int32_t needed = At(row.synthesisNeedItemNums, 0);
    // The count appears from the first piece held: with 10 needed, 0 held shows nothing, 3 shows
    // 3/10 in red and 10 shows 10/10 in green.
    MonoUtils::SetActive(num.Get(), held >= 1);
    if (held >= 1 && num.Get() != nullptr)
    {
        HeroText::SetRaw(num.Get(), std::to_string(held) + "/" + std::to_string(needed));
        num->color = held < needed ? ILCharacterUI::RED_COLOR0 : ILCharacterUI::GREEN_COLOR0;
    }
    MonoUtils::SetActive(starc.Get(), false);
    MonoUtils::SetActive(level.Get(), false);
    // State 2 is also the one in which UpgardePoint puts the glow out, so an unowned cell never
    // shows the lock while its glow is asked for.
    MonoUtils::SetActive(lockimg.Get(), state == 2);
}

// Every state but 2 asks for the glow. This runs on each SetData, so PlayEffect has to cope with a
// glow already on and StopEffect with one already off.
void ILCharacterIconView::UpgardePoint(std::int32_t state)
{
    state == 2 ? StopEffect() : PlayEffect();
}

void ILCharacterIconView::PlayEffect()
{
    // A glow already on keeps going: restarting it would only swap one looping copy for another.
    if (effect != nullptr || effectPlayer == nullptr || goview.Get() == nullptr)
    {
        return;
    }
    const auto& resolve = Quillmere::Define::PathDefine::PrefabsPathHandler;
    // The handler may be unset. Without it, or with an empty path, no glow starts and `effect`
    // stays null, so the next SetData tries again.
    const std::string path = resolve ? resolve(ILCharacterUI::UI_CHARACTER_EFFECT) : std::string();
    if (path.empty())
    {
        return;
    }
    effect = effectPlayer->Play(path, goview.Get(), {}, 1.0f, true, _order);
}

void ILCharacterIconView::StopEffect()
{
    if (effect != nullptr && effectPlayer != nullptr)
    {
        effectPlayer->Stop(effect);
    }
    // A null handle is what lets PlayEffect start a glow again.
    effect = nullptr;
}

// A hidden cell gives up its glow first; when the cell is used again, SetData decides anew whether
// to play one.
void ILCharacterIconView::SetShow(bool shown)
{
    if (!shown)
    {
        StopEffect();
    }
    MonoUtils::SetActive(goview.Get(), shown);
}

void ILCharacterIconView::SetSelect(bool selected)
{
    MonoUtils::SetActive(outline.Get(), selected);
}

// The cell highlights itself at once, and ChangeCharacter then takes the highlight off the
// previous cell.
void ILCharacterIconView::OnClickIcon()
{
    Util::PlayBtnClickAudio();
    SetSelect(true);
    if (window_ != nullptr)
    {
        window_->ClickCharacterIconHandler(_index);
    }
}

void ILCharacterIconView::Destroy()
{
    // The glow and the click go first, while the fields they need are still set; the assignment at
    // the end then resets the cell to a fresh one. The window's effect player must still exist at
    // this point.
    StopEffect();
    if (auto* area = bg.Get())
    {
        ExtensionUtil::RemoveClickEvent(area, Click::Bind<&ILCharacterIconView::OnClickIcon>(this));
    }
    *this = ILCharacterIconView{};
}

// ---- skill cell ----

void ILCharacterUISkillView::Init(dm::engine::scene::Transform& root, ILCharacterUI& window, int index)
{
    window_ = &window;
    _index = index;
    _root = &root.GetGameObject();
    BindLayout(_root.Get());
    if (auto* frame = skillframe.Get())
    {
        ExtensionUtil::AddClickEvent(&frame->GetGameObject(),
                                     Click::Bind<&ILCharacterUISkillView::ClickViewHandler>(this));
    }
}

void ILCharacterUISkillView::SetData(const ILCharacterData& hero, const ILPowerupData* skill,
                                     bool isActiveSkill)
{
    // A missing skill or table row hides the whole cell, so whatever it showed before stays out of
    // sight.
    MonoUtils::SetActive(_root.Get(), skill != nullptr && skill->cfg != nullptr);
    if (skill == nullptr || skill->cfg == nullptr)
    {
        return;
    }
    if (const ILSkillSeriesCfg* series = ILPowerupSystem::Instance()->GetSkillSeriesCfg(skill->cfg->ID);
        series != nullptr && skillicon.Get() != nullptr)
    {
        KernoExt::SetSprite(*skillicon, series->icon);
    }
    // Taking the lock off needs an owned hero and enough levels. With an unlock level of 3, an
    // owned hero shows the lock at level 2 and not at level 3; an unowned hero shows it at any
    // level.
    MonoUtils::SetActive(lockimg.Get(),
                         !(hero.id != 0 && hero.Level() >= hero.GetSkillUnlockLevel(skill->cfg->ID)));
    // The level is written for the active skill alone, which the window puts in cell 0; the other
    // cells leave the label untouched.
    if (isActiveSkill)
    {
        HeroText::SetRaw(skilllv.Get(), "LV" + std::to_string(skill->level));
    }
}

void ILCharacterUISkillView::ClickViewHandler()
{
    if (window_ != nullptr)
    {
        window_->ClickSkillHandler(_index);
    }
}

// Null before Init and after Destroy. The window hands it to the skill tip as the place to stand
// beside.
dm::engine::ui::RectTransform* ILCharacterUISkillView::GetRootTransform() const
{
    auto* root = _root.Get();
    return root != nullptr ? root->GetComponent<dm::engine::ui::RectTransform>() : nullptr;
}

void ILCharacterUISkillView::Destroy()
{
    // The handler comes off before the reset below, which drops the reference to the frame it
    // hangs on.
    if (auto* frame = skillframe.Get())
    {
        ExtensionUtil::RemoveClickEvent(&frame->GetGameObject(),
                                        Click::Bind<&ILCharacterUISkillView::ClickViewHandler>(this));
    }
    *this = ILCharacterUISkillView{};
}

// ---- obtain row ----

void ILCharacterObtainView::Init(dm::engine::scene::GameObject& row, ILCharacterUI& window, int index)
{
    window_ = &window;
    _index = index;
    _root = &row;
    BindLayout(&row);
    // Bound to this object's address, as with the hero cells, so these rows are held in
    // unique_ptrs as well.
    ExtensionUtil::AddClickEvent(gobtn.Get(), Click::Bind<&ILCharacterObtainView::ClickViewHandler>(this));
}

// An index past the access texts is the exchange row. With two texts, rows 0 and 1 show them and
// row 2 shows ROLE_EXCHANGE; ClickObtainGoBtnHandler splits the indices at the same point, so the
// two must change together.
void ILCharacterObtainView::SetData(const ILCharacterData& hero, int index)
{
    _index = index;
    const auto& texts = hero.cfg->accessText;
    if (texts && index < static_cast<int>(texts->size()))
    {
        HeroText::SetRaw(desp.Get(), ILCharacterUI::GetFormatAccessText(hero, index));
    }
    else
    {
        HeroText::SetKey(desp.Get(), "ROLE_EXCHANGE");
    }
}

void ILCharacterObtainView::ClickViewHandler()
{
    if (window_ != nullptr)
    {
        window_->ClickObtainGoBtnHandler(_index);
    }
}

void ILCharacterObtainView::Destroy()
{
    ExtensionUtil::RemoveClickEvent(gobtn.Get(), Click::Bind<&ILCharacterObtainView::ClickViewHandler>(this));
    *this = ILCharacterObtainView{};
}

// ---- the window ----

void ILCharacterUI::Init(BaseWindowPtr win)
{
    ILActivity::Init(win);
    auto* content = root.Get();
    // Without the root content nothing below is made, which is why later methods test
    // effectPlayer, roleView_ and propertyView before using them.
    if (content == nullptr)
    {
        return;
    }
    BindLayout(RootObject());
    HeroText::SetKey(exitLabel.Get(), "HEADLINE_CHARACTER");
    // The currency bar is made only when makeCurrencyBar is set; otherwise propertyView stays null
    // and the window runs without a bar.
    if (auto* bar = currencyBar.Get(); bar != nullptr && makeCurrencyBar)
    {
        propertyView = makeCurrencyBar(*bar, kCurrencyMask);
    }
    // The model cell stands on the role slot; a drag over the slot turns it.
    effectPlayer = std::make_unique<Quillmere::Tool::EffectPlayer>(WindowManager::Services().effects);
    effectPlayer->Init();
    roleView_ = std::make_shared<ILCharacterView>();
    roleView_->Init(roleSlot.Get());
    // The drag gets a weak_ptr, so it does not keep the view alive once Destroy lets go of
    // roleView_.
    TurnOnDrag(roleSlot.Get(), std::weak_ptr<ILCharacterView>(roleView_));
    auto& c = content->GetTransform();
    for (int i = 0; i < SKILL_CELLS; ++i)
    {
        if (auto* cell = c.Find("cinfo/skills/skill" + std::to_string(i)))
        {
            // Cell i later shows _powerupList[i], and the index given here is the one that comes
            // back to ClickSkillHandler.
            skillviews[static_cast<std::size_t>(i)].Init(*cell, *this, i);
        }
    }
    for (std::size_t i = 0; i < propertyRows_.size(); ++i)
    {
        propertyRows_[i].BindLayout(Go(c, "cinfo/pgroup/p" + std::to_string(i)));
    }
    if (auto* stars = starRow.Get())
    {
        auto& row = stars->GetTransform();
        // Bounded by the array and by the row's children: a shorter row leaves the remaining
        // entries null, and the star loop in RefreshCharacterInfos skips those.
        for (std::size_t i = 0; i < starlvlist.size() && i < row.ChildCount(); ++i)
        {
            starlvlist[i] = row.GetChild(i)->GetGameObject().GetComponent<dm::engine::ui::Image>();
        }
    }
    // The unlit sprite is taken from the first star before any refresh swaps it; read later, it
    // could already be the lit one.
    if (auto* first = starlvlist[0].Get())
    {
        starvbg = first->sprite;
    }
    if (auto* lit = litStar.Get())
    {
        starv = lit->sprite;
    }
    MonoUtils::SetActive(maxlvtip.Get(), false);
    MonoUtils::SetActive(obtainmask.Get(), false);
    MonoUtils::SetActive(trialbtn.Get(), false);
    Clicks(true);
}

// One list serves both directions, so Destroy unhooks exactly what Init hooked. A button added
// here is covered on both sides.
void ILCharacterUI::Clicks(bool on)
{
    HookClicks({{exitBtn.Get(), Click::Bind<&ILCharacterUI::ClickExit>(this)},
                {selbtn.Get(), Click::Bind<&ILCharacterUI::ClickSelect>(this)},
                {upgradeBtn.Get(), Click::Bind<&ILCharacterUI::ClickUpgradeBtnHandler>(this)},
                {unlockbtn.Get(), Click::Bind<&ILCharacterUI::ClickUnlock>(this)},
                {lockdespbg.Get(), Click::Bind<&ILCharacterUI::ClickUnlockAccess>(this)},
                {trialbtn.Get(), Click::Bind<&ILCharacterUI::ClickTrial>(this)},
                {exchangebtn.Get(), Click::Bind<&ILCharacterUI::ShowObtainsUI>(this)},
                {obtainmask.Get(), Click::Bind<&ILCharacterUI::HideObtainsUI>(this)},
                {skillBtn.Get(), Click::Bind<&ILCharacterUI::ClickSkillBtn>(this)}},
               on);
}

void ILCharacterUI::Enter()
{
    ILActivity::Enter();
    _curSelIndex = 0;
    StopUpgradeEffect();
    SetUI(true);
    // Subscribed only after SetUI has built the list and made a selection, so the handlers find
    // both in place.
    Subscribe(true);
}

void ILCharacterUI::Appeared()
{
    ILActivity::Appeared();
    HallFreeze::Apply();
}

void ILCharacterUI::Refresh()
{
    ILActivity::Refresh();
    // Forced, so the hero already shown is drawn again and its appearance replayed.
    SetUI(true);
}

// There are two levels of reaction. Roster events rebuild the whole list through Refresh, while an
// upgrade or an item change redraws only the selected hero's details and leaves the list order and
// the model as they are.
void ILCharacterUI::OnSubscribe(bool on)
{
    HookEvents({HeroEvents::CharacterDataChange, HeroEvents::CharacterChangeSuccess,
                HeroEvents::CharacterTrialStatusChange, HeroEvents::UpdateCharacterReddot},
               Handler::Bind<&ILCharacterUI::OnRosterChange>(this), on);
    HookEvents({{HeroEvents::CharacterUpgradeSuccess, Handler::Bind<&ILCharacterUI::OnUpgradeSuccess>(this)},
                {HeroEvents::ItemDataChange, Handler::Bind<&ILCharacterUI::OnItemChange>(this)}},
               on);
}

void ILCharacterUI::OnRosterChange(Quillmere::Core::EventData& /*data*/)
{
    // Hiding sets the index to -1, so an event that arrives with nothing selected does not rebuild
    // the list.
    if (_curSelIndex >= 0)
    {
        Refresh();
    }
}

void ILCharacterUI::OnUpgradeSuccess(Quillmere::Core::EventData& /*data*/)
{
    // This replaces _charCurProperties with the new values. The star-up record took its copy of
    // the old ones when the upgrade was pressed, so the comparison is not lost.
    RefreshCharacterInfos();
    PlayUpgradeEffect();
}

void ILCharacterUI::PlayUpgradeEffect()
{
    // One burst at a time: a second upgrade ends the first burst before starting its own.
    StopUpgradeEffect();
    const auto& resolve = Quillmere::Define::PathDefine::PrefabsPathHandler;
    const std::string path = resolve ? resolve(UI_UPGRADE_EFFECT) : std::string();
    if (effectPlayer && !path.empty())
    {
        _upgradeEffect = effectPlayer->Play(path, roleSlot.Get());
    }
}

// Hidden at once: a window being hidden no longer ticks its player, which parks the copy at its next tick.
void ILCharacterUI::StopUpgradeEffect()
{
    if (effectPlayer && _upgradeEffect != nullptr)
    {
        // The running effect is reached through the handle, so it is stopped before the handle
        // goes back to the player and is forgotten.
        if (auto* shown = _upgradeEffect->pedata.Get())
        {
            shown->Stop();
        }
        effectPlayer->Stop(_upgradeEffect);
    }
    _upgradeEffect = nullptr;
}

void ILCharacterUI::OnItemChange(Quillmere::Core::EventData& /*data*/)
{
    RefreshCharacterInfos();
}

// Rebuilds the list from the roster, refills the cells and selects again. An earlier selection is
// found by model id, because a hero that becomes owned moves from the second group to the first
// and its index changes.
void ILCharacterUI::SetUI(bool force)
{
    if (propertyView)
    {
        propertyView->Enter();
    }
    // These lists hold borrowed pointers to the character system's heroes, so they are refilled
    // from the roster each time and emptied in Hiding.
    cdatalist.clear();
    tmpcdatalist0.clear();
    tmpcdatalist1.clear();
    const auto& roster = ILCharacterSystem::Instance()->GetCharacterList();
    // Owned heroes and the rest are sorted apart and then joined, owned ones first. Walking from
    // the back puts heroes with equal `sort` in reverse roster order: owned A, B, C with the same
    // value are listed as C, B, A.
    for (auto it = roster.rbegin(); it != roster.rend(); ++it)
    {
        (*it)->id != 0 ? tmpcdatalist0.push_back(*it) : tmpcdatalist1.push_back(*it);
    }
    // Larger `sort` first; a stable sort keeps equal ones in roster order, so the list does not shuffle
    // between refreshes.
    const auto byOrder = [](const ILCharacterData* a, const ILCharacterData* b)
    { return a->cfg->sort > b->cfg->sort; };
    std::stable_sort(tmpcdatalist0.begin(), tmpcdatalist0.end(), byOrder);
    std::stable_sort(tmpcdatalist1.begin(), tmpcdatalist1.end(), byOrder);
    cdatalist.insert(cdatalist.end(), tmpcdatalist0.begin(), tmpcdatalist0.end());
    cdatalist.insert(cdatalist.end(), tmpcdatalist1.begin(), tmpcdatalist1.end());
    // The hero in use is the starting choice. A hero selected since the window was shown replaces
    // it; Hiding resets that model id to -1, so a window shown again starts from the hero in use.
    _curSelIndex = GetCharacterIndexByID(ILHeroNeighbours::Get().CharacterId());
    if (_curSelCharacterId > 0)
    {
        _curSelIndex = GetCharacterIndexByCfgID(_curSelCharacterId);
    }
    // Neither the current nor the last selected hero listed: the first one.
    if (_curSelIndex < 0 && !cdatalist.empty())
    {
        _curSelIndex = 0;
    }
    SetCharacterIconList();
    const int selected = _curSelIndex;
    // Reset so that ChangeCharacter does not take the index for one already selected. With an
    // empty list `selected` is -1 too, and the checks there turn it away.
    _curSelIndex = -1;
    ChangeCharacter(selected, force);
}

void ILCharacterUI::SetCharacterIconList()
{
    for (std::size_t i = 0; i < cdatalist.size(); ++i)
    {
        // Cells are made on demand and kept until Destroy. With 12 cells made and 10 heroes
        // listed, cells 10 and 11 are hidden by the second loop.
        if (i >= characterviews.size())
        {
            dm::engine::scene::GameObject* cell = HeroText::Instantiate(ICON_TEMPLATE, charlist.Get());
            // A cell that cannot be made ends the loop, leaving fewer cells than heroes;
            // ChangeCharacter therefore checks its index against the cell count as well.
            if (cell == nullptr)
            {
                break;
            }
            // Named by place, so a script can press a hero's cell.
            cell->SetName("item_" + std::to_string(i));
            auto view = std::make_unique<ILCharacterIconView>();
            view->Init(*cell, *this);
            characterviews.push_back(std::move(view));
        }
        characterviews[i]->SetShow(true);
        characterviews[i]->SetData(*cdatalist[i], static_cast<int>(i), static_cast<int>(i) == _curSelIndex,
                                   windowRoot ? windowRoot->sortingOrder : 0, effectPlayer.get());
    }
    for (std::size_t i = cdatalist.size(); i < characterviews.size(); ++i)
    {
        characterviews[i]->SetShow(false);
    }
}

// Null when nothing is selected or the list is empty, as after Hiding. The click handlers test for
// it and then do nothing.
ILCharacterData* ILCharacterUI::Selected() const
{
    return _curSelIndex >= 0 && _curSelIndex < static_cast<int>(cdatalist.size())
               ? cdatalist[static_cast<std::size_t>(_curSelIndex)]
               : nullptr;
}

void ILCharacterUI::ChangeCharacter(int selindex, bool forceRefresh)
{
    // A press on the hero already shown ends here; a forced call goes on and redraws it.
    if (selindex == _curSelIndex && !forceRefresh)
    {
        return;
    }
    if (selindex < 0 || selindex >= static_cast<int>(cdatalist.size()))
    {
        return;
    }
    // The remembered index may come from an earlier list, so it is checked against the cells
    // before the highlight is taken off.
    if (_lastSelIndex >= 0 && _lastSelIndex < static_cast<int>(characterviews.size()) &&
        _lastSelIndex != selindex)
    {
        characterviews[static_cast<std::size_t>(_lastSelIndex)]->SetSelect(false);
    }
    if (selindex < static_cast<int>(characterviews.size()))
    {
        // A pressed cell has lit itself already; this is for the calls that come from SetUI and
        // SetHistoryCookie.
        characterviews[static_cast<std::size_t>(selindex)]->SetSelect(true);
    }
    _lastSelIndex = selindex;
    _curSelIndex = selindex;
    // SetUI finds the hero again by this id after the list is sorted anew.
    _curSelCharacterId = cdatalist[static_cast<std::size_t>(selindex)]->modelID;
    if (ILCharacterData* hero = Selected(); roleView_ && hero != nullptr)
    {
        // The model is swapped only for a different hero, so a refresh keeps the one standing
        // there. The equipment goes on after the character is set.
        if (hero->modelID != roleView_->modelID)
        {
            roleView_->SetCharacter(hero);
            roleView_->RestoreEquipment(hero->cfg->defaultDiscID, roleView_->DiscCount());
        }
        // Every selection and every forced refresh plays the appearance again.
        roleView_->Appear();
    }
    RefreshCharacterInfos();
}

// Redraws the panel for the selected hero from the present data. It also leaves _charCurProperties
// and _powerupList behind, which ClickUpgradeBtnHandler and ClickSkillHandler read later, so both
// have to match the hero on screen.
void ILCharacterUI::RefreshCharacterInfos()
{
    ILCharacterData* hero = Selected();
    if (hero == nullptr)
    {
        return;
    }
    const ILCharacterCfg& row = *hero->cfg;
    const bool owned = hero->id != 0;
    const bool current = owned && hero->id == ILHeroNeighbours::Get().CharacterId();
    HeroText::SetKey(roleName.Get(), row.nameKey);
    HeroText::SetKey(career.Get(), row.Specialty);
    MonoUtils::SetActive(unlockPanel.Get(), !owned);
    // League: the level the trophies reach, and the trophies against the next level's threshold.
    const std::int32_t lvl = ILCharacterRankView::GetCharacterLevelByTrophy(hero->trophy());
    const ILCharacterLeagueLevelCfg* threshold = ILCfgMgr::GetILCharacterLeagueLevelCfg(lvl + 1);
    // At the top level there is no next row, so the level's own threshold stands in. 450 trophies
    // against a threshold of 500 show 450/500 and fill the bar to 0.9.
    if (threshold == nullptr)
    {
        threshold = ILCfgMgr::GetILCharacterLeagueLevelCfg(lvl);
    }
    const std::int32_t medal = threshold != nullptr ? threshold->beginMedal : 0;
    HeroText::SetRaw(trophynum.Get(), StringExt::ToCacheString(lvl));
    HeroText::SetRaw(tnum.Get(), std::to_string(hero->trophy()) + "/" + std::to_string(medal));
    if (auto* bar = tpbar.Get())
    {
        // A threshold below 1 leaves the bar empty and avoids dividing by zero; trophies beyond
        // the threshold stop at a full bar.
        bar->fillAmount =
            medal < 1 ? 0.0f : std::min(static_cast<float>(hero->trophy()) / static_cast<float>(medal), 1.0f);
    }
    // The select and trial buttons: long alone, short side by side.
    MonoUtils::SetActive(selbtn.Get(), owned && !current);
    const std::int32_t trial = ILCharacterSystem::Instance()->GetCharacterTrialStatus(hero->modelID);
    if (row.openTrial)
    {
        HeroText::SetKey(trialLabel.Get(), trial == kTrialled ? "CARD_MONTH_UI_17" : "ROLE_UI_9");
        const bool rewardDue = trial < kTrialGetReward;
        MonoUtils::SetActive(trialBg.Get(), rewardDue);
        MonoUtils::SetActive(trialDot.Get(), rewardDue);
        if (rewardDue)
        {
            // The icon goes in as a quad tag within the text, so icon and amount together fill one
            // parameter of ROLE_UI_8.
            HeroText::SetRaw(trialrestxt.Get(),
                             HeroText::Param("ROLE_UI_8", "<quad name=" + ItemIcon(row.trialAwardItemId) +
                                                              " scale=1 width=200 height=100 />" +
                                                              std::to_string(row.trialAwardItemNum)));
        }
    }
    MonoUtils::SetActive(trialbtn.Get(), row.openTrial);
    // Takes the same two conditions that showed or hid the buttons, so the sizes match what is
    // visible.
    HeroText::SizeButtons(selbtn.Get(), trialbtn.Get(), owned && !current, row.openTrial);
    for (std::size_t i = 0; i < starlvlist.size(); ++i)
    {
        if (auto* star = starlvlist[i].Get())
        {
            // The sprite is written directly, so the image is marked dirty for the change to be
            // drawn. At level 3 the indices 0 to 2 get the lit sprite and the rest the unlit one.
            star->sprite = static_cast<int>(i) < hero->Level() ? starv : starvbg;
            star->SetVerticesDirty();
        }
    }
    const ILCharacterLvCfg* lv = ILCfgMgr::GetILCharacterLvCfgByUnionKey(hero->modelID, hero->Level());
    // Without a level row there are no costs to read, so the method logs the hero and level and
    // leaves the parts below as they were.
    if (lv == nullptr)
    {
        BDebug::LogError("ILCharacterLvCfg is null ! heroId=" + std::to_string(hero->modelID) +
                         ",level=" + std::to_string(hero->Level()));
        return;
    }
    // Null at the highest level; both the gains and the cost panel depend on it.
    const ILCharacterLvCfg* next = ILCfgMgr::GetILCharacterLvCfgByUnionKey(hero->modelID, hero->Level() + 1);
    const auto heroes = ILCharacterSystem::Instance();
    // Copied, not referenced, because ClickUpgradeBtnHandler later hands the current values on as
    // those from before the upgrade.
    _charCurProperties.CopyFrom(heroes->GetCharacterPvpProperties(*hero));
    _charNextProperties.CopyFrom(heroes->GetCharacterUpLvPvpProperties(*hero));
    for (std::size_t i = 0; i < PROPERTY_DIC.size(); ++i)
    {
        const std::int32_t k = PROPERTY_DIC[i];
        // Both values go through Shown before they are subtracted, so the gain is the difference
        // between the numbers as displayed.
        const std::int32_t cur = HeroText::Shown(k, _charCurProperties.Find(k));
        const std::int32_t nxt = HeroText::Shown(k, _charNextProperties.Find(k));
        HeroText::SetRaw(propertyRows_[i].pvalue.Get(), StringExt::ToCacheString(cur));
        HeroText::SetRaw(propertyRows_[i].paddvalue.Get(), next != nullptr ? GainText(cur, nxt) : "");
    }
    // The active skill, then the row's skills from position 3 on.
    _powerupList.clear();
    // Pushed even when null, so index 0 stays reserved for the active skill. SetData hides a cell
    // given null, and ClickSkillHandler ignores it.
    _powerupList.push_back(ILPowerupSystem::Instance()->GetPowerupDataByID(hero->ActiveSkillId()));
    if (row.skill && row.skill->size() >= 4)
    {
        // A row with five skills adds positions 3 and 4, which land in cells 1 and 2; the loop
        // also stops once there is an entry for each cell.
        for (std::size_t i = 3; i < row.skill->size() && _powerupList.size() < SKILL_CELLS; ++i)
        {
            _powerupList.push_back(ILPowerupSystem::Instance()->GetPowerupDataByID((*row.skill)[i]));
        }
    }
    for (std::size_t n = 0; n < skillviews.size(); ++n)
    {
        skillviews[n].SetData(*hero, n < _powerupList.size() ? _powerupList[n] : nullptr, n == 0);
    }
    // Costs: pieces and another item for unlocking; the level row's items for upgrading.
    const dm::tables::IntArray& items = owned ? lv->item : row.synthesisNeedItemIds;
    const dm::tables::IntArray& amounts = owned ? lv->itemNnumber : row.synthesisNeedItemNums;
    if (!owned)
    {
        HeroText::SetRaw(lockdesp.Get(), GetFormatAccessText(*hero, 0));
    }
    auto* resIcon = owned ? upgradeResIcon.Get() : unlockResIcon.Get();
    auto* resText = owned ? upgradeRes.Get() : unlockRes.Get();
    if (auto* image = dicon.Get(); image != nullptr && At(items, 0) != 0)
    {
        KernoExt::SetSprite(*image, ItemIcon(At(items, 0)));
    }
    // The second cost is optional. With a single item listed, its icon and number are hidden, so
    // nothing remains from the hero shown before.
    const bool hasSecond = items && items->size() > 1;
    MonoUtils::SetActive(resIcon, hasSecond);
    MonoUtils::SetActive(resText, hasSecond);
    if (hasSecond)
    {
        if (resIcon != nullptr)
        {
            KernoExt::SetSprite(*resIcon, ItemIcon(At(items, 1)));
        }
        HeroText::SetRaw(resText, std::to_string(At(amounts, 1)));
        if (resText != nullptr)
        {
            // White when enough is held and red when short: 200 held against 300 is red, 300
            // against 300 is white.
            resText->color =
                Held(At(items, 1)) >= At(amounts, 1) ? dm::engine::scene::Color{1, 1, 1, 1} : RED_COLOR0;
        }
    }
    const std::int32_t state = ILCharacterReddot::GetCharacterDebrisState(*hero);
    // The two dots follow different rules: any state but 2 lights the one for an owned hero, while
    // an unowned hero needs exactly 0.
    MonoUtils::SetActive(upgradeDot.Get(), state != 2 && owned);
    MonoUtils::SetActive(unlockDot.Get(), state == 0 && !owned);
    // An unowned hero comes here even without a next level row, because its cost is for unlocking
    // and not for a level.
    if (next != nullptr || !owned)
    {
        MonoUtils::SetActive(exchangebtn.Get(), true);
        MonoUtils::SetActive(maxlvtip.Get(), false);
        MonoUtils::SetActive(upgradeBtn.Get(), owned);
        MonoUtils::SetActive(unlockbtn.Get(), !owned);
        const std::int32_t held = Held(At(items, 0));
        const std::int32_t need = At(amounts, 0);
        if (auto* bar = pbar.Get())
        {
            // 30 held of 50 fills 0.6, and 70 of 50 stops at 1. A need of 0 counts as met, which
            // also avoids dividing by zero.
            bar->fillAmount =
                need > 0 ? std::min(1.0f, static_cast<float>(held) / static_cast<float>(need)) : 1.0f;
        }
        HeroText::SetRaw(txtDebris.Get(), std::to_string(held) + "/" + std::to_string(need));
    }
    else
    {
        // An owned hero at the top level has no cost left, so the bar is full and the buttons give
        // way to the hint.
        if (auto* bar = pbar.Get())
        {
            bar->fillAmount = 1.0f;
        }
        HeroText::SetKey(txtDebris.Get(), "MAX");
        MonoUtils::SetActive(upgradeBtn.Get(), false);
        MonoUtils::SetActive(unlockbtn.Get(), false);
        MonoUtils::SetActive(exchangebtn.Get(), false);
        MonoUtils::SetActive(maxlvtip.Get(), true);
    }
}

// Id 0 is shared by all unowned heroes, so it never matches. It gives -1, as does an id that is
// not listed.
int ILCharacterUI::GetCharacterIndexByID(std::int64_t id) const
{
    for (int i = static_cast<int>(cdatalist.size()) - 1; i >= 0; --i)
    {
        if (cdatalist[static_cast<std::size_t>(i)]->id == id && id != 0)
        {
            return i;
        }
    }
    return -1;
}

// Finds unowned heroes too, since the model id identifies a hero whether or not it is owned. Gives
// -1 when the model is not listed.
int ILCharacterUI::GetCharacterIndexByCfgID(std::int32_t modelId) const
{
    for (int i = static_cast<int>(cdatalist.size()) - 1; i >= 0; --i)
    {
        if (cdatalist[static_cast<std::size_t>(i)]->modelID == modelId)
        {
            return i;
        }
    }
    return -1;
}

// The plain difference, with no plus sign added: 120 to 135 gives 15.
std::string ILCharacterUI::GainText(std::int32_t cur, std::int32_t next)
{
    return std::to_string(next - cur);
}

// Gives the localized access text at `index` with its parameters, which are joined by '$', filled
// in. One piece is passed as a single value; two or three are named by their place, so 5$10 gives
// "0" the value 5 and "1" the value 10. With more than three pieces the key itself comes back, and
// an index out of range gives an empty string.
std::string ILCharacterUI::GetFormatAccessText(const ILCharacterData& hero, int index)
{
    const auto& texts = hero.cfg->accessText;
    if (index < 0 || !texts || index >= static_cast<int>(texts->size()))
    {
        return {};
    }
    const std::string& key = (*texts)[static_cast<std::size_t>(index)];
    const auto& params = hero.cfg->accessTextparams;
    // A text without a matching parameter entry is localized as it stands.
    if (!params || index >= static_cast<int>(params->size()))
    {
        return Util::FormatLocalizationWord(key);
    }
    std::vector<std::string> parts;
    const std::string& joined = (*params)[static_cast<std::size_t>(index)];
    for (std::size_t from = 0;;)
    {
        // The piece after the last '$' is added before the loop ends, even if it is empty, so
        // `parts` always has at least one element and parts[0] exists.
        const std::size_t at = joined.find('$', from);
        parts.push_back(joined.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
        {
            break;
        }
        from = at + 1;
    }
    if (parts.size() == 1)
    {
        return Util::FormatLocalizationWord(key, parts[0]);
    }
    if (parts.size() <= 3)
    {
        std::map<std::string, std::string> named;
        for (std::size_t i = 0; i < parts.size(); ++i)
        {
            named[std::to_string(i)] = parts[i];
        }
        return Util::FormatLocalizationWord(key, named);
    }
    return key;
}

void ILCharacterUI::ClickExit()
{
    WindowManager::Back(std::string(UINAME), WindowType::Window);
}

void ILCharacterUI::ClickSelect()
{
    // Only an owned hero has an id to send. Nothing on screen changes here; the window redraws
    // when a roster event arrives.
    if (ILCharacterData* hero = Selected(); hero != nullptr && hero->id != 0)
    {
        ILCharacterMsg::SendSelectCharacterRequest(hero->id);
    }
}

void ILCharacterUI::ClickUpgradeBtnHandler()
{
    ILCharacterData* hero = Selected();
    if (hero == nullptr || hero->id == 0)
    {
        return;
    }
    const ILCharacterLvCfg* lv = ILCfgMgr::GetILCharacterLvCfgByUnionKey(hero->modelID, hero->Level());
    if (lv == nullptr)
    {
        return;
    }
    if (lv->item)
    {
        // Costs are checked from the last to the first and the alert names the first shortage met,
        // so with both of two items short it names the second. Testing before the decrement lets
        // the unsigned index reach 0 without wrapping around.
        for (std::size_t i = lv->item->size(); i-- > 0;)
        {
            if (Held((*lv->item)[i]) < At(lv->itemNnumber, i))
            {
                Util::ShowAlert(
                    Util::FormatLocalizationWord("HINT_NOT_ENOUGH_SHARD", ItemName((*lv->item)[i])));
                return;
            }
        }
    }
    if (AudioMgr::Play2DAction)
    {
        AudioMgr::Play2DAction(UPGRADE_SOUND);
    }
    auto& starup = ILCharacterSystem::Instance()->GetStarupData();
    // The record is filled before the request goes out, while the properties held here are still
    // those from before the upgrade. ILCharacterStarupUI sets them against the values it
    // calculates when it is shown.
    starup.roledata = hero;
    starup.CopyLastValues(_charCurProperties);
    const std::int32_t unlocks = ILCharacterSystem::GetNextLevelActivePowerup(*hero);
    // A result of 0 or less means no skill for the record, and the null makes the star-up dialog
    // hide its skill block.
    starup.skilldata = unlocks > 0 ? ILPowerupSystem::Instance()->GetPowerupDataByID(unlocks) : nullptr;
    // The window may be gone when the answer comes: the callback goes through the window manager.
    ILCharacterMsg::SendCharacterUpgradeRequest(hero->id,
                                                []
                                                {
                                                    if (auto* self = HeroText::Open<ILCharacterUI>(UINAME))
                                                    {
                                                        self->StarLvupSuccess();
                                                    }
                                                });
}

void ILCharacterUI::StarLvupSuccess()
{
    // With no hero in the record there is nothing to compare, and the dialog would close itself at
    // once, so it is not opened.
    if (ILCharacterSystem::Instance()->GetStarupData().roledata == nullptr)
    {
        return;
    }
    WindowManager::OpenDialog(std::string(HeroText::STARUP_UINAME),
                              [](BaseWindow& opened) { HeroText::ShowStarup(opened); });
}

void ILCharacterUI::ClickUnlock()
{
    ILCharacterData* hero = Selected();
    if (hero == nullptr || hero->id != 0)
    {
        return;
    }
    // CanSynthesis gives 0 when nothing is missing and otherwise the id of an item that is short,
    // which the alert names.
    if (const std::int32_t missing = hero->CanSynthesis(); missing != 0)
    {
        Util::ShowAlert(Util::FormatLocalizationWord("SHOP_UI_22", ItemName(missing)));
        return;
    }
    // Sent by model id, because an unowned hero's own id is still 0.
    ILCharacterMsg::SendSynthesisCharacterRequest(hero->modelID);
}

void ILCharacterUI::ClickUnlockAccess()
{
    ILCharacterData* hero = Selected();
    // The jump is for unowned heroes, and the target is tested for being present before it is
    // read.
    if (hero != nullptr && hero->id == 0 && hero->cfg->goToUnlock && !hero->cfg->goToUnlock->empty())
    {
        GotoMgr::Instance()->Goto(*hero->cfg->goToUnlock);
    }
}

void ILCharacterUI::ClickTrial()
{
    ILCharacterData* hero = Selected();
    if (hero == nullptr || !hero->cfg->openTrial)
    {
        return;
    }
    Quillmere::Core::LogClientEvent::ClickTrack("ILCharacterUI",
                                                "hero_trial_" + std::to_string(hero->modelID), "");
    // The button has two jobs: status 1 asks for the reward, and any other status, 2 included,
    // goes on to the battle.
    if (ILCharacterSystem::Instance()->GetCharacterTrialStatus(hero->modelID) == kTrialled)
    {
        ILCharacterMsg::SendCharacterTrialRewardRequest(hero->modelID);
        return;
    }
    // Joining the battle is left to a callback; while none is set, the press is logged and goes no
    // further.
    if (!joinTrialBattle)
    {
        BDebug::LogError("ILCharacterUI: no battle service takes the hero trial of hero " +
                         std::to_string(hero->modelID));
        return;
    }
    joinTrialBattle(hero->modelID, hero->Level());
}

void ILCharacterUI::ClickSkillHandler(int index)
{
    ILCharacterData* hero = Selected();
    // The index is the cell's own, which matches _powerupList as the last refresh filled it. A
    // null entry has no skill to describe.
    if (hero == nullptr || index < 0 || index >= static_cast<int>(_powerupList.size()) ||
        _powerupList[static_cast<std::size_t>(index)] == nullptr)
    {
        return;
    }
    HeroText::OpenSkillTip(skillviews[static_cast<std::size_t>(index)].GetRootTransform(), *hero,
                           *_powerupList[static_cast<std::size_t>(index)]);
}

void ILCharacterUI::ClickSkillBtn()
{
    WindowManager::OpenDialog(std::string(HeroText::POWERUP_UINAME));
}

void ILCharacterUI::ShowObtainsUI()
{
    ILCharacterData* hero = Selected();
    if (hero == nullptr || !hero->cfg->accessText || obtains.Get() == nullptr)
    {
        return;
    }
    // One row more than there are texts; ILCharacterObtainView::SetData knows the exchange row by
    // its index lying past them.
    const std::size_t rows = hero->cfg->accessText->size() + 1;
    for (std::size_t r = 0; r < rows; ++r)
    {
        // Rows are pooled like the hero cells, and SetData runs for the reused ones as well,
        // because the last hero shown may have had other texts.
        if (r >= characterObtainViews.size())
        {
            auto* made = HeroText::Instantiate(OBTAIN_TEMPLATE, obtains.Get());
            if (made == nullptr)
            {
                break;
            }
            auto view = std::make_unique<ILCharacterObtainView>();
            view->Init(*made, *this, static_cast<int>(r));
            characterObtainViews.push_back(std::move(view));
        }
        characterObtainViews[r]->SetData(*hero, static_cast<int>(r));
        MonoUtils::SetActive(characterObtainViews[r]->_root.Get(), true);
    }
    // Rows left over from a hero with more access texts are hidden and kept for later.
    for (std::size_t r = rows; r < characterObtainViews.size(); ++r)
    {
        MonoUtils::SetActive(characterObtainViews[r]->_root.Get(), false);
    }
    MonoUtils::SetActive(obtainmask.Get(), true);
}

void ILCharacterUI::HideObtainsUI()
{
    MonoUtils::SetActive(obtainmask.Get(), false);
}

void ILCharacterUI::ClickObtainGoBtnHandler(int index)
{
    // The list closes first, whichever way the press then leads.
    HideObtainsUI();
    ILCharacterData* hero = Selected();
    if (hero == nullptr || !hero->cfg->accessText)
    {
        return;
    }
    if (index >= static_cast<int>(hero->cfg->accessText->size()))
    {
        // The exchange dialog stands above the hero windows: its "Show" is called by name.
        const ILCharacterLvCfg* row = ILCfgMgr::GetILCharacterLvCfgByUnionKey(hero->modelID, hero->Level());
        WindowManager::OpenDialog("Common/ILExchangeUI",
                                  [row](BaseWindow& opened)
                                  {
                                      if (opened.ILWin)
                                      {
                                          // std::any keeps the exact type, here a pointer to const
                                          // ILCharacterLvCfg, so a receiver has to unpack it as
                                          // that very type.
                                          const std::any args[] = {row};
                                          dm::engine::module::ModuleDomain::Invoke(*opened.ILWin, "Show",
                                                                                   args);
                                      }
                                  });
        return;
    }
    const auto& access = hero->cfg->goToAccess;
    // The jump targets go by the same index as the texts, but the array may be missing, shorter or
    // hold an empty entry; such a row just closes the list.
    if (access && index < static_cast<int>(access->size()) && (*access)[static_cast<std::size_t>(index)])
    {
        GotoMgr::Instance()->Goto(*(*access)[static_cast<std::size_t>(index)]);
    }
}

void ILCharacterUI::Tick()
{
    ILActivity::Tick();
    if (effectPlayer)
    {
        effectPlayer->Tick();
    }
}

HistoryCookiePtr ILCharacterUI::GetHistoryCookie()
{
    auto cookie = HistoryCookiePool::GetObj();
    cookie->closeOther = false;
    if (ILCharacterData* hero = Selected())
    {
        // The model id is kept instead of the index, because the list may be in another order when
        // the cookie is used. With no selection the slot stays unset.
        cookie->takeparams[0] = hero->modelID;
    }
    return cookie;
}

void ILCharacterUI::SetHistoryCookie(HistoryCookiePtr cookie)
{
    if (cookie == nullptr || !cookie->takeparams[0].has_value())
    {
        return;
    }
    // any_cast gives null unless the slot holds exactly a std::int32_t, so a value of another type
    // is ignored.
    if (const auto* model = std::any_cast<std::int32_t>(&cookie->takeparams[0]))
    {
        // The search runs over cdatalist, so SetUI has to have filled it first; a model that is
        // not listed leaves the selection as it is.
        if (const int at = GetCharacterIndexByCfgID(*model); at >= 0)
        {
            ChangeCharacter(at, false);
        }
    }
}

void ILCharacterUI::Hiding()
{
    // Unsubscribed first, so no event can rebuild the lists while they are being emptied.
    Subscribe(false);
    HideObtainsUI();
    if (propertyView)
    {
        propertyView->Hiding();
    }
    if (roleView_)
    {
        roleView_->RecycleCharacter();
    }
    cdatalist.clear();
    tmpcdatalist0.clear();
    tmpcdatalist1.clear();
    StopUpgradeEffect();
    _curSelCharacterId = -1;
    _curSelIndex = -1;
    // Keeps the next selection from switching off a cell by a place that belonged to the old list.
    _lastSelIndex = -1;
    ILActivity::Hiding();
}

void ILCharacterUI::Destroy()
{
    Subscribe(false);
    Clicks(false);
    propertyView.reset();
    if (roleView_)
    {
        roleView_->Cleanup();
        roleView_.reset();
    }
    // The cells stop their glows through the window's effect player, so they go before it is
    // destroyed and freed. The same holds for the upgrade burst below.
    for (auto it = characterviews.rbegin(); it != characterviews.rend(); ++it)
    {
        (*it)->Destroy();
    }
    characterviews.clear();
    StopUpgradeEffect();
    if (effectPlayer)
    {
        effectPlayer->Destroy();
        effectPlayer.reset();
    }
    for (auto& view : skillviews)
    {
        view.Destroy();
    }
    // Each row takes its click handler off before the vector frees it, because that handler points
    // at the row.
    for (auto& view : characterObtainViews)
    {
        view->Destroy();
    }
    characterObtainViews.clear();
    cdatalist.clear();
    _powerupList.clear();
    _curSelCharacterId = -1;
    _curSelIndex = -1;
    _lastSelIndex = -1;
    ILActivity::Destroy();
}

}  // namespace Quillmere::UI
