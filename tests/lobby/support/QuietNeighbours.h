#pragma once

#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/player/ILPlayerNeighbours.h"
#include "lobby/shop/inventory/ILInventoryNeighbours.h"
#include "lobby/shop/store/ILShopNeighbours.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace dm::tests
{

/// The shop's neighbours of a lobby without adverts or a store: no free advertising, and an advert or a
/// payment asked for goes nowhere. A test's fake derives from it and takes what it watches.
class QuietShopNeighbours : public Quillmere::UI::ILShopNeighbours
{
public:
    bool IsFreeAdvertising() const override { return false; }
    void SetFreeAdvertising(bool /*free*/) override {}
    void ShowRewardedAdvert(std::int32_t /*rewardId*/, const std::string& /*targetId*/) override {}
    void BeginPayment(const Quillmere::UI::CommodityInfo& /*commodity*/) override {}
};

/// `Base`'s parts and treasures as a lobby without them has them: nothing owned, a part or treasure
/// reward dropped.
template <class Base>
class WithoutEquipment : public Base
{
public:
    void AddPart(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubPartInfo& /*part*/) override {}
    bool IsTreasureOwned(std::int32_t /*modelId*/) const override { return false; }
    std::int32_t TreasureInitialStar(std::int32_t /*modelId*/) const override { return 0; }
    void RaiseTreasure(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubTreasureInfo& /*treasure*/) override
    {
    }
    void AddTreasure(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubTreasureInfo& /*treasure*/) override
    {
    }
};

/// The inventory's neighbours of a lobby without equipment or reward windows: a display ends at once.
class QuietInventoryNeighbours : public WithoutEquipment<Quillmere::UI::ILInventoryNeighbours>
{
public:
    void OpenUnlockCharacterUI(const std::vector<std::int32_t>& /*modelIds*/, Done done) override { done(); }
    void OpenRewardUI(const std::vector<Quillmere::UI::ILDropData>& /*rows*/, Done done) override { done(); }
    void OpenDrawLottoRewardUI(const std::vector<Quillmere::UI::ILDropData>& /*rows*/, Done done) override
    {
        done();
    }
};

/// The player system's neighbours of a lobby with none of the features the role info feeds: what it
/// carries is dropped, a reward neither applied nor shown, and the stamina request never sent.
class QuietPlayerNeighbours : public Quillmere::UI::ILPlayerNeighbours
{
public:
    void ReciveItemList(std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubItem> /*items*/) override
    {
    }
    void ReciveSlotList(
        std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRolePartSlotInfo> /*slots*/) override
    {
    }
    void ReciveCurrency(
        std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubResource> /*list*/) override
    {
    }
    void SetTreasureWearState(std::int64_t /*planId*/) override {}
    void ReciveDropItem(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& /*rewards*/) override {}
    void ShowDropUI(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& /*rewards*/,
                    std::int32_t /*moduleType*/) override
    {
    }
    void SendRoleStrengthInfo(std::function<void()> /*success*/) override {}
};

/// The heroes' neighbours of a lobby with only the hero systems: nothing held, worn or owned, the
/// league's rank rows, every module open, no guide; a reward's heroes go to the roster and a purchase is
/// refused and logged. The current hero and the battle's trial id are kept here. A test's fake derives from
/// it and takes what it watches.
class QuietHeroNeighbours : public Quillmere::UI::ILHeroNeighbours
{
public:
    std::int64_t CharacterId() const override { return characterId_; }
    void SetCharacterId(std::int64_t id) override { characterId_ = id; }

    std::int32_t GetItemCountByItemID(std::int32_t /*itemId*/) const override { return 0; }
    void ReciveDropItem(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards) override;
    void ShowDropUI(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& /*rewards*/) override {}

    std::span<Quillmere::UI::ILPartData* const> GetPartList() const override { return {}; }
    std::span<Quillmere::UI::ILPartData* const> GetPartsDataBySeat(std::int32_t /*seat*/) const override
    {
        return {};
    }
    Quillmere::UI::ILPartData* GetPartInfo(std::int64_t /*partId*/) const override { return nullptr; }
    void CollectionPartProperties(Quillmere::UI::ILPropertyEntries& /*entries*/) const override {}
    void CollectionSimplePartProperties(const Quillmere::UI::ILPartData& /*part*/,
                                        Quillmere::UI::ILPropertyEntries& /*entries*/,
                                        bool /*isContainRandomProperty*/) const override
    {
    }
    std::int32_t CalculatePartExtraPower() const override { return 0; }
    std::int32_t SingleCalculatePartExtraPower(const Quillmere::UI::ILPartData& /*part*/) const override
    {
        return 0;
    }
    void SetPartPower(Quillmere::UI::ILPartData& /*part*/, std::int32_t /*power*/) const override {}

    void CollectionTreasureProperties(Quillmere::UI::ILPropertyEntries& /*entries*/) const override {}
    void CollectionTreasurePveProperties(Quillmere::UI::ILPropertyEntries& /*entries*/) const override {}

    /// The league's table rule, which needs no league state.
    const ILCharacterLeagueLevelCfg* GetCharacterLevelCfgByTrophy(std::int32_t trophies) const override;

    bool IsUnlockCache(std::int32_t /*moduleId*/) const override { return true; }
    bool IsGuiding() const override { return false; }
    void CommodityExhibitionComplete() override {}

    void BuyCommodity(std::int32_t commodityId, std::int32_t count) override;
    std::int32_t HeroTrialBattleId() const override { return heroTrialBattleId_; }
    void SetHeroTrialBattleId(std::int32_t id) override { heroTrialBattleId_ = id; }

private:
    std::int64_t characterId_ = 0;
    std::int32_t heroTrialBattleId_ = 0;
};

/// Binds quiet heroes' neighbours for its life, for a fixture that runs the hero systems without the harness.
class ScopedQuietHeroNeighbours
{
public:
    ScopedQuietHeroNeighbours() { Quillmere::UI::ILHeroNeighbours::Bind(&heroes); }
    ~ScopedQuietHeroNeighbours();
    ScopedQuietHeroNeighbours(const ScopedQuietHeroNeighbours&) = delete;
    ScopedQuietHeroNeighbours& operator=(const ScopedQuietHeroNeighbours&) = delete;

    QuietHeroNeighbours heroes;
};

/// Binds the quiet neighbours of each kind nobody bound; UnbindQuietNeighbours drops those still bound.
void BindQuietNeighbours();
void UnbindQuietNeighbours();
/// Installs the shops' real windows with no equipment behind them (nothing owned, such rewards dropped).
void InstallQuietShopWindows();

}  // namespace dm::tests
