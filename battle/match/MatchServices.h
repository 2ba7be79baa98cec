#pragma once

#include "engine/loop/Routine.h"

#include "core/events/EventData.h"
#include "core/flow/ILifecycleApplication.h"

#include "battle/entity/Actor.h"
#include "battle/entity/DamageDefine.h"
#include "battle/entity/PlayerProperty.h"
#include "battle/entity/VerifyInfo.h"
#include "battle/world/PlayerBattleRecordData.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace GamePlay
{
class BattleContext;
}

namespace GamePlay::World
{

/// Frame-rate quality levels of the quality settings.
enum class FrameQualityType : std::int32_t
{
    Low = 0,
    Medium = 1,
    Hight = 2,
};

/// Why a match is left.
enum class LeaveMatchType : std::int32_t
{
    MatchEnd = 0,
    Leave = 1,
    HostLeave = 2,
    MatchStarted = 3,
    QuitApp = 4,
};

/// A list of small records of numbers, each its keys in order ("selected_info", "reward_info").
using AnalyticsRows = std::vector<std::vector<std::pair<std::string, std::int64_t>>>;
/// One value of an analytics parameter set.
using AnalyticsValue = std::variant<std::int64_t, std::string, AnalyticsRows>;
/// An analytics parameter set, keys in name order.
using AnalyticsParams = std::map<std::string, AnalyticsValue, std::less<>>;

/// What the match shows, plays and tracks beyond the battle helpers: camera targets, wipes, effects,
/// sounds, the loading screen, the frame-rate quality and analytics. The battle presentation implements
/// it; without one (a headless battle) nothing is shown and the wipes end at once.
class IMatchPresentation
{
public:
    virtual ~IMatchPresentation() = default;

    virtual void ResetCamera() {}
    virtual void AddCameraTarget(Entity& /*target*/, float /*influence*/, float /*duration*/) {}
    virtual void RemoveCameraTarget(Entity& /*target*/, float /*duration*/) {}
    virtual void RemoveAllCameraTargets(float /*duration*/) {}
    /// The wipes of the battle view, in real time (they run while the battle clock stands).
    virtual dm::engine::loop::Routine InterludeOut();
    virtual dm::engine::loop::Routine InterludeIn();
    virtual dm::engine::loop::Routine VictoryIn();
    /// The loading screen closes.
    virtual void EndLoading() {}
    virtual void HideAllBars() {}
    /// The current level's scene object and the physics parent hide (the result window opened).
    virtual void HideArena() {}
    virtual void PlayLevelUpEffect(Actor& /*hero*/) {}
    virtual void Play2DSound(std::int32_t /*audioId*/) {}
    virtual void Play3DSound(std::int32_t /*audioId*/, Entity& /*at*/) {}
    /// Every scene light of the current level goes off.
    virtual void SwitchOffLevelLights() {}
    virtual void SetFrameQuality(FrameQualityType /*quality*/) {}
    /// A battle action of a hero ("kill", "dead", "inbattle_levelup", ...).
    virtual void TrackPlayerAction(std::string_view /*action*/, const AnalyticsParams& /*params*/) {}
    /// An analytics event ("map_event", ...).
    virtual void Track(std::string_view /*event*/, const AnalyticsParams& /*params*/) {}
    virtual void TrackPerformance(std::int32_t /*fps*/) {}
    /// The background music of the audio table, unless it already plays.
    virtual void PlayBackgroundMusic(std::int32_t /*audioId*/) {}
    /// The victory flourish of a chapter's last door.
    virtual void PlayVictoryFlourish() {}
    /// The lock-on marker over `owner`'s view at `scale` times its size; none hides it.
    virtual void ShowLockOnMarker(Entity* /*owner*/, float /*scale*/) {}
};

/// A presentation that hands every call on to the one it wraps (none: nothing happens), for sinks that
/// add to the battle presentation (sounds, analytics) without taking its place.
class ForwardingMatchPresentation : public IMatchPresentation
{
public:
    IMatchPresentation* inner = nullptr;
    IMatchPresentation& Inner()
    {
        static IMatchPresentation none;
        return inner != nullptr ? *inner : none;
    }

