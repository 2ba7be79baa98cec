#pragma once

#include "lobby/heroes/ILHeroNeighbours.h"

namespace Quillmere::UI
{

/// The heroes' neighbours in the running lobby: every read goes to the system that owns it (the player's
/// current hero, the inventory and currencies, the part and treasure systems, the league, the unlocks,
/// the guide, the shop and the battle system's hero trial). Main thread only.
class ILHeroLobbyNeighbours : public ILHeroNeighbours
{
public:
    /// Binds the one lobby instance (the start does, before the hero systems start).
    static void Install();

    std::int64_t CharacterId() const override;
    void SetCharacterId(std::int64_t id) override;

    std::int32_t GetItemCountByItemID(std::int32_t itemId) const override;
    void ReciveDropItem(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards) override;
    void ShowDropUI(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards) override;

    std::span<ILPartData* const> GetPartList() const override;
    std::span<ILPartData* const> GetPartsDataBySeat(std::int32_t seat) const override;
    ILPartData* GetPartInfo(std::int64_t partId) const override;
    void CollectionPartProperties(ILPropertyEntries& entries) const override;
    void CollectionSimplePartProperties(const ILPartData& part, ILPropertyEntries& entries,
                                        bool isContainRandomProperty) const override;
    std::int32_t CalculatePartExtraPower() const override;
    std::int32_t SingleCalculatePartExtraPower(const ILPartData& part) const override;
    void SetPartPower(ILPartData& part, std::int32_t power) const override;

    void CollectionTreasureProperties(ILPropertyEntries& entries) const override;
    void CollectionTreasurePveProperties(ILPropertyEntries& entries) const override;

    const ILCharacterLeagueLevelCfg* GetCharacterLevelCfgByTrophy(std::int32_t trophies) const override;

    bool IsUnlockCache(std::int32_t moduleId) const override;
    bool IsGuiding() const override;
    void CommodityExhibitionComplete() override;

    void BuyCommodity(std::int32_t commodityId, std::int32_t count) override;
    std::int32_t HeroTrialBattleId() const override;
    void SetHeroTrialBattleId(std::int32_t id) override;
};

}  // namespace Quillmere::UI
