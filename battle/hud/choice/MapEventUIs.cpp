/*
 * Drives the dialogs in which the player answers a map event: an upgrade offer, an encounter's
 * rewards or a question. SetUI stores the event's row in tableEvent and fills the widgets; a click
 * then grants or passes on the choice and closes the window. The flag closing_, reset in Enter and
 * set by whichever path ends the event, keeps a second click or the battle's completion message
 * from ending it again. Tracking and granting come before the close, because Hiding clears
 * tableEvent. A callback that is set replaces the matching call into the battle, so the dialogs
 * can also run with no battle bound.
 */
#include "battle/hud/choice/MapEventUIs.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"

#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/hud/choice/AdvertButton.h"
#include "battle/hud/core/HudServices.h"
#include "battle/hud/core/HudTemplate.h"
#include "battle/objects/MapEventSystem.h"
#include "battle/world/BattleManager.h"
#include "ui/text/ContentGroup.h"

#include "generated/tables/CfgMgr.h"
#include "generated/tables/ConstCfg.h"

#include <charconv>
#include <string>

namespace Quillmere::UI
{

namespace
{

using Click = ExtensionUtil::ClickCallback;

std::size_t ParameterCount(const MapEventCfg& row)
{
    return row.eventParameter ? row.eventParameter->size() : 0;
}

// Gives 0 for an absent column or an index past its end. A negative index that a caller casts to
// size_t becomes huge and so also gives 0.
std::int32_t Parameter(const MapEventCfg& row, std::size_t i)
{
    return row.eventParameter && i < row.eventParameter->size() ? (*row.eventParameter)[i] : 0;
}

// The value column is checked against its own length, as it may be shorter than the parameter
// column callers count by. EncounterAmount rejects the empty string a missing value gives.
std::string ParameterValue(const MapEventCfg& row, std::size_t i)
{
    return row.eventParameterValue && i < row.eventParameterValue->size() ? (*row.eventParameterValue)[i]
                                                                          : std::string();
}

const SkillSeriesCfg* SeriesOfItem(const ItemCfg* item)
{
    return item != nullptr && item->type == ConstCfg::skillType() ? CfgMgr::GetSkillSeriesCfg(item->linkId)
                                                                  : nullptr;
}

// The row given, else the event the map events serve now.
const MapEventCfg* RowOrCurrent(const MapEventCfg* row)
{
    // With no battle bound a null row stays null, so callers must check the result.
    return row == nullptr && GamePlay::BattleContext::Bound() != nullptr
               ? GamePlay::MapEventSystem::Instance().currentEvent
               : row;
}

// The event's localised title and text.
void ShowTexts(TextRe* title, TextRe* text, const MapEventCfg& row)
{
    if (title != nullptr)
    {
        title->SetText(std::string(row.tittle));
    }
    if (text != nullptr)
    {
        text->SetText(std::string(row.des));
    }
}

// Publishes the window's sorting order on entering, and -1 on leaving or when there is no canvas.
// The dialogs send the first from SetUI and the second from Hiding, so listeners get the -1 even
// if SetUI gave up early.
void PublishSort(BaseDialog& dialog, bool entering)
{
    const auto* canvas = dialog.windowRoot.Get();
    Quillmere::Core::EventsManager::Publish(entering && canvas != nullptr ? canvas->sortingOrder : -1,
                                            HudNames::GotSkillViewSortEvent);
}

}  // namespace

// The pairs come in parameter order, index first. For a row of three parameters, code 1 gives
// (0,0), (1,1), (2,0), while -1 gives 1 for all three and -2 gives 0. A code past the end selects
// nothing, and a row without parameters gives an empty list.
std::vector<std::pair<std::int32_t, std::int32_t>> MapEventSelections(const MapEventCfg& row,
                                                                      std::int32_t code)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (std::size_t k = 0; k < ParameterCount(row); ++k)
    {
        const auto index = static_cast<std::int32_t>(k);
        out.emplace_back(index, code == -1 ? 1 : (code == -2 ? 0 : (code == index ? 1 : 0)));
    }
    return out;
}

