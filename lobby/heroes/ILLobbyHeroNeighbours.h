#pragma once

#include "lobby/heroes/ILHeroNeighbours.h"

namespace Quillmere::UI
{

/// The heroes' neighbours as the lobby has them today: module unlocks come from the unlock service; the
/// hero league from its table; the player, items, parts, treasures, guide, shop and battle answer with
/// the defaults until their systems forward here. Main thread only.
class ILLobbyHeroNeighbours : public ILHeroNeighbours
{
public:
    /// Binds the one lobby instance (the start object does, before the hero systems start).
    static void Install();

    bool IsUnlockCache(std::int32_t moduleId) const override;
    /// The hero league rule from the table until the league system forwards here.
    const ILCharacterLeagueLevelCfg* GetCharacterLevelCfgByTrophy(std::int32_t trophies) const override
    {
        return LeagueRowOf(trophies);
    }

    /// The last "CharacterLeagueLevel" row whose `beginMedal` the trophies reach, else the first row; null
    /// for an empty table.
    static const ILCharacterLeagueLevelCfg* LeagueRowOf(std::int32_t trophies);
};

}  // namespace Quillmere::UI
