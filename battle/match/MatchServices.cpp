/*
 * Provides the default services of a match: presentation steps without a wait, access to the
 * heroes, an event channel, the life-cycle listeners and helpers for level and experience. Hero
 * access asks the hero's own record or skill manager first and otherwise uses state kept here
 * under the hero's guid. OnRoundStart sets the round whose fallback record is current, so it has
 * to run at each round's start. Events travel over the core bus when the battle engine has it on;
 * otherwise they go straight to the local subscribers and then back to the pool.
 */
#include "battle/match/MatchServices.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"

#include "battle/combat/powerups/AbilityRandomMgr.h"
#include "battle/combat/powerups/Powerup.h"
#include "battle/combat/powerups/SkillMgr.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/InstalledSlot.h"
#include "battle/player/MatchRecordMgr.h"
#include "battle/player/Player.h"
#include "battle/world/BattleEngine.h"

#include <algorithm>
#include <numeric>

namespace GamePlay::World
{

using dm::engine::fixmath::Fixed;

namespace
{

// The draws of the fallback offers.
constexpr std::string_view kOfferStream = "offers";

}  // namespace

// Nothing is awaited here or in the two routines below, so a match without its own presentation
// goes on to its next step.
dm::engine::loop::Routine IMatchPresentation::InterludeOut()
{
    co_return;
}

dm::engine::loop::Routine IMatchPresentation::InterludeIn()
{
    co_return;
}

dm::engine::loop::Routine IMatchPresentation::VictoryIn()
{
    co_return;
}

void IMatchHeroes::ShowHeadBar(Actor& hero, bool show)
{
    if (hero.heroParts != nullptr)
    {
        hero.heroParts->ShowHeadBar(show);
    }
}

void IMatchHeroes::ShowLocalPlayerSign(Actor& hero, float seconds)
{
    if (hero.heroParts != nullptr)
    {
        hero.heroParts->ShowLocalPlayerSign(seconds);
    }
}

FallbackMatchHeroes::FallbackMatchHeroes(BattleContext& context) : context_(context) {}

FallbackMatchHeroes::Rounds& FallbackMatchHeroes::Of(const Actor& hero)
{
    return heroes_[hero.guid];
}

namespace
{

// Null both for a hero without a skill manager and for one whose manager is of another type. The
// callers take null as the sign to use the fallback state.
SkillMgr* SkillsOf(const Actor& hero)
{
    return dynamic_cast<SkillMgr*>(hero.skillMrg);
}

// Null for an actor that is not a Player and for a Player without a record manager.
MatchRecordMgr* RecordsOf(const Actor& hero)
{
    const auto* player = dynamic_cast<const Player*>(&hero);
    return player != nullptr ? player->matchRecord.get() : nullptr;
}

}  // namespace

void FallbackMatchHeroes::ShowAlert(Actor& hero, std::string_view key)
{
    if (auto* player = dynamic_cast<Player*>(&hero))
    {
        player->ShowAlertHUD(key);
    }
}

void FallbackMatchHeroes::RefreshLevelHUD(Actor& hero)
{
    if (auto* player = dynamic_cast<Player*>(&hero))
    {
        player->RefreshLevelHUD();
    }
}

void FallbackMatchHeroes::PickupExpHUD(Actor& hero, float amount)
{
    if (auto* player = dynamic_cast<Player*>(&hero))
    {
        player->PickupExpHUD(amount);
    }
}

IMatchHeroes::Record FallbackMatchHeroes::CurRecord(Actor& hero)
{
    if (MatchRecordMgr* records = RecordsOf(hero))
    {
        if (auto cur = records->GetCurScore())
        {
            return cur;
        }
    }
    Rounds& r = Of(hero);
    // Keyed by round, so the first request in a new round makes a new record while the earlier
    // ones stay for TotalRecord to sum.
    Record& record = r.byRound[round_];
    if (!record)
    {
        record = context_.Pool<PlayerBattleRecordData>().GetObj();
        record->rowID(hero.guid);
    }
    return record;
}

IMatchHeroes::Record FallbackMatchHeroes::TotalRecord(Actor& hero)
{
    if (MatchRecordMgr* records = RecordsOf(hero))
    {
        if (auto total = records->TotalData())
        {
            return total;
        }
    }
    Rounds& r = Of(hero);
    if (!r.total)
    {
        r.total = std::make_shared<PlayerBattleRecordData>();
    }
    // The total is one object per hero, summed again on each call; without the clean-up a second
    // call would add the rounds twice. A caller that kept the pointer sees the new sum.
    r.total->Cleanup();
    r.total->rowID(hero.guid);
    for (const auto& [round, record] : r.byRound)
    {
        if (record)
        {
            r.total->AddAll(*record);
        }
    }
    return r.total;
}

DamegeSource FallbackMatchHeroes::KillerType(const Actor& hero) const
{
    if (MatchRecordMgr* records = RecordsOf(hero))
    {
        return records->killerType();
    }
    const auto it = killers_.find(hero.guid);
    // With no killer noted for the hero, the disc is taken as the cause.
    return it == killers_.end() ? DamegeSource::disc : it->second;
}

// Returns a reference, so callers change the waiting count in place, in the skill manager if there
// is one and in the fallback state otherwise.
std::int32_t& FallbackMatchHeroes::WaitUpgradePowerupCount(Actor& hero)
{
    if (SkillMgr* skills = SkillsOf(hero))
    {
        return skills->waitUpgradePowerupCount;
    }
    return Of(hero).waiting;
}

const std::map<std::int32_t, std::int32_t>& FallbackMatchHeroes::GetLogSkill(Actor& hero)
{
    if (SkillMgr* skills = SkillsOf(hero))
    {
        return skills->GetLogSkill();
    }
    return Of(hero).logged;
}

std::int32_t FallbackMatchHeroes::UltimateId(const Actor& hero) const
{
    const SkillMgr* skills = SkillsOf(hero);
    const auto* ultimate = skills != nullptr ? skills->UltimatePowerup() : nullptr;
    // -1 stands for no ultimate, whether the manager or the power-up itself is absent.
    return ultimate != nullptr ? ultimate->ID() : -1;
}

void FallbackMatchHeroes::EnableAllPowerup(Actor& hero)
{
    if (SkillMgr* skills = SkillsOf(hero))
    {
        skills->EnableAllPowerup();
    }
}

bool FallbackMatchHeroes::AppendPowerup(const Actor& hero, const SkillSeriesCfg& series) const
{
    if (SkillsOf(hero) != nullptr)
    {
        return AbilityRandomMgr::AppendPowerup(hero, &series);
    }
    if (!series.enable)
    {
        return false;
    }
    if (hero.skillMrg == nullptr)
    {
        // A hero without any skill manager owns nothing, so neither the level limit nor an
        // exclusion can apply.
        return true;
    }
    const auto& owned = hero.skillMrg->skills();
    if (const auto it = owned.find(series.ID); it != owned.end() && it->second != nullptr)
    {
        // The number of skill IDs is the highest level: with three IDs a series at level 2 can
        // still be offered, at level 3 no more. Without a list the top is 0.
        const std::size_t top = series.skillIDs ? series.skillIDs->size() : 0;
        if (it->second->level >= static_cast<std::int32_t>(top))
        {
            return false;
        }
    }
    if (series.exclusionIDs)
    {
        for (const std::int32_t excluded : *series.exclusionIDs)
        {
            // Only the key is looked up here, so an owned entry with a null skill still excludes
            // the series, though it does not count for the level check above.
            if (owned.count(excluded) != 0)
            {
                return false;
            }
        }
    }
    return true;
}

void IMatchHeroes::OfferPowerups(Actor& hero, std::int32_t count,
                                 std::vector<const SkillSeriesCfg*>& candidates,
                                 std::vector<const SkillSeriesCfg*>& offer)
{
    // Both lists belong to the caller and are refilled on each offer. The candidates must be
    // complete before the draw, which picks from them.
    candidates.clear();
    for (const SkillSeriesCfg* series : BattleUtil::enableSkillSeriesCfgs())
    {
        if (series != nullptr && AppendPowerup(hero, *series))
        {
            candidates.push_back(series);
        }
    }
    RandomPowerups(hero, candidates, count, offer);
}

void FallbackMatchHeroes::RandomPowerups(Actor& hero, const std::vector<const SkillSeriesCfg*>& candidates,
                                         std::int32_t count, std::vector<const SkillSeriesCfg*>& offer)
{
    offer.clear();
    if (SkillsOf(hero) != nullptr)
    {
        offer.reserve(static_cast<std::size_t>(std::max(count, 0)));
        // The draw's list keeps its room for the next offer.
        thread_local RandomPowerupResult drawn;
        AbilityRandomMgr::RandomPowerups(hero, candidates, count, drawn);
        for (const std::int32_t i : drawn.resultIndexs)
        {
            // The draw returns positions in candidates; one outside the list is skipped, so the
            // offer can be shorter than count.
            if (i >= 0 && static_cast<std::size_t>(i) < candidates.size())
            {
                offer.push_back(candidates[static_cast<std::size_t>(i)]);
            }
        }
        return;
    }
    for (const SkillSeriesCfg* c : candidates)
    {
        // Nulls and repeats are dropped before the shuffle, so no series can appear twice in one
        // offer.
        if (c != nullptr && std::find(offer.begin(), offer.end(), c) == offer.end())
        {
            offer.push_back(c);
        }
    }
    auto& random = context_.Stream(kOfferStream);
    // A partial Fisher-Yates shuffle: the first `count` places are the offer.
    const std::size_t n = std::min(offer.size(), static_cast<std::size_t>(std::max(count, 0)));
    // With five series and a count of 3, i takes 0, 1 and 2. Each step swaps into place i a series
    // drawn from place i onwards, so places already filled stay as they are.
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto j = static_cast<std::size_t>(
            random.Range(static_cast<std::int32_t>(i), static_cast<std::int32_t>(offer.size())));
        std::swap(offer[i], offer[j]);
    }
    // Two series with a count of 3 leave both in the offer; a negative count was raised to 0 and
    // leaves it empty.
    offer.resize(n);
}

