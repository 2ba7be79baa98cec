#include "tables/blob/TableMgr.h"
#include "tables/content/BlobValidator.h"
#include "tables/content/JsonCells.h"

#include "lobby/base/tables/LobbyBlob.h"
#include "lobby/base/tables/LootPreview.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecordJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>

#include "LobbyFixture.h"

namespace dm::lobby::tables
{
namespace
{

using namespace testing;
using dm::tables::JsonCells;

// What a column left out of a source reads as: zero, false or the empty text; lists stay null.
nlohmann::json Empty(int type)
{
    using dm::tables::TypeCode;
    switch (static_cast<TypeCode>(type))
    {
        case TypeCode::Int:
        case TypeCode::Long:
        case TypeCode::Float:
            return 0;
        case TypeCode::Bool:
            return false;
        case TypeCode::String:
        case TypeCode::Timestamp:
            return "";
        default:
            return nullptr;
    }
}

// A source row as the blob gives it back: every column of the schema, in order, through the cell codec.
nlohmann::ordered_json Normalised(const nlohmann::json& row, const dm::tables::TableSchema& table)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const dm::tables::ColumnSchema& column : table.columns)
    {
        const std::string name(column.name);
        const nlohmann::json& cell =
            row.contains(name) && !row[name].is_null() ? row[name] : Empty(column.type);
        out[name] = JsonCells::ToJson(JsonCells::FromJson(cell, column.type));
    }
    return out;
}

class LobbySampleContent : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { blob_ = CompileLobby(SampleDir()); }
    void SetUp() override { LoadLobby(blob_); }

    static inline std::vector<std::uint8_t> blob_;
};

TEST_F(LobbySampleContent, PassesTheValidatorAndTheLoadCheck)
{
    const std::vector<dm::tables::Violation> violations =
        dm::tables::BlobValidator::Validate(TableMgr::Store(), LobbySchema());
    std::vector<std::string> lines;
    for (const auto& v : violations)
    {
        lines.push_back(v.Describe());
    }
    EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
    EXPECT_TRUE(CheckLobbyBlob().ok());
    EXPECT_EQ(LobbySchema().tables.size(), 90u);  // 89 tables and the constants row
}

TEST_F(LobbySampleContent, EveryRowOfEveryTableReadsBackAsItsSourceSpellsIt)
{
    for (const dm::tables::TableSchema& table : LobbySchema().tables)
    {
        if (table.constants)
        {
            continue;
        }
        const std::string name(table.name);
        const std::vector<nlohmann::json> rows = SourceRows(SampleDir(), name);
        ASSERT_FALSE(rows.empty()) << name << " has no sample rows";
        EXPECT_EQ(TableMgr::GetCount(name), static_cast<std::int32_t>(rows.size())) << name;
        for (const nlohmann::json& row : rows)
        {
            const std::int32_t id = row.at("ID").get<std::int32_t>();
            EXPECT_EQ(ILRecordJson(name, id), Normalised(row, table)) << name << " row " << id;
        }
    }
}

TEST_F(LobbySampleContent, EveryConstantHoldsItsSourceValue)
{
    ASSERT_TRUE(ILConstCfg::Init().ok());
    const dm::tables::TableSchema* consts = dm::tables::FindTableSchema(LobbySchema(), "Const");
    ASSERT_NE(consts, nullptr);
    EXPECT_EQ(ILConstJson(), Normalised(SourceRows(SampleDir(), "Const").at(0), *consts));
    EXPECT_EQ(ILConstCfg::ID(), 1);
    EXPECT_FLOAT_EQ(ILConstCfg::DiscPushbackFactor(), 0.8f);  // column 10 of the lobby's order
    EXPECT_EQ(ILConstCfg::coinPrice(), dm::tables::IntArray(std::vector<std::int32_t>{10, 20, 40}));
    EXPECT_FALSE(ILConstCfg::autoAttackTipAgain().has_value());
    EXPECT_EQ(ILConstCfg::battleSeasonStartTime().dateTime,
              std::chrono::sys_days(std::chrono::year(2026) / 1 / 5));
}