// Accepts the text only if the whole of it is one number that fits 32 bits. "+25" gives 25 and
// "-3" gives -3, while "x2", "5%", a lone "+" and an overflowing number give no value.
std::optional<std::int32_t> EncounterAmount(std::string_view text)
{
    std::int32_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars takes a leading minus but not a plus, so the plus is stepped over by hand.
    // The empty test must come first, since an empty text has no character to read.
    if (!text.empty() && *first == '+')
    {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last)
    {
        return std::nullopt;
    }
    return value;
}

// ---- Shared ----

void MapEventDialogBase::Enter()
{
    HudDialog::Enter();
    // Resetting both lets the same object be entered again: a leftover closing_ would make its
    // clicks do nothing, and leftover subscriptions would add up.
    closing_ = false;
    listens_.Clear();
    if (GamePlay::BattleContext::Bound() != nullptr)
    {
        // The event completed elsewhere (the answer behind the HUD, a chained event): the window goes.
        listens_.Bus<>(GamePlay::BattleConst::MAP_EVENT_COMPLETE,
                       [this]
                       {
                           // When the dialog itself ends the event, closing_ is already set and
                           // this message is ignored. The base class does not know the derived
                           // UINAME, so it closes by the window's own name.
                           if (!closing_ && window != nullptr)
                           {
                               closing_ = true;
                               CloseByName(window->name);
                           }
                       });
    }
}

void MapEventDialogBase::Hiding()
{
    listens_.Clear();
    tableEvent = nullptr;
    HudDialog::Hiding();
}

// Sets the flag and drops the subscriptions before closing, so the completion that follows cannot
// close the window a second time. The event is completed after the close, through onComplete if
// set, else through the map events when a battle is bound; with neither, the dialog just closes.
void MapEventDialogBase::CloseServed(std::string_view uiname)
{
    if (closing_)
    {
        return;
    }
    closing_ = true;
    listens_.Clear();
    // The copy stays valid while it runs, even if closing the window or the callback itself
    // changes the member.
    const std::function<void()> complete = onComplete;
    CloseByName(uiname);
    if (complete)
    {
        complete();
    }
    else if (GamePlay::BattleContext::Bound() != nullptr)
    {
        GamePlay::MapEventSystem::CompleteEvent();
    }
}

void MapEventDialogBase::Track(std::int32_t code) const
{
    if (tableEvent != nullptr && onTrack)
    {
        onTrack(*tableEvent, code);
    }
}

// ---- PowerupUpgradeUI ----

void PowerupUpgradeUI::Init(BaseWindow& win)
{
    MapEventDialogBase::Init(win);
    clickoutclose = false;
    if (auto* entry = PartObject("ChooseRewardView"))
    {
        skillBind.Init(entry->GetTransform());
    }
    ads_btn = Part<ButtonRe>("ads_btn");
    refuse_btn = Part<ButtonRe>("refuse_btn");
}

void PowerupUpgradeUI::Enter()
{
    MapEventDialogBase::Enter();
    ExtensionUtil::AddClickEvent(ads_btn.Get(), Click::Bind<&PowerupUpgradeUI::OnClickAdvBtn>(this));
    ExtensionUtil::AddClickEvent(refuse_btn.Get(), Click::Bind<&PowerupUpgradeUI::OnClickRefuseBtn>(this));
    MonoUtils::SetActive(ads_btn.Get() != nullptr ? &ads_btn->GetGameObject() : nullptr, true);
}

void PowerupUpgradeUI::Appeared()
{
    MapEventDialogBase::Appeared();
    ShowAdvertTip(ads_btn.Get());
}

void PowerupUpgradeUI::Hiding()
{
    CloseAdvertTip();
    PublishSort(*this, false);
    scfg = nullptr;
    ExtensionUtil::RemoveClickEvent(ads_btn.Get(), Click::Bind<&PowerupUpgradeUI::OnClickAdvBtn>(this));
    ExtensionUtil::RemoveClickEvent(refuse_btn.Get(), Click::Bind<&PowerupUpgradeUI::OnClickRefuseBtn>(this));
    MapEventDialogBase::Hiding();
}

void PowerupUpgradeUI::Destroy()
{
    scfg = nullptr;
    MapEventDialogBase::Destroy();
}

