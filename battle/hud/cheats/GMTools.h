#pragma once

#include <cstdint>

namespace GamePlay
{
class Actor;
}

namespace Quillmere::Tool
{

/// The developers' battle cheats, reached from the operator console. Each acts only in a
/// development-testing channel and only while a battle runs; otherwise it does nothing.
class GMTools
{
public:
    /// The local hero takes no damage (heals still count).
    static bool Invincible();
    static void Invincible(bool on);

    /// The bot count of the local configuration; nothing in the battle reads it. Without a bound field
    /// it reads 5 and ignores a write.
    static int AICount();
    static void AICount(int count);
    /// The configuration's field behind AICount (the lobby binds it).
    static inline int* botCountField = nullptr;

    /// Every living monster, then every living opponent of the local hero, takes one hit of its whole
    /// HP credited to the local hero; team-mates are spared.
    static void KillAllEnemy();
    /// Ends the match at once with that result (-1 defeated, 0 draw, 1 victory).
    static void MatchEnd(int result);
    /// The player gains the powerup series (ids below 1 do nothing).
    static void AddSkill(int skillID, std::int64_t guid);
    /// The player gets that much experience.
    static void AddExp(int expValue, std::int64_t guid);
    /// The player with that role id, or the local hero for guid <= 0 (when there is one).
    static GamePlay::Actor* FindPlayer(std::int64_t guid);

private:
    static bool Allowed();
};

}  // namespace Quillmere::Tool