    void ResetCamera() override { Inner().ResetCamera(); }
    void AddCameraTarget(Entity& target, float influence, float duration) override
    {
        Inner().AddCameraTarget(target, influence, duration);
    }
    void RemoveCameraTarget(Entity& target, float duration) override
    {
        Inner().RemoveCameraTarget(target, duration);
    }
    void RemoveAllCameraTargets(float duration) override { Inner().RemoveAllCameraTargets(duration); }
    dm::engine::loop::Routine InterludeOut() override { return Inner().InterludeOut(); }
    dm::engine::loop::Routine InterludeIn() override { return Inner().InterludeIn(); }
    dm::engine::loop::Routine VictoryIn() override { return Inner().VictoryIn(); }
    void EndLoading() override { Inner().EndLoading(); }
    void HideAllBars() override { Inner().HideAllBars(); }
    void HideArena() override { Inner().HideArena(); }
    void PlayLevelUpEffect(Actor& hero) override { Inner().PlayLevelUpEffect(hero); }
    void Play2DSound(std::int32_t audioId) override { Inner().Play2DSound(audioId); }
    void Play3DSound(std::int32_t audioId, Entity& at) override { Inner().Play3DSound(audioId, at); }
    void SwitchOffLevelLights() override { Inner().SwitchOffLevelLights(); }
    void SetFrameQuality(FrameQualityType quality) override { Inner().SetFrameQuality(quality); }
    void TrackPlayerAction(std::string_view action, const AnalyticsParams& params) override
    {
        Inner().TrackPlayerAction(action, params);
    }
    void Track(std::string_view event, const AnalyticsParams& params) override
    {
        Inner().Track(event, params);
    }
    void TrackPerformance(std::int32_t fps) override { Inner().TrackPerformance(fps); }
    void PlayBackgroundMusic(std::int32_t audioId) override { Inner().PlayBackgroundMusic(audioId); }
    void PlayVictoryFlourish() override { Inner().PlayVictoryFlourish(); }
    void ShowLockOnMarker(Entity* owner, float scale) override { Inner().ShowLockOnMarker(owner, scale); }
};

/// The battle dialogs the match opens and, for the powerup choice and the guide, waits on. The battle
/// HUD implements them with windows; headless battles use the scripted UI policy (ScriptedUiPolicy).
/// Without one nothing is shown and a waiting choice stays open.
/// A powerup pick the dialogs made: the series the hero could take, the offer drawn out of them (in
/// offer order) and the one taken. `number` counts the picks of the battle from 1.
struct PowerupPick
{
    std::vector<const SkillSeriesCfg*> candidates;
    std::vector<const SkillSeriesCfg*> offer;
    const SkillSeriesCfg* chosen = nullptr;
    std::int32_t number = 0;
};

class IMatchDialogs
{
public:
    virtual ~IMatchDialogs() = default;

    /// The end-of-time count-down: `title` with the remaining seconds rounded up; closes itself after
    /// `duration` seconds of battle time.
    virtual void ShowCountDown(std::string_view /*title*/, float /*remaining*/, float /*duration*/) {}
    /// The round-title dialog shows the text of `key` for `seconds`.
    virtual void ShowRoundTitle(std::string_view /*key*/, float /*seconds*/) {}
    /// The local hero's death dialog, then (0.8 s later) the count-down `key` from `seconds`.
    virtual void ShowDeath(std::string_view /*countDownKey*/, float /*seconds*/) {}
    /// The compact powerup dialog for the local hero: it offers powerups and takes picks until the
    /// hero has no waiting choice left (IMatchHeroes::WaitUpgradePowerupCount).
    virtual void OpenPowerupChoice(Actor& /*hero*/) {}
    virtual void ClosePowerupChoice() {}
    /// True while the compact powerup dialog is open.
    virtual bool IsPowerupChoiceOpen() const { return false; }
    /// The last pick made in the compact powerup dialog; null before the first (or when the player picks).
    virtual const PowerupPick* LastPowerupPick() const { return nullptr; }