void FallbackMatchHeroes::LogChooseSkill(Actor& hero, std::int32_t seriesId)
{
    if (hero.skillMrg != nullptr)
    {
        hero.skillMrg->LogChooseSkill(seriesId);
    }
    // Counted here only when there is no SkillMgr, matching GetLogSkill, which reads the manager's
    // own log when there is one.
    if (SkillsOf(hero) == nullptr)
    {
        Of(hero).logged[seriesId] += 1;
    }
}

void FallbackMatchHeroes::OnRoundStart(std::int32_t round, const std::vector<Actor*>& players)
{
    // Rounds below 1 are kept as round 1 for the fallback records; the event built below carries
    // the number as given.
    round_ = round < 1 ? 1 : round;
    const BattleEngine* engine = context_.FindSlot<BattleEngine>();
    if (engine != nullptr && engine->coreBus)
    {
        // The heroes hear the round start on the core bus themselves.
        return;
    }
    Quillmere::Core::EventData ev;
    ev.intdata = round;
    for (Actor* p : players)
    {
        // Without the core bus nobody else announces the round, so each record manager is called
        // directly. Null players and heroes without a manager are passed over.
        if (MatchRecordMgr* records = p != nullptr ? RecordsOf(*p) : nullptr)
        {
            records->HandlerMatchRoundStartEvent(ev);
        }
    }
}

