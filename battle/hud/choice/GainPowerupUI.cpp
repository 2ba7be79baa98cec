/*
 * Shows powerup cards and turns a tap, an advert or an empty offer into a result for the battle.
 * RandomPowerup and ShowPlanned build an offer and hand it to ShowOffer, which keeps the event and
 * fills the cards; AssignPowerups fills them without an event. The exits set closing_, close the
 * window and then call the host's callback, or act on the battle when none is set. randomresults
 * mirrors the filled cards until Hiding clears it, so code that needs the offer reads or copies it
 * before closing.
 */
#include "battle/hud/choice/GainPowerupUI.h"

#include "engine/scene/GameObject.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"

#include "battle/combat/powerups/AbilityRandomMgr.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleUtil.h"
#include "battle/hud/choice/AdvertButton.h"
#include "battle/hud/choice/RandomPowerupPanel.h"
#include "battle/hud/core/HudServices.h"
#include "battle/objects/MapEventSystem.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/world/BattleManager.h"

#include "generated/tables/CfgMgr.h"

namespace Quillmere::UI
{

void GainPowerupUI::Init(BaseWindow& win)
{
    HudDialog::Init(win);
    clickoutclose = false;
    ads_all_btn = Part<ButtonRe>("adv_parent/adv_btn");
    ads_replace_btn = Part<ButtonRe>("adv_parent/refuse_btn");
    if (auto* cards = PartObject("RandomSkills"))
    {
        dm::engine::scene::Transform& parent = cards->GetTransform();
        // The panel's child count sets how many cards an offer can fill; Fill leaves out whatever
        // goes beyond it.
        for (std::size_t i = 0; i < parent.ChildCount(); ++i)
        {
            auto view = std::make_unique<ChooseSkillView>();
            view->Init(*parent.GetChild(i), [this](const SkillSeriesCfg* cfg) { OnChoosePowerup(cfg); });
            skillviews.push_back(std::move(view));
        }
    }
}

void GainPowerupUI::Subscribe(bool on)
{
    using Click = ExtensionUtil::ClickCallback;
    // Both directions bind the same method to the same object, so the removal names the callback
    // that was added.
    const Click replace = Click::Bind<&GainPowerupUI::OnClcikReplace>(this);
    const Click all = Click::Bind<&GainPowerupUI::OnClickAdvWantAll>(this);
    if (on)
    {
        ExtensionUtil::AddClickEvent(ads_replace_btn.Get(), replace);
        ExtensionUtil::AddClickEvent(ads_all_btn.Get(), all);
    }
    else
    {
        ExtensionUtil::RemoveClickEvent(ads_replace_btn.Get(), replace);
        ExtensionUtil::RemoveClickEvent(ads_all_btn.Get(), all);
    }
}

void GainPowerupUI::Enter()
{
    HudDialog::Enter();
    // Reset on every entry; otherwise a dialog shown again would ignore its taps.
    closing_ = false;
    Subscribe(true);
    if (auto& services = HudServices::Current(); services.play2DSound)
    {
        services.play2DSound(34);
    }
    if (auto* canvas = windowRoot.Get())
    {
        Quillmere::Core::EventsManager::Publish(canvas->sortingOrder, HudNames::GotSkillViewSortEvent);
    }
    // The battle's answer (a card taken by the policy of a battle nobody plays, or a chained event)
    // ends the event; the dialog goes with it.
    listens_.Clear();
    if (GamePlay::BattleContext::Bound() != nullptr)
    {
        listens_.Bus<>(GamePlay::BattleConst::MAP_EVENT_COMPLETE,
                       [this]
                       {
                           // Closes directly instead of through Close(), which would answer an
                           // event that has just completed. Setting closing_ first also keeps a
                           // late tap or advert reward from acting on it.
                           if (showWithMapEvent && !closing_)
                           {
                               closing_ = true;
                               CloseByName(UINAME);
                           }
                       });
    }
}

void GainPowerupUI::Appeared()
{
    HudDialog::Appeared();
    ShowAdvertTip(ads_all_btn.Get());
    ShowAdvertTip(ads_replace_btn.Get());
}

void GainPowerupUI::Hiding()
{
    CloseAdvertTip();
    listens_.Clear();
    // Closing leads here, which is why the exits call Track and copy randomresults before
    // CloseByName.
    cfg_event = nullptr;
    randomresults.clear();
    Quillmere::Core::EventsManager::Publish(-1, HudNames::GotSkillViewSortEvent);
    Subscribe(false);
    HudDialog::Hiding();
}

void GainPowerupUI::Destroy()
{
    for (auto& view : skillviews)
    {
        view->Cleanup();
    }
    skillviews.clear();
    HudDialog::Destroy();
}

std::size_t GainPowerupUI::ShownCards() const
{
    std::size_t n = 0;
    for (const auto& view : skillviews)
    {
        const auto* obj = view->root.Get();
        // The conditional covers the whole && expression, so a card adds 1 when its root exists
        // and is active, and 0 otherwise.
        n += obj != nullptr && obj->ActiveSelf() ? 1 : 0;
    }
    return n;
}

// Packs the offer into the cards from the left and rebuilds randomresults in step, so index k
// means the same series in both. Null entries leave no gap: {A, null, B} on three cards fills
// cards 0 and 1 and hides card 2.
void GainPowerupUI::Fill(const std::vector<const SkillSeriesCfg*>& offer, std::int32_t recommended,
                         int recommendType)
{
    randomresults.clear();
    for (const SkillSeriesCfg* cfg : offer)
    {
        if (cfg == nullptr || randomresults.size() >= skillviews.size())
        {
            continue;
        }
        const std::size_t k = randomresults.size();
        skillviews[k]->SetContent(cfg, cfg->ID == recommended ? recommendType : 0);
        randomresults.push_back(cfg);
    }
    // Also hides cards left from a larger offer: a re-roll from three series to one turns off
    // cards 1 and 2.
    for (std::size_t k = randomresults.size(); k < skillviews.size(); ++k)
    {
        skillviews[k]->SetActive(false);
    }
}

// Without a hero or a bound battle the offer stays empty, and ShowOffer then ends the event.
void GainPowerupUI::RandomPowerup(const MapEventCfg* row)
{
    const GamePlay::Actor* hero = BattleManager::mPlayer();
    std::vector<const SkillSeriesCfg*> offer;
    std::int32_t recommended = 0;
    int recommendType = 0;
    if (hero != nullptr && GamePlay::BattleContext::Bound() != nullptr)
    {
        // The battle's own offer stream: a battle of the same seed offers the same cards.
        const auto candidates = HeroCandidates(*hero);
        const RandomPowerupResult result = GamePlay::AbilityRandomMgr::RandomPowerups(*hero, candidates, 3);
        for (const std::int32_t i : result.resultIndexs)
        {
            // The result holds positions in candidates, so they must be looked up in the very list
            // that was passed to the draw.
            offer.push_back(candidates[static_cast<std::size_t>(i)]);
        }
        if (result.recommendType != 0)
        {
            // recommendIndex also counts within candidates, not within the drawn cards. It becomes
            // an id here because Fill matches the tag by id.
            recommended = candidates[static_cast<std::size_t>(result.recommendIndex)]->ID;
            recommendType = result.recommendType;
        }
    }
    ShowOffer(row, offer, recommended, recommendType);
}

void GainPowerupUI::ShowPlanned(const MapEventCfg* row, const SkillSeriesCfg* planned)
{
    std::vector<const SkillSeriesCfg*> offer;
    const GamePlay::Actor* hero = BattleManager::mPlayer();
    if (planned != nullptr && hero != nullptr)
    {
        // The answer's card, and beside it other series the hero could have taken, drawn from the event
        // and the answer alone: the same battle shows the same cards, and no battle stream is read.
        std::vector<const SkillSeriesCfg*> others = HeroCandidates(*hero);
        // Taken out first so that the planned series cannot appear on two cards.
        std::erase(others, planned);
        // The event id is shifted above the low 16 bits so that it does not simply mix with the
        // series id: series 7 in event 3 gives 0xffe5 from the first two terms, then 0x3ffe5.
        dm::engine::fixmath::EngineRandom random(
            kPlannedSeed ^ static_cast<std::uint32_t>(planned->ID) ^
            (static_cast<std::uint32_t>(row != nullptr ? row->ID : 0) << 16));
        // The planned card's place is drawn before the others are thinned out. Five others give a
        // bound of 3, so places 0 to 2; one other gives a bound of 2; none gives a bound of 1, so
        // place 0.
        const auto at = static_cast<std::size_t>(
            random.Range(0, std::min<std::int32_t>(3, static_cast<std::int32_t>(others.size()) + 1)));
        while (others.size() > 2)
        {
            // The draw is used as an index, so Range's upper bound has to be exclusive. Five
            // others take three draws to come down to two.
            others.erase(others.begin() + random.Range(0, static_cast<std::int32_t>(others.size())));
        }
        offer = std::move(others);
        offer.insert(offer.begin() + static_cast<std::ptrdiff_t>(std::min(at, offer.size())), planned);
    }
    ShowOffer(row, offer, 0, 0);
}

void GainPowerupUI::ShowOffer(const MapEventCfg* row, const std::vector<const SkillSeriesCfg*>& offer,
                              std::int32_t recommended, int recommendType)
{
    // The event and its flag are set before Fill, because an empty offer calls Close() below, and
    // Close() reads showWithMapEvent to decide whether an event must end.
    cfg_event = row;
    showWithMapEvent = true;
    SetADBtnActive(ads_replace_btn.Get(), true);
    SetADBtnActive(ads_all_btn.Get(), row != nullptr && row->eventType == 1);
    Fill(offer, recommended, recommendType);
    if (randomresults.empty())
    {
        // Nothing to take: the event must still end, or the battle stays paused behind the dialog.
        BDebug::LogWarning("GainPowerupUI: event " + std::to_string(row != nullptr ? row->ID : 0) +
                           " offers no powerup; the event ends");
        Close();
    }
}

void GainPowerupUI::AssignPowerups(const std::vector<std::int32_t>& ids)
{
    // With the flag off and no row, closing and choosing leave the map events alone and Track
    // records nothing.
    showWithMapEvent = false;
    cfg_event = nullptr;
    SetADBtnActive(ads_all_btn.Get(), false);
    SetADBtnActive(ads_replace_btn.Get(), false);
    std::vector<const SkillSeriesCfg*> offer;
    for (const std::int32_t id : ids)
    {
        if (const SkillSeriesCfg* cfg = CfgMgr::GetSkillSeriesCfg(id))
        {
            offer.push_back(cfg);
        }
    }
    Fill(offer, 0, 0);
    if (randomresults.empty())
    {
        BDebug::LogWarning("GainPowerupUI: none of the assigned powerups exists; the dialog closes");
        Close();
    }
}

// The exit with nothing taken. For an event it calls onNothing or, without one, completes the
// event in the bound battle; a fixed list just closes. closing_ makes a second call do nothing.
void GainPowerupUI::Close()
{
    if (closing_)
    {
        return;
    }
    closing_ = true;
    const bool served = showWithMapEvent;
    CloseByName(UINAME);
    if (served)
    {
        if (onNothing)
        {
            onNothing();
        }
        else if (GamePlay::BattleContext::Bound() != nullptr)
        {
            GamePlay::MapEventSystem::CompleteEvent();
        }
    }
}

void GainPowerupUI::OnChoosePowerup(const SkillSeriesCfg* cfg)
{
    if (cfg == nullptr || closing_)
    {
        return;
    }
    // Recorded while the event and the offer are still held, since Hiding drops both.
    Track(cfg->ID);
    closing_ = true;
    const bool served = showWithMapEvent;
    CloseByName(UINAME);
    // A host callback takes precedence with or without an event. Otherwise an event's choice goes
    // through the map events, and a fixed list gives the series straight to the hero.
    if (onChosen)
    {
        onChosen(*cfg);
    }
    else if (served)
    {
        // Gains the series, completes the event and starts the one it chains to.
        GamePlay::MapEventSystem::Choose(cfg->ID);
    }
    else if (GamePlay::Actor* hero = BattleManager::mPlayer())
    {
        GamePlay::BattleUtil::GainSkill(*hero, cfg);
    }
}

void GainPowerupUI::OnClickAdvWantAll()
{
    // The first callback shows or hides the button; the second grants the reward.
    RequestRewardAD(
        kWantAllAdId, [this](bool shown) { SetADBtnActive(ads_all_btn.Get(), shown); },
        [this] { WantAllAdSucceed(); });
}

void GainPowerupUI::OnClcikReplace()
{
    RequestRewardAD(
        kReplaceAdId, [this](bool shown) { SetADBtnActive(ads_replace_btn.Get(), shown); },
        [this] { ReplaceAdSucceed(); });
}

void GainPowerupUI::WantAllAdSucceed()
{
    // The reward can arrive after the battle's answer has closed the dialog; it then grants
    // nothing.
    if (closing_)
    {
        return;
    }
    Track(kTrackAll);
    // A copy, because Hiding clears randomresults while the series are still to be gained.
    const std::vector<const SkillSeriesCfg*> all = randomresults;
    const bool served = showWithMapEvent;
    closing_ = true;
    CloseByName(UINAME);
    if (onWantAll)
    {
        onWantAll(all);
        return;
    }
    if (GamePlay::Actor* hero = BattleManager::mPlayer())
    {
        for (const SkillSeriesCfg* cfg : all)
        {
            GamePlay::BattleUtil::GainSkill(*hero, cfg);
        }
    }
    // Completed once, after the loop. Calling Choose per series would complete the event at the
    // first one.
    if (served)
    {
        GamePlay::MapEventSystem::CompleteEvent();
    }
}

void GainPowerupUI::ReplaceAdSucceed()
{
    // Recorded before the roll, which replaces randomresults; the record must hold the refused
    // offer. ShowOffer turns the re-roll button on again, so hiding it has to come after the roll.
    Track(kTrackReplaced);
    RandomPowerup(cfg_event);
    // One re-roll per offer.
    SetADBtnActive(ads_replace_btn.Get(), false);
}

void GainPowerupUI::SetADBtnActive(ButtonRe* btn, bool active)
{
    if (btn != nullptr)
    {
        MonoUtils::SetActive(&btn->GetGameObject(), active);
        if (active)
        {
            ShowAdvertTip(btn);
        }
        else
        {
            CloseAdvertTip();
        }
    }
}

void GainPowerupUI::Track(std::int32_t result)
{
    // Offers without an event row are not recorded, nor is anything when the host set no onTrack.
    if (showWithMapEvent && cfg_event != nullptr && onTrack)
    {
        onTrack(*cfg_event, randomresults, result);
    }
}

std::vector<std::pair<std::int32_t, std::int32_t>> GainPowerupUI::Selections(
    const std::vector<const SkillSeriesCfg*>& offer, std::int32_t result)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> options;
    for (const SkillSeriesCfg* cfg : offer)
    {
        if (cfg != nullptr)
        {
            // For an offer of 5, 7 and 9, result 7 gives (5,0), (7,1), (9,0); -1 gives 1 for each
            // and -2 gives 0 for each.
            const bool taken = result == kTrackAll || (result != kTrackReplaced && result == cfg->ID);
            options.emplace_back(cfg->ID, taken ? 1 : 0);
        }
    }
    return options;
}

}  // namespace Quillmere::UI