// What the sample gives the windows to read, so none of their faults hides behind it.
TEST_F(LobbySampleContent, GivesTheHallsMatchOpponentsAndTreasuresOfBothKindsWithASkill)
{
    ASSERT_TRUE(ILConstCfg::Init().ok());
    // The hall's and the league's BATTLE button start match row 7.
    const ILMatchCfg* hallMatch = ILCfgMgr::GetILMatchCfg(7);
    ASSERT_NE(hallMatch, nullptr);
    EXPECT_GE(hallMatch->matchLimitPlayer, 2) << "a room of one is an instant victory";

    const std::int32_t main = ILConstCfg::mainTreasureType();
    const std::int32_t vice = ILConstCfg::viceTreasureType();
    EXPECT_NE(main, vice);
    // A plan's five slots: the main one, numbered as its kind, and four vice slots with a condition each.
    ASSERT_TRUE(ILConstCfg::viceTreasurePositionsUnlockCondition().has_value());
    EXPECT_EQ(ILConstCfg::viceTreasurePositionsUnlockCondition()->size(), 4U);
    std::map<std::int32_t, int> kinds;
    const ILTreasureCfg* skilled = nullptr;
    for (const ILTreasureCfg* row : ILCfgMgr::GetILTreasureCfgList())
    {
        ++kinds[row->position];
        if (row->skillID != 0 && skilled == nullptr)
        {
            skilled = row;
        }
    }
    EXPECT_GE(kinds[main], 1);
    EXPECT_GE(kinds[vice], 1);
    ASSERT_NE(skilled, nullptr);
    const ILSkillSeriesCfg* series = ILCfgMgr::GetILSkillSeriesCfg(skilled->skillID);
    ASSERT_NE(series, nullptr) << "a treasure's skill is a skill series";
    ASSERT_TRUE(series->skillIDs.has_value());
    ASSERT_GE(series->skillIDs->size(), static_cast<std::size_t>(skilled->initialStar));
    EXPECT_NE(
        ILCfgMgr::GetILPowerupCfg((*series->skillIDs)[static_cast<std::size_t>(skilled->initialStar - 1)]),
        nullptr)
        << "its powerup at the treasure's first star";
}

// A hero takes into a battle only the series whose usableMatch lists its match type: a type left out
// levels the hero up with nothing to offer.
TEST_F(LobbySampleContent, EveryMatchTypeTheLobbyStartsOffersPowerups)
{
    std::map<std::int32_t, std::string> types = {{6, "Breakthrough"},
                                                 {7, "BreakthroughTutorial"},
                                                 {8, "Challenge"},
                                                 {9, "TreasureZone"},
                                                 {10, "HeroTrial"}};
    for (const ILMatchCfg* row : ILCfgMgr::GetILMatchCfgList())
    {
        types.emplace(row->MatchType, "match row " + std::to_string(row->ID));
    }
    const auto usableIn = [](const ILSkillSeriesCfg& series, std::int32_t type)
    {
        return series.enable && series.usableMatch.has_value() &&
               std::find(series.usableMatch->begin(), series.usableMatch->end(), type) !=
                   series.usableMatch->end();
    };
    for (const auto& [type, name] : types)
    {
        int offered = 0;
        for (const ILSkillSeriesCfg* series : ILCfgMgr::GetILSkillSeriesCfgList())
        {
            offered += series->usingType == 0 && usableIn(*series, type) ? 1 : 0;
        }
        EXPECT_GE(offered, 3) << "match type " << type << " (" << name << "): the reels need three series";
    }
    // A chapter narrows the hero's series to its own: each of them must reach its battles.
    for (const ILChapterCfg* chapter : ILCfgMgr::GetILChapterCfgList())
    {
        for (const std::int32_t id : chapter->usableSkills.value_or(std::vector<std::int32_t>{}))
        {
            const ILSkillSeriesCfg* series = ILCfgMgr::GetILSkillSeriesCfg(id);
            ASSERT_NE(series, nullptr) << "chapter " << chapter->ID << " series " << id;
            EXPECT_TRUE(usableIn(*series, 6) && usableIn(*series, 7))
                << "chapter " << chapter->ID << " series " << id;
        }
    }
}