MatchServices::MatchServices(BattleContext& context) : fallback_(context) {}

MatchServices& MatchServices::Current()
{
    return GamePlay::InstalledSlot<MatchServices>(GamePlay::BattleContext::Current());
}

MatchEvents::MatchEvents(BattleContext& context) : context_(context) {}

MatchEvents::~MatchEvents()
{
    for (Entry& e : entries_)
    {
        // Local subscriptions vanish with entries_, but those on the core bus would outlive this
        // object and have to be taken off one by one.
        if (e.onCoreBus)
        {
            Quillmere::Core::EventsManager::UnSubscrib(
                e.type, Quillmere::Core::EventsManager::EventHandler::From(
                            e.handler.get(), [h = e.handler](Quillmere::Core::EventData& d) { (*h)(d); }));
        }
    }
}

MatchEvents& MatchEvents::Current()
{
    return BattleContext::Current().Slot<MatchEvents>();
}

bool MatchEvents::CoreBus() const
{
    const BattleEngine* engine = context_.FindSlot<BattleEngine>();
    return engine != nullptr && engine->coreBus;
}

std::shared_ptr<Quillmere::Core::EventData> MatchEvents::Make(std::string_view type)
{
    // The event comes from the pool; passing it to Publish is what gives it back on the local
    // path.
    auto ev = context_.Pool<Quillmere::Core::EventData>().GetObj();
    ev->type.assign(type);
    return ev;
}

void MatchEvents::Publish(std::shared_ptr<Quillmere::Core::EventData> ev)
{
    if (!ev || ev->type.empty())
    {
        BDebug::LogWarning("MatchEvents::Publish: an event without a type is dropped");
        return;
    }
    if (CoreBus())
    {
        // The event is handed over to the bus and is not recycled here.
        Quillmere::Core::EventsManager::Publish(std::move(ev));
        return;
    }
    // Handlers of this moment, so one that subscribes or leaves changes the next publish only.
    std::vector<std::shared_ptr<Handler>> due;
    for (const Entry& e : entries_)
    {
        if (!e.onCoreBus && e.type == ev->type)
        {
            // Sharing the handler keeps it alive through the walk, even if it unsubscribes itself
            // while running.
            due.push_back(e.handler);
        }
    }
    for (const auto& h : due)
    {
        (*h)(*ev);
    }
    // The event returns to the pool once the last handler is done, so a handler must copy what it
    // needs and not keep a reference to it.
    context_.Pool<Quillmere::Core::EventData>().Recycle(std::move(ev));
}