    /// A PvE level's title: the boss warning, or the level's number ("BreakThrough_UI_01").
    virtual void ShowLevelTitle(bool /*boss*/, std::int32_t /*level*/, float /*seconds*/) {}
    /// The revive offer with its count-down; `answer` hears once whether it was taken. Without a
    /// dialog nobody can take it: it is refused at once.
    virtual void OpenRespawn(float /*countdown*/, std::function<void(bool)> answer)
    {
        if (answer)
        {
            answer(false);
        }
    }
    /// The parts a level's monsters dropped, as their drop records.
    virtual void OpenDropParts(const std::vector<std::shared_ptr<VerifyInfo>>& /*records*/) {}
    /// The tutorial's safety tip, page by page; `done` is called after the last page (at once without
    /// a dialog).
    virtual void OpenTutorialSafe(const std::vector<std::string>& /*pages*/, std::function<void()> done)
    {
        if (done)
        {
            done();
        }
    }
    /// The powerup dialog with exactly these series on offer (the tutorial's guide chose them).
    virtual void OpenAssignedPowerups(Actor& /*hero*/, const std::vector<std::int32_t>& /*series*/) {}
};

/// What the match reads and writes of a hero beyond the actor and its statistics record: its match
/// records, killer, HUD lines, waiting powerup choices and the powerup offers. The default
/// (FallbackMatchHeroes) keeps the records and counters itself; the hero and the skill manager take
/// them over when they are there.
class IMatchHeroes
{
public:
    using Record = std::shared_ptr<PlayerBattleRecordData>;

    virtual ~IMatchHeroes() = default;
    /// The hero's record of the current round; never null for a hero.
    virtual Record CurRecord(Actor& hero) = 0;
    /// The sum of the hero's round records.
    virtual Record TotalRecord(Actor& hero) = 0;
    /// How the hero was killed last.
    virtual DamegeSource KillerType(const Actor& hero) const = 0;
    /// Powerup choices the hero still has to make.
    virtual std::int32_t& WaitUpgradePowerupCount(Actor& hero) = 0;
    /// The logged powerup choices of the hero, in key order.
    virtual const std::map<std::int32_t, std::int32_t>& GetLogSkill(Actor& hero) = 0;
    /// The hero's ultimate powerup id, or -1.
    virtual std::int32_t UltimateId(const Actor& hero) const = 0;
    /// Up to `count` powerup series offered to the hero out of `candidates` (in offer order), into
    /// `offer` (its room kept for the next offer).
    virtual void RandomPowerups(Actor& hero, const std::vector<const SkillSeriesCfg*>& candidates,
                                std::int32_t count, std::vector<const SkillSeriesCfg*>& offer) = 0;
    std::vector<const SkillSeriesCfg*> RandomPowerups(Actor& hero,
                                                      const std::vector<const SkillSeriesCfg*>& candidates,
                                                      std::int32_t count)
    {
        std::vector<const SkillSeriesCfg*> offer;
        RandomPowerups(hero, candidates, count, offer);
        return offer;
    }
    /// The compact dialog's offer: the enabled series the hero may take now (table order) into
    /// `candidates`, and up to `count` of them drawn as RandomPowerups does into `offer`.
    void OfferPowerups(Actor& hero, std::int32_t count, std::vector<const SkillSeriesCfg*>& candidates,
                       std::vector<const SkillSeriesCfg*>& offer);
    /// A powerup the hero chose in the powerup dialog (counted into GetLogSkill).
    virtual void LogChooseSkill(Actor& hero, std::int32_t seriesId) = 0;
    /// Whether the hero may gain (or raise) the series now.
    virtual bool AppendPowerup(const Actor& hero, const SkillSeriesCfg& series) const = 0;
    /// A new round began (its records start from zero).
    virtual void OnRoundStart(std::int32_t /*round*/, const std::vector<Actor*>& /*players*/) {}

