#pragma once

#include "lobby/heroes/ILHeroNeighbours.h"

#include <cstdint>
#include <functional>
#include <map>

namespace Quillmere::UI
{

/// The heroes' neighbours as the lobby has them today: module unlocks come from the unlock service; the
/// hero league from its table; the guide through `guiding`; held items are counted from the role info and the
/// rewards (currencies as the items linked to them) until the inventory is bound in this place; the player,
/// parts, treasures, shop and battle answer with the defaults until their systems forward here. Main thread
/// only.
class ILLobbyHeroNeighbours : public ILHeroNeighbours
{
public:
    /// Binds the one lobby instance (the start object does, before the hero systems start).
    static void Install();

    bool IsUnlockCache(std::int32_t moduleId) const override;
    /// Whether a guide step runs, as `guiding` answers; false while it is unset.
    bool IsGuiding() const override { return guiding && guiding(); }
    std::int32_t GetItemCountByItemID(std::int32_t itemId) const override;
    void ReciveItemList(std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubItem> items) override;
    void ReciveCurrency(std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubResource> list) override;
    void ReciveDropItem(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards) override;
    /// The hero league rule from the table until the league system forwards here.
    const ILCharacterLeagueLevelCfg* GetCharacterLevelCfgByTrophy(std::int32_t trophies) const override
    {
        return LeagueRowOf(trophies);
    }

    /// The last "CharacterLeagueLevel" row whose `beginMedal` the trophies reach, else the first row; null
    /// for an empty table.
    static const ILCharacterLeagueLevelCfg* LeagueRowOf(std::int32_t trophies);
    /// The item a currency is held as (type 1, linked to the resource type); 0 for none.
    static std::int32_t ItemOfResource(std::int32_t resourceType);

    /// The guide is the hall's, above the heroes: the start object fills this so the hero offers hear it.
    static inline std::function<bool()> guiding;

private:
    void Resource(std::int32_t resourceType, std::int64_t value);

    std::map<std::int32_t, std::int64_t> held_;
};

}  // namespace Quillmere::UI
