#pragma once

#include "engine/fixmath/FixedVector2.h"

#include "battle/ability/editor/FolderTexts.h"
#include "battle/ai/Monster.h"

#include "tests/battle/ai/scenario/BotArena.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace monster_test
{

/// A PvE bot arena with the monsters and their abilities installed from the sample content, one hero (the
/// local player, standing still) and a log of the monster deaths the battle bus carried, each with the
/// loot its first loot id rolled.
class MonsterArena
{
public:
    explicit MonsterArena(bot_scenario::BotArenaDef def = DefaultDef());
    ~MonsterArena();

    static bot_scenario::BotArenaDef DefaultDef();

    /// A monster of the MonsterMap row at the point, going at once; none when the factory refused it.
    GamePlay::Monster* Spawn(std::int32_t mapId, float x, float y, bool go = true);
    void Step(int steps = 1) { arena.Step(steps); }
    GamePlay::Player& Hero() const { return arena.Hero(0); }
    std::uint64_t Hash() const { return arena.Hash(); }
    std::size_t MonsterCount() const;

    bot_scenario::BotArena arena;
    AbilitySystem::Editor::FolderTexts texts;
    std::vector<std::string> deaths;
};

}  // namespace monster_test
