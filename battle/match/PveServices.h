#pragma once

#include "core/util/KeyValueRecords.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{
class Actor;
class BattleContext;
}  // namespace GamePlay

namespace GamePlay::World
{

/// Where a monster belongs: its monster-map row, its wave (brush group) and its place in the wave.
struct MonsterPlace
{
    std::int32_t mapId = 0;
    std::int32_t group = -1;
    std::int32_t index = -1;
};

/// The seeded loot rolls of a PvE match (the monsters' drop manager answers): the same seed and the
/// same sequence of requests give the same loot.
class ILootRolls
{
public:
    virtual ~ILootRolls() = default;
    virtual void Initialize(std::int32_t seed) = 0;
    /// (item id, count) pairs in pick order; none when the id has no row or the roll yields nothing.
    virtual std::optional<std::vector<IntKeyValue>> GetLoot(std::int32_t lootId) = 0;
    virtual void Dispose() = 0;
};

/// The map events and lucky wheels the PvE rules start (the map objects' event system answers). Each
/// started event pauses the battle, announces "MAP.MAP_EVENT_TRIGGER", opens its dialog and ends with
/// "MAP.MAP_EVENT_COMPLETE".
class IPveMapEvents
{
public:
    virtual ~IPveMapEvents() = default;
    /// param: a powerup series id for an upgrade offer, -1 otherwise.
    virtual void ApplyEvent(const MapEventCfg* row, std::int32_t param) = 0;
    /// Draws and maybe shows a wheel; `done` hears whether it was shown, then the event completes.
    virtual void Turntable(bool skip, float prob, float bigProb, const std::vector<std::int32_t>& itemIds,
                           const std::vector<std::int32_t>& itemNums,
                           const std::vector<std::int32_t>& smallRight,
                           const std::vector<std::int32_t>& bigRight, std::function<void(bool)> done) = 0;
    /// The row of the event in progress, or none.
    virtual const MapEventCfg* CurrentEvent() const = 0;
};

/// Map events for a battle without the map objects' event system: an event is announced and completes
/// at once, a wheel is never shown.
class InstantMapEvents : public IPveMapEvents
{
public:
    void ApplyEvent(const MapEventCfg* row, std::int32_t param) override;
    void Turntable(bool skip, float prob, float bigProb, const std::vector<std::int32_t>& itemIds,
                   const std::vector<std::int32_t>& itemNums, const std::vector<std::int32_t>& smallRight,
                   const std::vector<std::int32_t>& bigRight, std::function<void(bool)> done) override;
    const MapEventCfg* CurrentEvent() const override { return current_; }

private:
    const MapEventCfg* current_ = nullptr;
};

/// The PvE rules' seams beyond the match's own services, in the battle context's slot (Current()): the
/// monster target tells where its monsters belong and rolls their loot, the map objects run the map
/// events. Each empty one has the stated fallback.
struct PveServices
{
    /// Where a monster belongs; none for an actor that is not a monster. The stand-in monsters of a local
    /// match answer without it.
    std::function<std::optional<MonsterPlace>(const Actor& monster)> monsterPlace;
    /// Without rolls no monster drops loot and no first clear is rewarded.
    ILootRolls* loot = nullptr;
    /// Without an event system every map event completes at once.
    IPveMapEvents* mapEvents = nullptr;
    /// The lobby events a map event may publish beyond the "Battle.Map." ones (levels are content, and
    /// the lobby bus also carries log-out and purchase events).
    std::vector<std::string> allowedEventNames;

    static PveServices& Current();
    std::optional<MonsterPlace> PlaceOf(const Actor& monster) const;
    IPveMapEvents& MapEvents() { return mapEvents != nullptr ? *mapEvents : instant_; }
    bool IsAllowedEventName(std::string_view name) const;

private:
    InstantMapEvents instant_;
};

}  // namespace GamePlay::World