// The sample server's new role: the powerups it owns are the only ones its battles offer.
TEST_F(LobbySampleContent, TheSampleServersNewRoleOwnsPowerupsToChooseFrom)
{
    ASSERT_TRUE(ILConstCfg::Init().ok());
    std::ifstream in(DM_PEER_SEED_FILE);
    ASSERT_TRUE(in) << DM_PEER_SEED_FILE;
    const nlohmann::json seed = nlohmann::json::parse(in);
    std::vector<std::int32_t> owned;
    for (const nlohmann::json& item : seed.value("items", nlohmann::json::array()))
    {
        const ILItemCfg* row = ILCfgMgr::GetILItemCfg(item.at("itemId").get<std::int32_t>());
        ASSERT_NE(row, nullptr) << item.dump();
        if (row->type == ILConstCfg::skillType())
        {
            owned.push_back(row->linkId);
        }
    }
    // A skill item names the series it unlocks.
    int offered = 0;
    for (const std::int32_t id : owned)
    {
        const ILSkillSeriesCfg* series = ILCfgMgr::GetILSkillSeriesCfg(id);
        ASSERT_NE(series, nullptr) << "skill item of series " << id;
        offered += series->enable && series->usingType == 0 ? 1 : 0;
    }
    EXPECT_GE(offered, 3) << "the reels need three series";
}

TEST_F(LobbySampleContent, UnionKeysFindTheRecordsOfTheirIds)
{
    EXPECT_EQ(ILCfgMgr::GetILCharacterLvCfgByUnionKey(3, 2), ILCfgMgr::GetILCharacterLvCfg(1004));
    ASSERT_NE(ILCfgMgr::GetILSlotsLevelCostCfgByUnionKey(3, 2), nullptr);
    EXPECT_EQ(ILCfgMgr::GetILSlotsLevelCostCfgByUnionKey(3, 2)->ID, 32);
    EXPECT_EQ(ILCfgMgr::GetILTreasureStarUpgradeCfgByUnionKey(1, 2),
              ILCfgMgr::GetILTreasureStarUpgradeCfg(2));
    EXPECT_EQ(ILCfgMgr::GetILTreasureStarUpgradeCfgByUnionKey(1, 4), nullptr);  // past the highest star
    EXPECT_EQ(ILCfgMgr::GetILCharacterLvCfgByUnionKey(2, 3), nullptr);          // the halves do not swap
}

TEST_F(LobbySampleContent, ANestedLootPreviewsEveryShownRowAndSumsTheChestCounts)
{
    const LootPreview preview;
    std::vector<std::int32_t> ids;
    for (const ILLootItemCfg* row : preview.PossibleLoot(std::vector<std::int32_t>{3}))
    {
        ids.push_back(row->ID);
    }
    // Loot 3 holds node 2 (over leaf 1) and leaf 4, taken last child first; row 6 is not shown.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{4, 5, 1, 2, 3}));
    // Row 5 has weight 0; item 1002 comes from rows 4 and 2: 5 + 2.
    EXPECT_EQ(preview.ChestPreview(3), (std::vector<ItemCount>{{1002, 7}, {85, 300}, {1001, 20}, {1003, 1}}));
    const ILBattleChestCfg* chest = ILCfgMgr::GetILBattleChestCfg(1);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(LootPreview::ChestLootId(*chest, 3), 2);
}

}  // namespace
}  // namespace dm::lobby::tables