void MatchEvents::Publish(std::string_view type)
{
    Publish(Make(type));
}

MatchEvents::Token MatchEvents::Subscribe(std::string_view type, Handler handler)
{
    if (!handler)
    {
        // An empty handler is not registered and gets token 0.
        return 0;
    }
    Entry e;
    // The counter only goes up, so a token is not given out again after its subscription has
    // ended.
    e.token = ++next_;
    e.type.assign(type);
    e.handler = std::make_shared<Handler>(std::move(handler));
    // Remembered per entry, so Unsubscribe and the destructor undo the subscription the way it was
    // made, even if the engine's switch has changed since.
    e.onCoreBus = CoreBus();
    if (e.onCoreBus)
    {
        Quillmere::Core::EventsManager::Subscrib(
            e.type, Quillmere::Core::EventsManager::EventHandler::From(
                        e.handler.get(), [h = e.handler](Quillmere::Core::EventData& d) { (*h)(d); }));
    }
    entries_.push_back(std::move(e));
    return entries_.back().token;
}

void MatchEvents::Unsubscribe(Token token)
{
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [token](const Entry& e) { return e.token == token; });
    if (it == entries_.end())
    {
        // An unknown token, or one already unsubscribed, has no effect.
        return;
    }
    if (it->onCoreBus)
    {
        // Must come before the erase, because the type and the handler's address are read from the
        // entry.
        Quillmere::Core::EventsManager::UnSubscrib(
            it->type, Quillmere::Core::EventsManager::EventHandler::From(
                          it->handler.get(), [h = it->handler](Quillmere::Core::EventData& d) { (*h)(d); }));
    }
    entries_.erase(it);
}

void MatchLifecycle::AddLifecycler(Quillmere::Core::ILifecycleApplication* listener)
{
    // Null and repeated listeners are ignored, so each one is told once. The list does not own
    // them: a listener has to remove itself before it goes.
    if (listener != nullptr && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    {
        listeners_.push_back(listener);
    }
}

void MatchLifecycle::RemoveLifecycler(Quillmere::Core::ILifecycleApplication* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void MatchLifecycle::OnPause(bool paused)
{
    // The walk uses a copy, so listeners may add or remove entries meanwhile without upsetting it;
    // the change counts from the next call.
    const auto now = listeners_;
    for (auto* l : now)
    {
        l->OnPause(paused);
    }
}

void MatchLifecycle::Quit()
{
    const auto now = listeners_;
    for (auto* l : now)
    {
        l->Quit();
    }
}

std::string_view DamegeSourceName(DamegeSource source)
{
    switch (source)
    {
        case DamegeSource::none:
            return "none";
        case DamegeSource::disc:
            return "disc";
        case DamegeSource::melee:
            return "melee";
        case DamegeSource::explosion:
            return "explosion";
        case DamegeSource::outofbounds:
            return "outofbounds";
        case DamegeSource::fire:
            return "fire";
        case DamegeSource::counterdamage:
            return "counterdamage";
    }
    // Reached only by a value outside the named ones. With no default case, compilers can warn
    // when a new source lacks its name.
    return "none";
}

// Null when the hero has no property or one of another type. The getters below then answer level 1
// and zero experience, and the setters do nothing.
PlayerProperty* HeroProperty(const Actor& hero)
{
    return dynamic_cast<PlayerProperty*>(hero.property.get());
}

std::int32_t HeroLevel(const Actor& hero)
{
    const PlayerProperty* p = HeroProperty(hero);
    return p != nullptr ? p->Level : 1;
}

void HeroLevel(Actor& hero, std::int32_t level)
{
    if (PlayerProperty* p = HeroProperty(hero))
    {
        p->Level = level;
    }
}

Fixed HeroExp(const Actor& hero)
{
    const PlayerProperty* p = HeroProperty(hero);
    return p != nullptr ? p->EXP() : Fixed::Zero();
}

void HeroFinalExp(Actor& hero, Fixed exp)
{
    if (PlayerProperty* p = HeroProperty(hero))
    {
        // Writes the field directly, past the EXP setter that HeroAddExp goes through.
        p->exp = exp;
    }
}

void HeroAddExp(Actor& hero, Fixed gain)
{
    if (PlayerProperty* p = HeroProperty(hero))
    {
        p->EXP(p->EXP() + gain);
    }
}

}  // namespace GamePlay::World
