#pragma once

#include "engine/fixmath/EngineRandom.h"
#include "engine/fixmath/FloatVector3.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{

class BattleContext;
class Monster;

namespace World
{
class GameWorld;
}

/// Every draw of the monsters' behaviour trees (chance tests, wander and patrol points) comes from
/// this stream of the battle.
inline constexpr std::string_view kMonsterTreeStream = "monsterTrees";

/// The monster's scene object as content would give it: the damage collider's radius over the
/// physics collider's.
struct MonsterTemplate
{
    float damageRadiusRate = 1.2f;
};

/// Where the monsters' content is read from in a battle without packaged assets.
struct MonsterContent
{
    /// The folder holding "Designer/<tree>.bytes" (the behaviour trees).
    std::string textFolder = "content/assets/HotfixRes/TextAsset";
};

/// The monsters of one battle (a context slot): the living ones in creation order for their trees'
/// step, the dead ones waiting for their projectiles to land, and the trees' clock. Main thread.
class MonsterBattle
{
public:
    explicit MonsterBattle(BattleContext& context);
    static MonsterBattle& Current();

    void Join(Monster& monster);
    void Leave(Monster& monster);
    /// The monster's removal waits until its last projectile has landed.
    void AwaitLanding(Monster& monster);

    /// One step of the monsters' minds: while the battle is being played, every running tree of a
    /// living monster ticks once (the step is its frame time), then waiting removals complete.
    void Step(float dt);

    /// The trees' clock in milliseconds: it counts the steps the trees were ticked in, so a
    /// timestamp task measures battle time and a battle replays the same.
    std::int64_t ClockMs() const;
    dm::engine::fixmath::EngineRandom& Random();
    const std::vector<Monster*>& monsters() const { return monsters_; }
    std::size_t AwaitingLanding() const { return landing_.size(); }

    /// The monster a factory makes: body, colliders, Init and Setup. None, with a log line naming the
    /// row, for a placement or monster row that is missing or cannot make a body.
    std::shared_ptr<Monster> Make(World::GameWorld& world, std::int32_t mapId, std::int32_t group,
                                  std::int32_t index, dm::engine::fixmath::FloatVector3 position,
                                  bool go) const;
    /// Why the rows of a placement cannot make a monster, or none.
    static std::optional<std::string> CheckRows(std::int32_t mapId);

    MonsterTemplate monsterTemplate;

private:
    BattleContext& context_;
    std::vector<Monster*> monsters_;
    std::vector<Monster*> landing_;
    std::int64_t steps_ = 0;
    int walking_ = 0;
    bool holes_ = false;
};

}  // namespace GamePlay
