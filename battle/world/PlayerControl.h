#pragma once

#include "engine/fixmath/FloatVector3.h"

#include "core/util/KeptCast.h"

#include "battle/entity/Actor.h"
#include "battle/entity/MatchDefinition.h"
#include "battle/world/PlayerStaticData.h"
#include "battle/world/WComponent.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GamePlay::World
{

class IMatchRunner;

/// The heroes of the battle, human and bot, made from the participant registry when the world is
/// initialised (the local player first) and kept until the world is disposed.
class PlayerControl : public WComponent
{
public:
    /// In creation order, the local player first when registered.
    std::vector<Actor*> players;
    std::int32_t botCount = 0;

    PlayerControl();

    /// The component's Init, then a hero for the local role id's entry and then for every other entry
    /// in registration order.
    void Init(IGameobject* igo) override;
    /// One hero from its record, parked at 1000 + 10 × its place in the list on both axes until it
    /// spawns. None, with a log line, when the factory or the character row is missing or the factory
    /// refuses it.
    Actor* CreatePlayer(const PlayerStaticData& data);
    /// Every hero's HUD and bot brain (BattleFactories::initPlayer); once, by the runner.
    void InitPlayers();
    /// Head bars hidden, every hero goes (1.5 s invulnerable, 0.3 s immovable), the human and bot
    /// counts, the head bars back 0.95 s later.
    void Start() override;

    /// The heroes of a team in list order, in a pooled list the caller releases.
    std::shared_ptr<std::vector<Actor*>> GetPlayers(TeamType team) const;
    /// The local player when it has that guid, else the first hero that has it, else none.
    Actor* GetPlayer(std::int64_t roleId) const;
    /// The key of the hero's score row and sight list: its team number in team matches, else its whole
    /// guid (two role ids that share their low 32 bits stay two rows).
    static std::int64_t GetRowID(const Actor& player);
    /// How many opponents still stand (teams with a living hero in a PvP runner with teams, living
    /// heroes otherwise); `player` is the last living hero in list order, or none.
    std::int32_t OpponentsLeftStandingNow(Actor*& player);
    /// The record a hero was made from; none for an actor this control did not make.
    const PlayerStaticData* StaticData(const Actor& player) const;
    bool IsBot(const Actor& player) const;

    /// Every hero's actor disabled.
    void CleanUpRound();
    /// Every hero, last to first, leaves the camera and is disposed; the world's local player is cleared.
    void Dispose() override;

private:
    struct Made
    {
        std::shared_ptr<Actor> actor;
        std::shared_ptr<PlayerStaticData> data;
    };
    std::vector<Made> made_;
    // The runner's cross-cast (asked several times a step).
    dm::core::KeptCast<const IMatchRunner> runner_;

    const IMatchRunner* Runner();
};

}  // namespace GamePlay::World
