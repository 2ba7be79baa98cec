#pragma once

#include "battle/ai/BotServices.h"
#include "battle/match/MatchServices.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/world/BattleScheduler.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace GamePlay
{
class BattleContext;
}

namespace GamePlay::World
{

/// The match's pickups are the map objects' collectables.
class MatchCollectables : public ICollectables
{
public:
    Entity* Create(const DropCfg& cfg, dm::engine::fixmath::FloatVector3 position) override;
    void SetExpValue(Entity& collectable, std::int32_t value) override;
    void SetFly(Entity& collectable, Actor& target) override;
    const DropCfg* RespawnRowOf(const Entity& collectable) const override;
    /// Only an item pickup takes one (a drop row may name another kind).
    void SetItem(Entity& collectable, std::int32_t itemId, std::int32_t count) override;
};

/// The map objects' hero seam over the hero itself: the teleporter lockout and the match experience
/// are the hero's own (its head bar shows a pickup); any other actor keeps the seam's defaults.
class HeroMapObjects : public IMapObjectHeroes
{
public:
    bool CanUseTeleportal(const Actor& hero) const override;
    void CanUseTeleportal(Actor& hero, bool value) override;
    void AddExp(Actor& hero, dm::engine::fixmath::Fixed amount) override;
    dm::engine::fixmath::Fixed Exp(const Actor& hero) const override;
};

/// What the map objects ask of a hero, answered by the match: powerup admission and the upgrade rule's
/// next level, beside the hero's own lockout and experience.
class MatchMapObjectHeroes : public HeroMapObjects
{
public:
    /// A bot's difficulty bonus plus the bot modifiers' pickup bonus; none for a human hero.
    std::optional<float> BotExpFactor(const Actor& hero) const override;
    std::optional<std::int32_t> NextLevelExp(const Actor& hero) const override;
    bool AppendPowerup(const Actor& hero, const SkillSeriesCfg& series) const override;
};

/// The map events' dialogs for a battle nobody watches: each is answered as a player would, a drawn
/// number of real seconds after it opened (the battle is paused meanwhile, so the answer waits in real
/// time): a powerup the hero may take, an answer, or a plain close; a wheel stops after two seconds.
/// Draws come from the battle's "mapEventPolicy" stream, so the answers replay from the seed.
class ScriptedMapEvents : public IMapEventDialogs
{
public:
    static constexpr std::string_view kStream = "mapEventPolicy";

    explicit ScriptedMapEvents(BattleContext& context) : context_(context) {}

    void Open(const MapEventDialog& dialog) override;
    void OpenTurntable(const TurntableSpin& spin) override;
    const SkillSeriesCfg* PlannedPowerup() const override { return planned_; }
    const std::vector<std::string>& Log() const { return log_; }
    /// The running match's "map_event" record of an answer: the options, the ones taken marked.
    static void Track(const MapEventCfg& row, const AnalyticsRows& selected);
    /// The same record from each option's id and whether it was taken (1) or not (0).
    static void TrackOptions(const MapEventCfg& row,
                             const std::vector<std::pair<std::int32_t, std::int32_t>>& options);
    /// One winning cell of a wheel: the entry's id, type and count.
    struct WheelWin
    {
        std::int32_t id = 0;
        std::int32_t type = 0;
        std::int32_t count = 0;
    };
    /// The running match's "turnable" record of a wheel's wins, in result order: a series' "skill_id",
    /// an item's "item_id" and "item_num".
    static void TrackWheel(const std::vector<WheelWin>& wins);

private:
    /// Gives the answer drawn at the opening: a series id or an answer's index (-1: none), after its
    /// analytics record (`selected`: the options, the one taken marked).
    void Answer(std::string_view window, std::int32_t choice, const MapEventCfg* row,
                const AnalyticsRows& selected);
    static void TrackWheel(const TurntableSpin& spin);

    BattleContext& context_;
    std::vector<std::string> log_;
    const SkillSeriesCfg* planned_ = nullptr;
};

/// The map objects of a match: installed, their templates read beside the level folder, and the
/// match's collectables, heroes and scripted dialogs registered. A context slot.
struct MatchMapObjects
{
    explicit MatchMapObjects(BattleContext& context) : dialogs(context) {}

    MatchCollectables collectables;
    MatchMapObjectHeroes heroes;
    ScriptedMapEvents dialogs;
};

/// The live experience orbs of the match's drop rule, in its order, as many as fit; the count written.
std::size_t MatchExpPickups(std::span<BotPickup> out);
/// The tilt of the level's plant of that collider; 0 for any other collider.
float MatchPlantTilt(dm::engine::physics::ColliderHandle plant);

}  // namespace GamePlay::World
