#pragma once

#include "lobby/heroes/ILHeroNeighbours.h"

namespace Quillmere::UI
{

/// The heroes' neighbours as the lobby has them today: module unlocks come from the unlock service; the
/// player, items, parts, treasures, league, guide, shop and battle answer with the defaults until their
/// systems forward here. Main thread only.
class ILLobbyHeroNeighbours : public ILHeroNeighbours
{
public:
    /// Binds the one lobby instance (the start object does, before the hero systems start).
    static void Install();

    bool IsUnlockCache(std::int32_t moduleId) const override;
};

}  // namespace Quillmere::UI
