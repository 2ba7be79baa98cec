#pragma once

#include "lobby/base/define/ILNeighbours.h"
#include "lobby/heroes/ILPropertySet.h"

#include <cstdint>
#include <span>

struct ILCharacterLeagueLevelCfg;

namespace Com::Quillmere::Drakmoor2::Protocol::Msg
{
class SubRewards;
}  // namespace Com::Quillmere::Drakmoor2::Protocol::Msg

namespace Quillmere::UI
{

/// The part system's record of an owned part; the hero code only passes it back to the part system.
class ILPartData;

/// What the hero systems use of the rest of the lobby: the player's current hero, held items and rewards,
/// worn parts and owned treasures, the hero league, module unlocks, the guide, the shop and the battle's
/// hero trial. Each read is answered by the system that owns it: the lobby's start binds the one
/// implementation (ILHeroLobbyNeighbours); a read with none bound is logged and stops. Main thread only.
class ILHeroNeighbours : public ILNeighbours<ILHeroNeighbours>
{
public:
    virtual ~ILHeroNeighbours() = default;

    /// Binds as ILNeighbours does, and points the shared views' hero reads at the neighbours.
    static void Bind(ILHeroNeighbours* neighbours);

    // The player: the id of the current hero.
    virtual std::int64_t CharacterId() const = 0;
    virtual void SetCharacterId(std::int64_t id) = 0;

    // Items and rewards.
    virtual std::int32_t GetItemCountByItemID(std::int32_t itemId) const = 0;
    /// Applies a reward record (its heroes go to the roster).
    virtual void ReciveDropItem(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards) = 0;
    /// Shows a reward record (new heroes first, then the reward window).
    virtual void ShowDropUI(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards) = 0;
    /// The same for the reward an answer may carry: a missing one changes and shows nothing.
    void ApplyRewards(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards* rewards)
    {
        if (rewards != nullptr)
        {
            ReciveDropItem(*rewards);
        }
    }
    void ShowRewards(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards* rewards)
    {
        if (rewards != nullptr)
        {
            ShowDropUI(*rewards);
        }
    }

    // Parts: the owned parts, all or of one seat, in the part system's order.
    virtual std::span<ILPartData* const> GetPartList() const = 0;
    virtual std::span<ILPartData* const> GetPartsDataBySeat(std::int32_t seat) const = 0;
    virtual ILPartData* GetPartInfo(std::int64_t partId) const = 0;
    /// Appends the entries of every worn part (base, random properties, seat level bonus).
    virtual void CollectionPartProperties(ILPropertyEntries& entries) const = 0;
    /// Appends one part's entries, its random properties only when asked.
    virtual void CollectionSimplePartProperties(const ILPartData& part, ILPropertyEntries& entries,
                                                bool isContainRandomProperty) const = 0;
    /// The power of the random properties of all worn parts, or of one part.
    virtual std::int32_t CalculatePartExtraPower() const = 0;
    virtual std::int32_t SingleCalculatePartExtraPower(const ILPartData& part) const = 0;
    /// Stores a part's rated combat power.
    virtual void SetPartPower(ILPartData& part, std::int32_t power) const = 0;

    // Treasures.
    /// Appends the base entries of every owned treasure and of the star rows it reached.
    virtual void CollectionTreasureProperties(ILPropertyEntries& entries) const = 0;
    /// Appends the PvE entries of the current plan's treasures and of their star rows.
    virtual void CollectionTreasurePveProperties(ILPropertyEntries& entries) const = 0;

    // The hero league: the rank row of a trophy count, or null.
    virtual const ILCharacterLeagueLevelCfg* GetCharacterLevelCfgByTrophy(std::int32_t trophies) const = 0;

    // Module unlocks, the guide and the battle system.
    virtual bool IsUnlockCache(std::int32_t moduleId) const = 0;
    virtual bool IsGuiding() const = 0;
    /// The guide hears that a shown commodity offer was closed.
    virtual void CommodityExhibitionComplete() = 0;

    /// The shop: buys `count` of a commodity (the shop system's one purchase entry).
    virtual void BuyCommodity(std::int32_t commodityId, std::int32_t count) = 0;
    /// The battle system's "HeroTrial" id of the last campaign battle started with a trial offer (0: none).
    virtual std::int32_t HeroTrialBattleId() const = 0;
    virtual void SetHeroTrialBattleId(std::int32_t id) = 0;
};

}  // namespace Quillmere::UI