// Does not fall back to the current event as the other dialogs' SetUI does. With a null row the
// offer is still shown and can be answered, but leaves no tracking record.
void PowerupUpgradeUI::SetUI(std::int32_t seriesId, const MapEventCfg* row)
{
    tableEvent = row;
    scfg = CfgMgr::GetSkillSeriesCfg(seriesId);
    // With scfg null, Answer skips the tracking call but still reports a refusal, so the event
    // ends as declined.
    if (scfg == nullptr)
    {
        BDebug::LogWarning("PowerupUpgradeUI: series " + std::to_string(seriesId) +
                           " does not exist; the event ends");
        Answer(false);
        return;
    }
    // The entry shows the level the upgrade gives.
    skillBind.SetContent(scfg);
    const auto* canvas = windowRoot.Get();
    skillBind.SetPfxSort(true, canvas != nullptr ? canvas->sortingOrder : 0);
    PublishSort(*this, true);
}

// The click changes no state here, so Refuse still works until the advert succeeds. Whichever
// reaches Answer first sets closing_, and the later one returns there without effect.
void PowerupUpgradeUI::OnClickAdvBtn()
{
    // The button stays while the advert plays; a failed one leaves both buttons to try again.
    RequestRewardAD(
        kAdId, [](bool) {}, [this] { ShowAdSucc(); });
}

void PowerupUpgradeUI::OnClickRefuseBtn()
{
    Answer(false);
}

void PowerupUpgradeUI::ShowAdSucc()
{
    Answer(true);
}

// Ends the offer by one of three routes: onAnswer when it is set, the map event system for an
// upgrade in a bound battle, and CloseServed for the rest, that is a refusal or an upgrade with no
// battle.
void PowerupUpgradeUI::Answer(bool upgrade)
{
    if (closing_)
    {
        return;
    }
    if (tableEvent != nullptr && scfg != nullptr && onTrackUpgrade)
    {
        onTrackUpgrade(*tableEvent, scfg->ID, upgrade ? 1 : 0);
    }
    if (onAnswer)
    {
        const std::function<void(bool)> answer = onAnswer;
        closing_ = true;
        CloseByName(UINAME);
        answer(upgrade);
        return;
    }
    if (upgrade && GamePlay::BattleContext::Bound() != nullptr)
    {
        // Gains the series and completes the event.
        closing_ = true;
        CloseByName(UINAME);
        GamePlay::MapEventSystem::Choose(1);
        return;
    }
    // closing_ must still be false here, or CloseServed would return at once and leave the window
    // open.
    CloseServed(UINAME);
}

// ---- EncounterRewardView ----

void EncounterRewardView::Init(dm::engine::scene::Transform& transf,
                               std::function<void(std::int32_t)> callback)
{
    root = &transf.GetGameObject();
    _callback = std::move(callback);
    picture.Init(transf);
    btn = ExtensionUtil::FindComponent<ButtonRe>(transf, "BlueBtn2");
    // The handler is bound to this object's address, so the view must not move before Cleanup. The
    // dialog keeps its views behind unique_ptr, which holds them in place while the list grows.
    ExtensionUtil::AddClickEvent(btn.Get(), Click::Bind<&EncounterRewardView::OnClick>(this));
}

void EncounterRewardView::SetContent(const MapEventCfg& row, std::int32_t index)
{
    _paraIndex = index;
    // Types 4 and 6 hand out their rewards through the dialog's buttons, so their entries show the
    // description text in place of the tap button.
    const bool tapped = row.eventType != 4 && row.eventType != 6;
    MonoUtils::SetActive(btn.Get() != nullptr ? &btn->GetGameObject() : nullptr, tapped);
    MonoUtils::SetActive(picture.des_txt.Get() != nullptr ? &picture.des_txt->GetGameObject() : nullptr,
                         !tapped);
    SetActive(true);
    const ItemCfg* cfg = CfgMgr::GetItemCfg(Parameter(row, static_cast<std::size_t>(index)));
    if (const SkillSeriesCfg* series = SeriesOfItem(cfg))
    {
        picture.SetSkill(series);
        return;
    }
    if (cfg != nullptr)
    {
        picture.SetItem(*cfg, true);
        return;
    }
    // With no item for the id, both pictures are hidden so that a reused entry does not keep
    // showing the last event's reward. The entry itself stays active.
    MonoUtils::SetActive(picture.skill.Get(), false);
    if (picture.itemview)
    {
        picture.itemview->SetShow(false);
    }
}