    virtual void ShowAlert(Actor& /*hero*/, std::string_view /*key*/) {}
    virtual void RefreshLevelHUD(Actor& /*hero*/) {}
    virtual void PickupExpHUD(Actor& /*hero*/, float /*amount*/) {}
    virtual void ShowHeadBar(Actor& hero, bool show);
    virtual void ShowLocalPlayerSign(Actor& hero, float seconds);
    /// Every powerup of the hero is enabled (at the arena's appearance).
    virtual void EnableAllPowerup(Actor& /*hero*/) {}
};

/// The match's default hero access: a hero (GamePlay::Player) keeps its own records, killer and HUD, and
/// its skill manager (SkillMgr) its waiting and logged powerup choices, its ultimate and its offers
/// (AbilityRandomMgr). For any other actor the match keeps them itself: one record per round, the
/// counters, and offers drawn from the candidates in a random order of the battle's "offers" stream.
class FallbackMatchHeroes : public IMatchHeroes
{
public:
    explicit FallbackMatchHeroes(BattleContext& context);

    void ShowAlert(Actor& hero, std::string_view key) override;
    void RefreshLevelHUD(Actor& hero) override;
    void PickupExpHUD(Actor& hero, float amount) override;
    void EnableAllPowerup(Actor& hero) override;

    Record CurRecord(Actor& hero) override;
    Record TotalRecord(Actor& hero) override;
    DamegeSource KillerType(const Actor& hero) const override;
    std::int32_t& WaitUpgradePowerupCount(Actor& hero) override;
    const std::map<std::int32_t, std::int32_t>& GetLogSkill(Actor& hero) override;
    std::int32_t UltimateId(const Actor& hero) const override;
    using IMatchHeroes::RandomPowerups;
    void RandomPowerups(Actor& hero, const std::vector<const SkillSeriesCfg*>& candidates, std::int32_t count,
                        std::vector<const SkillSeriesCfg*>& offer) override;
    bool AppendPowerup(const Actor& hero, const SkillSeriesCfg& series) const override;
    void LogChooseSkill(Actor& hero, std::int32_t seriesId) override;
    void OnRoundStart(std::int32_t round, const std::vector<Actor*>& players) override;

    /// The dead state's record of the killer type (the hero keeps it when it is there).
    void SetKillerType(const Actor& hero, DamegeSource type) { killers_[hero.guid] = type; }

private:
    struct Rounds
    {
        std::map<std::int32_t, Record> byRound;
        Record total;
        std::int32_t waiting = 0;
        std::map<std::int32_t, std::int32_t> logged;
    };
    Rounds& Of(const Actor& hero);

    BattleContext& context_;
    std::int32_t round_ = 1;
    std::map<std::int64_t, Rounds> heroes_;
    std::map<std::int64_t, DamegeSource> killers_;
};

/// How the match makes and drives the level's collectables; the map objects' target supplies it. Without
/// one no collectable is made.
class ICollectables
{
public:
    virtual ~ICollectables() = default;
    /// A collectable of the drop row at the position, set up with its row; none when it cannot be made.
    virtual Entity* Create(const DropCfg& cfg, dm::engine::fixmath::FloatVector3 position) = 0;
    virtual void SetExpValue(Entity& collectable, std::int32_t value) = 0;
    /// The collectable flies to the hero.
    virtual void SetFly(Entity& collectable, Actor& target) = 0;
    /// The drop row of an experience pickup that asks for a new one when collected; else none.
    virtual const DropCfg* RespawnRowOf(const Entity& collectable) const = 0;
    /// An item pickup carries that item and count.
    virtual void SetItem(Entity& collectable, std::int32_t itemId, std::int32_t count) = 0;
};

/// The bots' strength modifiers of a PvP match (the bot target's modifier manager answers). Without one
/// the bots get no modifiers.
class IBotModifiers
{
public:
    virtual ~IBotModifiers() = default;
    /// Picks the modifier row of the match (at the PvP runner's set-up).
    virtual void InitModifier() = 0;
    virtual void ModifierAIsLevel() {}
    /// The extra random powerups a bot gains at set-up (its whole part counts).
    virtual float abiliy_count_modifier() const = 0;
};

/// The match's part of a battle: its presentation, dialogs and hero access. A context slot; the battle
/// host fills what it has (a real HUD, the scripted UI policy); the hero access defaults to the
/// fallback.
struct MatchServices
{
    explicit MatchServices(BattleContext& context);

