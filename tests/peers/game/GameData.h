#pragma once

#include "tests/peers/game/GameCampaignData.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace dm::tests::peers::game
{

/// An item row as the peer needs it: resources (type 1) count by their `linkId`, the rest by item id.
struct ItemRow
{
    std::int32_t id = 0;
    std::int32_t type = 0;
    std::int32_t linkId = 0;
};

/// A commodity row: what it gives and what it costs.
struct CommodityRow
{
    std::int32_t id = 0;
    std::vector<std::int32_t> itemIds;
    std::vector<std::int32_t> itemNums;
    std::int32_t storeTabId = 0;
    std::int32_t purchaseLimit = -1;  ///< -1: no limit
    std::int32_t currencyType = 0;    ///< 1 gold, 2 diamonds, 3 real money, 4 an advert, 5 free
    std::int32_t price = 0;
    std::int32_t purchaseId = 0;   ///< the "Purchase" row of a real-money commodity
    std::int32_t generalPara = 0;  ///< the growth-fund shop's stage
    std::int32_t sortId = 0;       ///< its place in its shop's list
    /// A bundle's packs: buying it buys one of each.
    std::vector<std::int32_t> includeGift;
};

/// A growth-fund row: its type and stage, its condition (condition row id, then the thresholds), and
/// the common and advanced rewards.
struct FundRow
{
    std::int32_t id = 0;
    std::int32_t type = 0;
    std::int32_t stage = 0;
    std::vector<std::int32_t> condition;
    std::vector<std::pair<std::int32_t, std::int32_t>> common;
    std::vector<std::pair<std::int32_t, std::int32_t>> advanced;
};

/// A shop row: whether its goods renew each UTC day, and its refreshes.
struct StoreTabRow
{
    std::int32_t id = 0;
    bool daily = false;
    bool canRefresh = false;
    std::int32_t freeTimes = 0;
};

/// A head-icon row: open from the first log-in when it names no unlock condition.
struct HeadRow
{
    std::int32_t id = 0;
    bool open = false;
};

/// The constants of the "Const" table the answers use.
struct Constants
{
    std::int32_t accountDeleteProcessDay = 7;
    std::int32_t bindAccountReward = 0;
    /// The month card's daily reward: item and count.
    std::vector<std::pair<std::int32_t, std::int32_t>> monthCardDailyRewards;
    /// The advert purchases of a day the viewing award needs, and what it gives.
    std::int32_t viewingCumulativeNum = 0;
    /// Treasure-raid fights a role may buy a day.
    std::int32_t treasureRaidDailyBuyTimes = 3;
    std::vector<std::pair<std::int32_t, std::int32_t>> viewingCumulativeReward;
};

/// A hero row: what unlocking it costs, its trial reward, and its level rows by level.
struct HeroRow
{
    std::int32_t id = 0;
    bool enable = false;
    std::vector<std::int32_t> synthesisItemIds;
    std::vector<std::int32_t> synthesisItemNums;
    bool openTrial = false;
    std::int32_t trialAwardItemId = 0;
    std::int32_t trialAwardItemNum = 0;
    struct Level
    {
        std::int32_t id = 0;  ///< the "CharacterLv" row
        std::vector<std::int32_t> itemIds;
        std::vector<std::int32_t> itemNums;
    };
    /// By level, from 1.
    std::map<std::int32_t, Level> levels;
};

/// A hero-trial offer row.
struct HeroTrialRow
{
    std::int32_t id = 0;
    std::int32_t commodityId = 0;
    std::int32_t durationDays = 0;
    /// The normal chapter whose start offers the trial hero, and that hero's model (0: none).
    std::int32_t chapter = 0;
    std::int32_t heroModel = 0;
};

/// A part model: its seat and what resolving one yields.
struct PartRow
{
    std::int32_t id = 0;
    std::int32_t position = 0;
    std::vector<std::int32_t> yieldIds;
    std::vector<std::int32_t> yieldNums;
};

/// What raising a seat to a level costs.
struct CostRow
{
    std::vector<std::int32_t> itemIds;
    std::vector<std::int32_t> itemNums;
};

/// A treasure model: its kind, highest star and synthesis cost.
struct TreasureRow
{
    std::int32_t id = 0;
    std::int32_t position = 0;
    std::int32_t initialStar = 1;
    std::int32_t maxStar = 1;
    CostRow synthesis;
};

/// What the battle answers read: the Match rows, the battle chests and their loot, and the constants.
struct BattleRules
{
    struct LootItem
    {
        std::int32_t itemId = 0;
        std::int32_t weight = 0;
        std::int32_t numUpper = 0;
    };
    struct Loot
    {
        std::int32_t type = 0;
        std::vector<std::int32_t> randomLootIds;
    };
    /// Match row -> whether it is a league match.
    std::map<std::int32_t, bool> matches;
    /// Match row -> its room: the players it holds and its team count (0: every one for itself).
    std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> rooms;
    /// Chest id -> its loot ids by campaign progress.
    std::map<std::int32_t, std::vector<std::int32_t>> chests;
    std::map<std::int32_t, Loot> loots;
    std::map<std::int32_t, std::vector<LootItem>> lootItems;
    /// The treasure raid's damage thresholds -> the loot each grants.
    std::map<std::int64_t, std::int32_t> raidLoots;
    std::int32_t scoreType = 0;
    std::int32_t scorePerChest = 1;
    std::int32_t maxOpens = 1;
    std::int32_t fullChests = 1;
    std::int32_t victoryScore = 1;
    std::int32_t defeatScore = 1;
    std::vector<std::int32_t> cumulativeChestIds;
    /// The resource item of the chest score (0 when the item table has none).
    std::int32_t scoreItem = 0;
    /// Chests a cycle must open before each cumulative chest, in cumulative-chest order.
    std::vector<std::int32_t> cumulativeThresholds;
    /// The item that skips a chest's cooldown, and the skips a cycle allows.
    std::int32_t removeCdItem = 0;
    std::int32_t removeCdLimit = 0;
};

/// A daily mission: its target count, its reward, as (item id, count) pairs, and the event that counts
/// toward it ("BattleEnd": every battle whose end is reported).
struct DailyMissionRow
{
    std::int32_t id = 0;
    std::int32_t target = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> rewards;
    std::string event;
};
/// A vitality chest: the vitality resource type it asks for, how much, and its reward.
struct VitalityChestRow
{
    std::int32_t id = 0;
    std::int32_t askType = 0;
    std::int32_t askVitality = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> rewards;
};
/// A sign-in day of the seven-day sign-in (activity 1's group): its day number and reward.
struct SigninRow
{
    std::int32_t day = 0;
    std::int32_t item = 0;
    std::int32_t count = 0;
};
/// A main (grow) mission that is open: its chapter, target and reward.
struct GrowMissionRow
{
    std::int32_t id = 0;
    std::int32_t chapter = 0;
    std::int32_t target = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> rewards;
};
/// A mission chapter and its award, in table order.
struct MissionChapterRow
{
    std::int32_t id = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> rewards;
};
/// Stamina's rules from the "Const" table: the cap regeneration stops at, minutes per point, what a
/// campaign chapter (or its sweep) and a tower entry cost, and what a day's diamond purchases and free
/// tries give and allow.
struct StaminaRules
{
    std::int32_t type = 23;
    std::int32_t item = 1023;
    std::int32_t cap = 1;
    std::int32_t recoverMinutes = 1;
    std::int32_t chapterCost = 0;
    std::int32_t towerCost = 0;
    std::int32_t buyNum = 1;
    std::int32_t buyDailyLimit = 1;
    std::int32_t buyPrice = 1;
    std::int32_t advertNum = 1;
    std::int32_t advertDailyLimit = 1;
    std::int32_t dailyVitalityType = 25;
    std::int32_t weekVitalityType = 26;
};
/// The gold exchange's rules from the "Const" table: a day's diamond purchases (the price by the ones
/// already made, the last standing past the list) and free tries, and the gold one gives by the chapters'
/// progress index (the amount of index - 1, the last past the list, the first below it).
struct GoldRules
{
    std::int32_t type = 18;
    std::int32_t item = 0;
    std::vector<std::int32_t> prices;
    std::vector<std::int32_t> amounts;
    std::int32_t buyDailyLimit = 1;
    std::int32_t advertDailyLimit = 1;
};
/// A campaign level: its chapter's number, its position there, and its level reward per model.
struct CampaignLevelRow
{
    std::int32_t id = 0;
    std::int32_t chapterNum = 0;
    std::int32_t position = 0;
    std::vector<std::int32_t> normalIds;
    std::vector<std::int32_t> normalNums;
    std::vector<std::int32_t> hardIds;
    std::vector<std::int32_t> hardNums;
};

/// A lotto of the "DrawLotto" table as the peer runs it: its ticket and cost, its free draws a UTC day,
/// its stage loop and guarantee, and its prizes.
struct LottoRow
{
    std::int32_t id = 0;
    std::int32_t freeTimes = 0;
    std::int64_t stageDurationMs = 0;
    std::int32_t costItem = 0;
    std::int32_t costNum = 1;
    std::int32_t mustGuarantee = 0;
    std::vector<std::int32_t> prizes;
};
/// A stage award of the "DrawLottoStageAward" table.
struct LottoStageAwardRow
{
    std::int32_t id = 0;
    std::vector<std::int32_t> itemIds;
    std::vector<std::int32_t> itemNums;
    std::int32_t askLottoNum = 0;
};
/// The diamond prices of one and of ten advanced tickets ("Const").
struct LottoTicketPrices
{
    std::int32_t ticket = 438;
    std::int32_t once = 1;
    std::int32_t ten = 1;
};

/// A reward of the trophy road ("TrophyReward"): the trophies it needs and what it gives.
struct TrophyRewardRow
{
    std::int32_t id = 0;
    std::int32_t trophy = 0;
    std::vector<std::int32_t> itemIds;
    std::vector<std::int32_t> itemNums;
};

/// What a new role starts with.
struct Seed
{
    struct Count
    {
        std::int32_t id = 0;
        std::int64_t count = 0;
    };
    std::string namePrefix = "Player";
    std::int32_t headIconId = 1;
    std::int32_t characterId = 1;
    std::vector<Count> items;  ///< resources given by their item id, counted into their type
    std::vector<std::int32_t> heroes;
    /// Part models owned from the start, one part each (none unless the seed names them).
    std::vector<std::int32_t> parts;
    /// Treasure models owned from the start, at their initial star.
    std::vector<std::int32_t> treasures;
    /// Hero-trial offers held from the start, by "HeroTrial" id; each runs for its row's days from the
    /// role's making (none unless the seed names them).
    std::vector<std::int32_t> heroTrialOffers;
    std::int32_t trophy = 0;
    std::int32_t dan = 1;
    /// Days of month card owned from the start (0: none).
    std::int32_t monthCardDays = 0;
    /// Campaign progress from the start: chapter type (1 normal, 2 hard), furthest chapter and level.
    struct Progress
    {
        std::int32_t type = 1;
        std::int32_t chapter = 0;
        std::int32_t level = 0;
    };
    std::vector<Progress> chapters;
    /// Mission progress from the start, by mission id: the daily missions' of the role's first day and
    /// the main missions' (claimed by neither).
    std::vector<Count> dailyMissions;
    std::vector<Count> growMissions;
};

/// The peer's read of the sample tables (the JSON sources under content/tables) and of a seed file.
/// Files that are missing or not what the peer expects throw std::runtime_error naming the file.
class GameData
{
public:
    static constexpr std::int32_t kResourceItemType = 1;
    static constexpr std::int32_t kGoldItem = 85;
    static constexpr std::int32_t kDiamondItem = 86;

    GameData(const std::filesystem::path& tables, const std::filesystem::path& seedFile);

    const ItemRow* Item(std::int32_t id) const;
    const CommodityRow* Commodity(std::int32_t id) const;
    const HeroRow* Hero(std::int32_t id) const;
    const std::vector<HeroTrialRow>& HeroTrials() const { return heroTrials_; }
    const HeroTrialRow* HeroTrial(std::int32_t id) const;
    /// The first item of a type, 0 when none.
    std::int32_t FirstItemOfType(std::int32_t type) const;
    /// Challenge chapter ids in ascending order.
    const std::vector<std::int32_t>& ChallengeChapters() const { return challengeChapters_; }
    int ChapterCount() const { return chapterCount_; }
    /// A level listed in a chapter, or null.
    const CampaignLevelRow* CampaignLevel(std::int32_t id) const;
    /// The level count of the campaign chapter of that number; 0 for a number the table lacks.
    std::int32_t ChapterLevels(std::int32_t chapterNum) const
    {
        const auto it = chapterLevels_.find(chapterNum);
        return it == chapterLevels_.end() ? 0 : it->second;
    }
    /// The progress index a campaign chapter of that number stands for once broken, in the normal
    /// (column 0) or hard (1) model; 0 for a number or column the table lacks.
    std::int32_t ChapterProgress(std::int32_t chapterNum, std::size_t column) const
    {
        const auto it = chapterProgress_.find(chapterNum);
        return it == chapterProgress_.end() || it->second.size() <= column ? 0 : it->second[column];
    }
    /// The "Head" rows in table order.
    const std::vector<HeadRow>& Heads() const { return heads_; }
    const Constants& Consts() const { return consts_; }
    const Seed& NewRole() const { return seed_; }
    const PartRow* Part(std::int32_t id) const;
    /// The cost of raising `seat` to `level`, or null at the last level.
    const CostRow* SlotCost(std::int32_t seat, std::int32_t level) const;
    const TreasureRow* Treasure(std::int32_t id) const;
    /// The cost of raising a treasure to `star`, or null when the table has no such star.
    const CostRow* StarCost(std::int32_t treasure, std::int32_t star) const;
    std::int32_t MaxTreasurePlans() const { return maxTreasurePlans_; }
    /// The novice guide's step ids by group, each in serial order ("Guide").
    const std::map<std::int32_t, std::vector<std::int32_t>>& GuideGroups() const { return guideGroups_; }
    const BattleRules& Battle() const { return battle_; }
    /// The shop rows by id, and a shop's commodities in id order.
    const std::map<std::int32_t, StoreTabRow>& StoreTabs() const { return storeTabs_; }
    std::vector<const CommodityRow*> CommoditiesOf(std::int32_t storeTab) const;
    /// The commodity a store product code buys (any bundle's code), or null.
    const CommodityRow* CommodityOfProduct(const std::string& code) const;
    const std::vector<DailyMissionRow>& DailyMissions() const { return dailyMissions_; }
    const DailyMissionRow* DailyMission(std::int32_t id) const;
    const VitalityChestRow* VitalityChest(std::int32_t id) const;
    const StaminaRules& Stamina() const { return stamina_; }
    const GoldRules& Gold() const { return gold_; }
    /// The sign-in days of the seven-day sign-in, in day order.
    const std::vector<SigninRow>& SigninDays() const { return signinDays_; }
    /// The open main missions in table order, and the chapters in table order.
    const std::vector<GrowMissionRow>& GrowMissions() const { return growMissions_; }
    const std::vector<MissionChapterRow>& MissionChapters() const { return missionChapters_; }
    /// The resource item counted into a resource type, 0 when none.
    std::int32_t ResourceItem(std::int32_t type) const;
    /// The challenge tower and the adventure.
    const CampaignModes& Campaign() const { return campaign_; }
    const std::vector<LottoRow>& Lottos() const { return lottos_; }
    const LottoRow* Lotto(std::int32_t id) const;
    const LottoStageAwardRow* LottoStageAward(std::int32_t id) const;
    const LottoTicketPrices& LottoTickets() const { return lottoTickets_; }
    const TrophyRewardRow* TrophyReward(std::int32_t id) const;
    /// The item counted into the trophy currency ("Const" `seasonMedalType`), 0 when none.
    std::int32_t TrophyItem() const { return trophyItem_; }
    /// The growth-fund rows in table order, and one by id (null when the table lacks it).
    const std::vector<FundRow>& Funds() const { return funds_; }
    const FundRow* Fund(std::int32_t id) const;
    /// The kind (`conditionTypes`) of a condition row, 0 when the table lacks it.
    std::int32_t ConditionKind(std::int32_t conditionId) const;

private:
    std::map<std::int32_t, ItemRow> items_;
    std::map<std::int32_t, CommodityRow> commodities_;
    std::vector<FundRow> funds_;
    std::map<std::int32_t, std::int32_t> conditionKinds_;
    std::map<std::int32_t, HeroRow> heroes_;
    std::vector<HeroTrialRow> heroTrials_;
    std::vector<std::int32_t> challengeChapters_;
    int chapterCount_ = 0;
    std::map<std::int32_t, std::int32_t> chapterLevels_;
    std::map<std::int32_t, std::vector<std::int32_t>> chapterProgress_;
    std::map<std::int32_t, CampaignLevelRow> campaignLevels_;
    std::vector<HeadRow> heads_;
    Constants consts_;
    Seed seed_;
    std::map<std::int32_t, PartRow> parts_;
    std::map<std::pair<std::int32_t, std::int32_t>, CostRow> slotCosts_;
    std::map<std::int32_t, TreasureRow> treasures_;
    std::map<std::pair<std::int32_t, std::int32_t>, CostRow> starCosts_;
    std::int32_t maxTreasurePlans_ = 0;
    std::map<std::int32_t, std::vector<std::int32_t>> guideGroups_;
    std::map<std::int32_t, StoreTabRow> storeTabs_;
    std::map<std::string, std::int32_t> productCommodities_;
    /// The new role's start from the seed file: every number whole and in range, every hero, item, part,
    /// treasure, head and dan one the tables hold; anything else throws, naming the file and the field.
    void ReadSeed(const std::filesystem::path& seedFile, const std::vector<std::int32_t>& dans);
    void LoadShops(const std::filesystem::path& tables);
    void LoadPartsAndTreasures(const std::filesystem::path& tables);
    BattleRules battle_;
    void LoadBattle(const std::filesystem::path& tables);
    void LoadActivities(const std::filesystem::path& tables);
    void LoadCampaignModes(const std::filesystem::path& tables);
    CampaignModes campaign_;
    std::vector<DailyMissionRow> dailyMissions_;
    std::vector<VitalityChestRow> vitalityChests_;
    StaminaRules stamina_;
    GoldRules gold_;
    void LoadLottos(const std::filesystem::path& tables);
    void LoadFunds(const std::filesystem::path& tables);
    std::vector<LottoRow> lottos_;
    std::vector<LottoStageAwardRow> lottoStageAwards_;
    LottoTicketPrices lottoTickets_;
    std::vector<TrophyRewardRow> trophyRewards_;
    std::int32_t trophyItem_ = 0;
    std::vector<SigninRow> signinDays_;
    std::vector<GrowMissionRow> growMissions_;
    std::vector<MissionChapterRow> missionChapters_;
};

}  // namespace dm::tests::peers::game