void EncounterRewardView::SetActive(bool active)
{
    MonoUtils::SetActive(root.Get(), active);
}

void EncounterRewardView::OnClick()
{
    if (_callback)
    {
        _callback(_paraIndex);
    }
}

void EncounterRewardView::Cleanup()
{
    ExtensionUtil::RemoveClickEvent(btn.Get(), Click::Bind<&EncounterRewardView::OnClick>(this));
    btn = {};
    root = {};
    _paraIndex = 0;
    _callback = {};
}

// ---- EncounterUI ----

void EncounterUI::Init(BaseWindow& win)
{
    MapEventDialogBase::Init(win);
    clickoutclose = false;
    tittle = Part<TextRe>("tittle");
    description = Part<TextRe>("description");
    group = PartObject("group");
    view_template = PartObject("group/EncounterRewardView");
    normal_parent = PartObject("btns/normal_parent");
    normal_btn = Part<ButtonRe>("btns/normal_parent/normal_btn");
    ads_parent = PartObject("btns/ads_parent");
    ads_btn = Part<ButtonRe>("btns/ads_parent/ads_btn");
    refuse_btn = Part<ButtonRe>("btns/ads_parent/refuse_btn");
    ads_all_parent = PartObject("btns/ads_all_parent");
    rewardviews.reserve(2);
}

void EncounterUI::Subscribe(bool on)
{
    const Click normal = Click::Bind<&EncounterUI::OnClickNormalBtn>(this);
    const Click ads = Click::Bind<&EncounterUI::OnClickAdvBtn>(this);
    const Click refuse = Click::Bind<&EncounterUI::OnClickRefuseBtn>(this);
    if (on)
    {
        ExtensionUtil::AddClickEvent(normal_btn.Get(), normal);
        ExtensionUtil::AddClickEvent(ads_btn.Get(), ads);
        ExtensionUtil::AddClickEvent(refuse_btn.Get(), refuse);
    }
    else
    {
        ExtensionUtil::RemoveClickEvent(normal_btn.Get(), normal);
        ExtensionUtil::RemoveClickEvent(ads_btn.Get(), ads);
        ExtensionUtil::RemoveClickEvent(refuse_btn.Get(), refuse);
    }
}

void EncounterUI::Enter()
{
    MapEventDialogBase::Enter();
    Subscribe(true);
}

void EncounterUI::SetUI(const MapEventCfg* row)
{
    row = RowOrCurrent(row);
    tableEvent = row;
    if (row == nullptr)
    {
        BDebug::LogWarning("EncounterUI: no event to show; the dialog closes");
        CloseServed(UINAME);
        return;
    }
    ShowTexts(tittle.Get(), description.Get(), *row);
    // Type 5 shows neither button group, since there a tap on an entry takes the reward.
    MonoUtils::SetActive(normal_parent.Get(), row->eventType == 4);
    MonoUtils::SetActive(ads_parent.Get(), row->eventType == 6);
    MonoUtils::SetActive(ads_all_parent.Get(), false);
    if (ads_btn.Get() != nullptr)
    {
        MonoUtils::SetActive(&ads_btn->GetGameObject(), true);
    }
    const std::size_t n = ParameterCount(*row);
    for (std::size_t i = 0; i < n; ++i)
    {
        // Entries are made on demand and reused by later SetUI calls: after an event with three
        // rewards, one with two refills the first two and the loop below hides the third.
        // GainAllAward goes by the row's parameters, not by these entries.
        if (rewardviews.size() <= i)
        {
            dm::engine::scene::GameObject* made =
                view_template && group ? HudTemplate::Copy(*view_template, group->GetTransform()) : nullptr;
            if (made == nullptr)
            {
                break;
            }
            // Entries are told apart by name (the template keeps its own).
            made->SetName(view_template->Name() + std::to_string(i));
            auto view = std::make_unique<EncounterRewardView>();
            view->Init(made->GetTransform(), [this](std::int32_t index) { OnClickCell(index); });
            rewardviews.push_back(std::move(view));
        }
        rewardviews[i]->SetContent(*row, static_cast<std::int32_t>(i));
    }
    for (std::size_t i = n; i < rewardviews.size(); ++i)
    {
        rewardviews[i]->SetActive(false);
    }
    // Hiding the template does not affect later copies, because SetContent switches its own entry
    // on.
    if (view_template)
    {
        MonoUtils::SetActive(view_template.Get(), false);
    }
    PublishSort(*this, true);
}

