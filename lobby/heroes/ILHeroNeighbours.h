#pragma once

#include "lobby/base/define/ILNeighbours.h"
#include "lobby/heroes/ILPropertySet.h"

#include <cstdint>
#include <span>

struct ILCharacterLeagueLevelCfg;

namespace Com::Quillmere::Drakmoor2::Protocol::Msg
{
class SubItem;
class SubResource;
class SubRewards;
}  // namespace Com::Quillmere::Drakmoor2::Protocol::Msg

namespace Quillmere::UI
{

/// The part system's record of an owned part; the hero code only passes it back to the part system.
class ILPartData;

/// What the hero systems use of the rest of the lobby: the player's current hero, held items and rewards,
/// worn parts and owned treasures, the hero league, module unlocks, the guide and the battle's hero trial.
/// The lobby binds one implementation that forwards to those systems; until a system is there the
/// defaults below answer as a lobby without it would (nothing held, worn or owned, every module open).
/// Main thread only.
class ILHeroNeighbours : public ILNeighbours<ILHeroNeighbours>
{
public:
    virtual ~ILHeroNeighbours() = default;

    /// Binds as ILNeighbours does, and points the shared views' hero reads at the neighbours.
    static void Bind(ILHeroNeighbours* neighbours);

    // The player: the id of the current hero.
    virtual std::int64_t CharacterId() const { return characterId_; }
    virtual void SetCharacterId(std::int64_t id) { characterId_ = id; }

    // Items and rewards.
    virtual std::int32_t GetItemCountByItemID(std::int32_t /*itemId*/) const { return 0; }
    /// The role's items and currencies as the role info lists them (a lobby with an inventory keeps
    /// them there and ignores these).
    virtual void ReciveItemList(std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubItem> /*items*/)
    {
    }
    virtual void ReciveCurrency(
        std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubResource> /*list*/)
    {
    }
    /// Applies a reward record; the default hands its hero list to the roster as a reward.
    virtual void ReciveDropItem(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards);
    /// Shows a reward record (new heroes first, then the reward window).
    virtual void ShowDropUI(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& /*rewards*/) {}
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
    virtual std::span<ILPartData* const> GetPartList() const { return {}; }
    virtual std::span<ILPartData* const> GetPartsDataBySeat(std::int32_t /*seat*/) const { return {}; }
    virtual ILPartData* GetPartInfo(std::int64_t /*partId*/) const { return nullptr; }
    /// Appends the entries of every worn part (base, random properties, seat level bonus).
    virtual void CollectionPartProperties(ILPropertyEntries& /*entries*/) const {}
    /// Appends one part's entries, its random properties only when asked.
    virtual void CollectionSimplePartProperties(const ILPartData& /*part*/, ILPropertyEntries& /*entries*/,
                                                bool /*isContainRandomProperty*/) const
    {
    }
    /// The power of the random properties of all worn parts, or of one part.
    virtual std::int32_t CalculatePartExtraPower() const { return 0; }
    virtual std::int32_t SingleCalculatePartExtraPower(const ILPartData& /*part*/) const { return 0; }
    /// Stores a part's rated combat power.
    virtual void SetPartPower(ILPartData& /*part*/, std::int32_t /*power*/) const {}

    // Treasures.
    /// Appends the base entries of every owned treasure and of the star rows it reached.
    virtual void CollectionTreasureProperties(ILPropertyEntries& /*entries*/) const {}
    /// Appends the PvE entries of the current plan's treasures and of their star rows.
    virtual void CollectionTreasurePveProperties(ILPropertyEntries& /*entries*/) const {}

    // The hero league: the rank row of a trophy count, or null.
    virtual const ILCharacterLeagueLevelCfg* GetCharacterLevelCfgByTrophy(std::int32_t /*trophies*/) const
    {
        return nullptr;
    }

    // Module unlocks, the guide and the battle system.
    virtual bool IsUnlockCache(std::int32_t /*moduleId*/) const { return true; }
    virtual bool IsGuiding() const { return false; }
    /// The guide hears that a shown commodity offer was closed.
    virtual void CommodityExhibitionComplete() {}

    // The shop: buys `count` of a commodity (the shop system's one purchase entry); without a shop it is
    // refused and logged.
    virtual void BuyCommodity(std::int32_t commodityId, std::int32_t count);
    /// The battle system's "HeroTrial" id of the last campaign battle started with a trial offer (0: none).
    virtual std::int32_t HeroTrialBattleId() const { return heroTrialBattleId_; }
    virtual void SetHeroTrialBattleId(std::int32_t id) { heroTrialBattleId_ = id; }

private:
    std::int64_t characterId_ = 0;
    std::int32_t heroTrialBattleId_ = 0;
};

}  // namespace Quillmere::UI