    IMatchPresentation* view = nullptr;
    IMatchDialogs* dialogs = nullptr;
    ICollectables* collectables = nullptr;
    IBotModifiers* botModifiers = nullptr;
    /// The monster-map row a monster was made from; none for other actors (the monster target fills it).
    std::function<const MonsterMapCfg*(const Actor& monster)> monsterMapOf;

    IMatchPresentation& View() { return view != nullptr ? *view : none_; }
    /// A presentation is installed: only then are analytics parameters worth making.
    bool Tracked() const { return view != nullptr; }
    IMatchDialogs& Dialogs() { return dialogs != nullptr ? *dialogs : noDialogs_; }
    IMatchHeroes& Heroes() { return heroes != nullptr ? *heroes : fallback_; }
    /// Installed by the hero's target when it keeps the records itself; null uses the fallback.
    IMatchHeroes* heroes = nullptr;

    /// The calling thread's battle's.
    static MatchServices& Current();

private:
    IMatchPresentation none_;
    IMatchDialogs noDialogs_;
    FallbackMatchHeroes fallback_;
};

/// The match's events to and from the lobby: on the process's core bus for the main thread's battle
/// (BattleEngine::coreBus), else on this battle's own list, which headless hosts and the scripted UI
/// policy use. One of the two, never both, so an event is heard once. A context slot.
class MatchEvents
{
public:
    using Handler = std::function<void(Quillmere::Core::EventData&)>;
    using Token = std::uint64_t;

    explicit MatchEvents(BattleContext& context);
    ~MatchEvents();
    MatchEvents(const MatchEvents&) = delete;
    MatchEvents& operator=(const MatchEvents&) = delete;

    static MatchEvents& Current();

    /// A pooled record of the battle with its type set.
    std::shared_ptr<Quillmere::Core::EventData> Make(std::string_view type);
    void Publish(std::shared_ptr<Quillmere::Core::EventData> ev);
    void Publish(std::string_view type);
    Token Subscribe(std::string_view type, Handler handler);
    void Unsubscribe(Token token);

private:
    struct Entry
    {
        Token token = 0;
        std::string type;
        std::shared_ptr<Handler> handler;
        // The core-bus subscription, when made there.
        bool onCoreBus = false;
    };
    bool CoreBus() const;

    BattleContext& context_;
    std::vector<Entry> entries_;
    Token next_ = 0;
};

/// The application life-cycle listeners of one battle (the running match): the host tells them when the
/// application pauses, resumes and quits. A context slot.
class MatchLifecycle
{
public:
    void AddLifecycler(Quillmere::Core::ILifecycleApplication* listener);
    void RemoveLifecycler(Quillmere::Core::ILifecycleApplication* listener);
    /// Each listener of this moment, first added first.
    void OnPause(bool paused);
    void Quit();
    std::size_t Count() const { return listeners_.size(); }

private:
    std::vector<Quillmere::Core::ILifecycleApplication*> listeners_;
};

/// The member name of a damage source ("disc", "melee", ...), as analytics write it.
std::string_view DamegeSourceName(DamegeSource source);

/// The hero's statistics record, or none for an actor that is not a hero.
PlayerProperty* HeroProperty(const Actor& hero);
/// The hero's in-match level (1 without a record).
std::int32_t HeroLevel(const Actor& hero);
void HeroLevel(Actor& hero, std::int32_t level);
/// The experience the hero holds within its level.
dm::engine::fixmath::Fixed HeroExp(const Actor& hero);
/// Stores the experience without announcing it (the upgrade rule's write).
void HeroFinalExp(Actor& hero, dm::engine::fixmath::Fixed exp);
/// Announces a new experience value ("AbilityTriggerType.OnEXPChanged"); the upgrade rule stores it.
void HeroAddExp(Actor& hero, dm::engine::fixmath::Fixed gain);

}  // namespace GamePlay::World