void EncounterUI::Appeared()
{
    MapEventDialogBase::Appeared();
    ShowAdvertTip(ads_btn.Get());
}

void EncounterUI::Hiding()
{
    CloseAdvertTip();
    Subscribe(false);
    PublishSort(*this, false);
    MapEventDialogBase::Hiding();
}

void EncounterUI::Destroy()
{
    // The click handlers point at the views, so they are removed before clear frees the views.
    for (auto it = rewardviews.rbegin(); it != rewardviews.rend(); ++it)
    {
        (*it)->Cleanup();
    }
    rewardviews.clear();
    MapEventDialogBase::Destroy();
}

std::size_t EncounterUI::ShownEntries() const
{
    std::size_t n = 0;
    for (const auto& view : rewardviews)
    {
        n += view->root && view->root->ActiveSelf() ? 1 : 0;
    }
    return n;
}

// The reward is granted before the close, while tableEvent is still set. closing_ then makes a tap
// on another entry do nothing, so one reward is taken.
void EncounterUI::OnClickCell(std::int32_t index)
{
    if (closing_)
    {
        return;
    }
    GainAward(index);
    CloseServed(UINAME);
}

// Grants the reward at one index and closes nothing, so GainAllAward can call it in a loop. For
// item 7 with the value "+25" it reports the event's ID, 7 and 25. A skill item grants its linked
// series instead, and its value is not read.
void EncounterUI::GainAward(std::int32_t index)
{
    if (tableEvent == nullptr)
    {
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    const ItemCfg* item = CfgMgr::GetItemCfg(Parameter(*tableEvent, i));
    if (item == nullptr)
    {
        BDebug::LogWarning("EncounterUI: event " + std::to_string(tableEvent->ID) + " names no item " +
                           std::to_string(Parameter(*tableEvent, i)));
        return;
    }
    if (item->type == ConstCfg::skillType())
    {
        const SkillSeriesCfg* series = CfgMgr::GetSkillSeriesCfg(item->linkId);
        if (series == nullptr)
        {
            return;
        }
        if (onGainSkill)
        {
            onGainSkill(*series);
        }
        else if (GamePlay::Actor* hero = BattleManager::mPlayer())
        {
            GamePlay::BattleUtil::GainSkill(*hero, series);
        }
        return;
    }
    const std::string text = ParameterValue(*tableEvent, i);
    const std::optional<std::int32_t> amount = EncounterAmount(text);
    if (!amount)
    {
        // Shown as given; granting a guess would be worse than granting nothing.
        BDebug::LogWarning("EncounterUI: event " + std::to_string(tableEvent->ID) + " gives item " +
                           std::to_string(item->ID) + " the amount \"" + text +
                           "\", which is no number; nothing is granted");
        return;
    }
    if (onItemReward)
    {
        onItemReward(tableEvent->ID, item->ID, *amount);
    }
    else if (GamePlay::BattleContext::Bound() != nullptr)
    {
        GamePlay::BattleBus::Current().Send<std::int32_t, std::int32_t, std::int32_t>(
            GamePlay::BattleConst::MAP_ENCOUNT_REWARD, tableEvent->ID, item->ID, *amount);
    }
}

// Serves both the plain button and a finished advert. An advert that succeeds after a refusal
// finds closing_ set and grants nothing.
void EncounterUI::GainAllAward()
{
    if (closing_ || tableEvent == nullptr)
    {
        return;
    }
    Track(-1);
    for (std::size_t i = 0; i < ParameterCount(*tableEvent); ++i)
    {
        GainAward(static_cast<std::int32_t>(i));
    }
    CloseServed(UINAME);
}

void EncounterUI::OnClickNormalBtn()
{
    GainAllAward();
}

void EncounterUI::OnClickAdvBtn()
{
    // The button stays while the advert plays.
    RequestRewardAD(
        kAdId, [](bool) {}, [this] { GainAllAward(); });
}

void EncounterUI::OnClickRefuseBtn()
{
    if (closing_)
    {
        return;
    }
    Track(-2);
    CloseServed(UINAME);
}

// ---- AnswerUI ----

namespace
{

// An answer's click needs its own index, which a plain member binding cannot carry, so it is held
// next to the dialog pointer. ui is not checked and must be set before the call.
struct AnswerClick
{
    AnswerUI* ui = nullptr;
    std::int32_t index = 0;
    void operator()() const { ui->OnClickCell(index); }
};

}  // namespace

void AnswerUI::Init(BaseWindow& win)
{
    MapEventDialogBase::Init(win);
    clickoutclose = false;
    tittle = Part<TextRe>("tittle");
    description = Part<TextRe>("description");
    group = PartObject("group");
}

void AnswerUI::Unbind()
{
    for (auto& button : answers)
    {
        ExtensionUtil::RemoveClickEvent(button.Get(), Click::From(button.Get(), AnswerClick{}));
    }
}

void AnswerUI::SetUI(const MapEventCfg* row)
{
    row = RowOrCurrent(row);
    tableEvent = row;
    // A question without answers offers no button to leave it by, so it is ended instead of shown.
    if (row == nullptr || ParameterCount(*row) == 0)
    {
        BDebug::LogWarning("AnswerUI: no question with answers to show; the event ends");
        CloseServed(UINAME);
        return;
    }
    ShowTexts(tittle.Get(), description.Get(), *row);
    Unbind();
    answers.clear();
    auto* content = group ? group->GetComponent<ContentGroup>() : nullptr;
    if (content == nullptr)
    {
        BDebug::LogWarning("AnswerUI: the panel has no answer group; the event ends");
        CloseServed(UINAME);
        return;
    }
    // The number of items comes from the parameter column and their labels from the value column.
    // The click keeps the list's own i, so an item without a button is left out of answers without
    // shifting the indices of those after it.
    content->SetList(
        static_cast<int>(ParameterCount(*row)),
        [this, row](int i, dm::engine::scene::Transform& item)
        {
            item.GetGameObject().SetName("answer" + std::to_string(i));
            auto* button = item.GetGameObject().GetComponent<ButtonRe>();
            if (button == nullptr)
            {
                return;
            }
            ExtensionUtil::AddClickEvent(button, Click::From(button, AnswerClick{this, i}));
            answers.emplace_back(button);
            if (auto* label = ExtensionUtil::FindComponent<TextRe>(item, "TextRe"))
            {
                label->SetText(ParameterValue(*row, static_cast<std::size_t>(i)));
            }
        },
        true);
    PublishSort(*this, true);
}

void AnswerUI::Hiding()
{
    Unbind();
    answers.clear();
    PublishSort(*this, false);
    MapEventDialogBase::Hiding();
}

std::size_t AnswerUI::ShownAnswers() const
{
    std::size_t n = 0;
    for (const auto& button : answers)
    {
        n += button && button->GetGameObject().ActiveSelf() ? 1 : 0;
    }
    return n;
}

void AnswerUI::OnClickCell(std::int32_t index)
{
    if (closing_ || tableEvent == nullptr)
    {
        return;
    }
    Track(index);
    if (onAnswer)
    {
        const std::function<void(std::int32_t)> answer = onAnswer;
        closing_ = true;
        CloseByName(UINAME);
        answer(index);
        return;
    }
    // CloseServed is not used here because it would complete the event before Choose could apply
    // the answer.
    closing_ = true;
    CloseByName(UINAME);
    // Completes the question ("MAP.MAP_EVENT_COMPLETE"), then applies the event the answer names; an
    // answer that names no row only ends the question.
    if (GamePlay::BattleContext::Bound() != nullptr && !GamePlay::MapEventSystem::Choose(index))
    {
        GamePlay::MapEventSystem::CompleteEvent();
    }
}

}  // namespace Quillmere::UI
