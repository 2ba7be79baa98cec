
/*
 * Feeds a small hand-written set of config tables to the lobby, has ILPlayerStaticDataMgr turn
 * them and a battle message into a PlayerStaticData, and compares the result with sums worked out
 * by hand. Data runs from Tables through Blob into the fixture's SetUp, which loads it before the
 * singletons start and then adds a two-hero roster. ServerInfo supplies the message a server would
 * send, and Check compares the lists and properties. The match type lives in the battle system
 * singleton, so it has to be set before an entry is built, and TearDown clears it for the next
 * test.
 */
#include "lobby/figures/ILPlayerStaticDataMgr.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroGiftSystem.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/result/ILBattleSystem.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/lobby/support/QuietNeighbours.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Core::ILPlayerStaticDataMgr;
using Quillmere::UI::ILBattleSystem;
using Quillmere::UI::ILCharacterSystem;

// Hero 1 (Ash) with three levels; hero 2 a bot's hero. Series 10 (101 -> 102 -> 103) for every mode,
// series 20 (201, which replaces skill 101) only in PvE, series 30 only in PvP, series 40 (the
// treasure's) everywhere. Part 500 (set 1) with random properties 900 (grants series 30), 901 and 902,
// part 501 (set 1); set 1 is active with two parts. Treasure 700 with three star rows.
const std::map<std::string, std::string>& Tables()
{
    // The ids under Const name three ways to add a value: 1 is a plain amount, 2 a percent of the
    // starting value, 3 a percent of the final sum, with percents in ten-thousandths, so 1000 is
    // 10 %. Powerup attributes count differently: their third number is 0 for an amount and 1 for
    // a percent. The fractions in SlotsLevel (10.5 and 500.9) and the second level-3 row with
    // 77777 would show up in a sum if they were not cut or skipped.
    static const std::map<std::string, std::string> tables{
        {"Const", R"([{"ID": 1, "property_cal_abs": 1, "property_cal_ini_percent": 2,
            "property_cal_final_percent": 3}])"},
        {"Properties", R"([
            {"ID": 2, "propertyKey": "hp", "calculateType": 0},
            {"ID": 17, "propertyKey": "walkSpeed", "calculateType": 0},
            {"ID": 35, "propertyKey": "throwDamage", "calculateType": 0},
            {"ID": 36, "propertyKey": "meleeDamage", "calculateType": 0},
            {"ID": 40, "propertyKey": "critRate", "calculateType": 1}])"},
        {"Powerup", R"([
            {"ID": 101, "attribute": [[36, 10, 0]]},
            {"ID": 102, "attribute": [[36, 1000, 1]]},
            {"ID": 103, "attribute": [[2, 500, 0]]},
            {"ID": 201, "attribute": [[35, 20, 0]]},
            {"ID": 301, "attribute": null},
            {"ID": 401, "attribute": [[2, 1, 0]]}])"},
        {"SkillSeries", R"([
            {"ID": 10, "skillIDs": [101, 102, 103], "usableMatch": [2, 6, 8, 9, 10], "enable": true},
            {"ID": 20, "skillIDs": [201], "usableMatch": [6, 8, 9, 10], "replaceID": 101, "enable": true},
            {"ID": 30, "skillIDs": [301], "usableMatch": [2], "enable": true},
            {"ID": 40, "skillIDs": [401], "usableMatch": [2, 6, 8, 9, 10], "enable": true}])"},
        {"Character", R"([
            {"ID": 1, "nameKey": "HERO_ASH", "enable": true, "sort": 1, "skill": [101, 102, 103, 201],
             "openSkillLevel": [1, 2, 3, 1], "properties": [[2, 1000], [35, 50], [36, 60]],
             "power_atk_range_arg": 2.0, "power_atk_melee_arg": 3.0,
             "power_hp_range_arg": 0.5, "power_hp_melee_arg": 0.25},
            {"ID": 2, "nameKey": "HERO_BRAM", "enable": true, "sort": 2, "skill": [301], "openSkillLevel": [1],
             "properties": [[2, 800], [35, 40], [36, 30]],
             "power_atk_range_arg": 1.0, "power_atk_melee_arg": 1.0,
             "power_hp_range_arg": 1.0, "power_hp_melee_arg": 1.0}])"},
        {"CharacterLv", R"([
            {"ID": 1001, "heroId": 1, "lv": 1, "properties": [[2, 100]]},
            {"ID": 1002, "heroId": 1, "lv": 2, "properties": [[2, 50], [36, 5]]},
            {"ID": 1003, "heroId": 1, "lv": 3, "properties": [[35, 10]]},
            {"ID": 2001, "heroId": 2, "lv": 1, "properties": [[2, 20]]},
            {"ID": 2002, "heroId": 2, "lv": 2, "properties": [[2, 30]]}])"},
        {"Part", R"([
            {"ID": 500, "tier": 1, "level": 1, "position": 1, "partSetID": 1,
             "baseicPropertyID": [36], "propertyCalculateType": [1], "propertyValue": [12]},
            {"ID": 501, "tier": 1, "level": 2, "position": 2, "partSetID": 1,
             "baseicPropertyID": [2], "propertyCalculateType": [1], "propertyValue": [100]}])"},
        {"PartRandomProperty", R"([
            {"ID": 900, "entryType": 1, "relatedID": 30, "power": 0},
            {"ID": 901, "entryType": 2, "relatedID": 35, "propertyCalculateType": 1, "value": 5, "power": 7},
            {"ID": 902, "entryType": 2, "relatedID": 40, "propertyCalculateType": 1, "value": 1500,
             "power": 3}])"},
        {"PartSet", R"([
            {"ID": 1, "setID": 1, "activationCondition": 2, "entryType": 2, "relatedID": 2,
             "propertyCalculateType": 3, "value": 1000}])"},
        {"SlotsLevel", R"([
            {"ID": 1, "slotstID": 1, "componentTier": 1, "componentLevel": 1, "level": 1,
             "propertyID": [2], "propertyCalculateType": [1], "propertyValue": [10.5]},
            {"ID": 2, "slotstID": 1, "componentTier": 1, "componentLevel": 1, "level": 2,
             "propertyID": [36], "propertyCalculateType": [2], "propertyValue": [500.9]},
            {"ID": 3, "slotstID": 1, "componentTier": 1, "componentLevel": 1, "level": 3,
             "propertyID": [2], "propertyCalculateType": [1], "propertyValue": [999]},
            {"ID": 4, "slotstID": 1, "componentTier": 1, "componentLevel": 1, "level": 3,
             "propertyID": [2], "propertyCalculateType": [1], "propertyValue": [77777]},
            {"ID": 5, "slotstID": 2, "componentTier": 1, "componentLevel": 2, "level": 1,
             "propertyID": [17], "propertyCalculateType": [1], "propertyValue": [3]}])"},
        {"Treasure", R"([
            {"ID": 700, "initialStar": 1, "baseicPropertyID": [2], "propertyCalculateType": [1],
             "propertyValue": [50], "pvebasicPropertyID": [36], "pvePropertyCalculateType": [1],
             "pvePropertyValue": [8], "skillID": 40}])"},
        {"TreasureStarUpgrade", R"([
            {"ID": 7001, "treasureID": 700, "starlevel": 1, "baseicPropertyID": [2], "propertyCalculateType": [1],
             "propertyValue": [1], "pveBasicPropertyID": [36], "pvePropertyCalculateType": [1],
             "pvePropertyValue": [1]},
            {"ID": 7002, "treasureID": 700, "starlevel": 2, "baseicPropertyID": [2], "propertyCalculateType": [1],
             "propertyValue": [2], "pveBasicPropertyID": [36], "pvePropertyCalculateType": [1],
             "pvePropertyValue": [2], "skillID": 10},
            {"ID": 7003, "treasureID": 700, "starlevel": 3, "baseicPropertyID": [2], "propertyCalculateType": [1],
             "propertyValue": [3], "pveBasicPropertyID": [36], "pvePropertyCalculateType": [1],
             "pvePropertyValue": [3]}])"},
        {"FakeCharacter", R"([
            {"ID": 5, "character_id": 1, "character_level": 2, "part_list": [500, 501],
             "trial_slot_level": [3, 1], "treasure_list": [[700, 2]], "extra_skill": [99],
             "extra_property": [[17, 1, 50]]}])"},
        {"HeroTrial", R"([{"ID": 3, "true_character_id": 1, "character_id": 5, "tittle": "TRIAL_ASH"}])"},
    };
    return tables;
}

// Compiles the tables once, on first use, and keeps the bytes for the whole run, since each SetUp
// loads the same content again. A changed row in Tables can shift the expected sums of several
// tests.
const std::vector<std::uint8_t>& Blob()
{
    static const std::vector<std::uint8_t> blob =
        dm::lobby::tables::testing::Content::Only("battle_entry", Tables()).Compile();
    return blob;
}

/// The battle info a server sends for the player: hero 1 at level 2 with skills 101, 102 and 201, both
/// parts worn in seats 1 and 2 (seat 3 names a part the info does not carry), treasure 700 at star 3 worn.
Msg::SubMemberBattleInfo ServerInfo()
{
    Msg::SubMemberBattleInfo info;
    auto& hero = info.MutableCharacterInfo();
    hero.SetCharacterID(11);
    hero.SetCharacterModeID(1);
    // Level rows add up: level 2 takes hp +100 from level 1 and hp +50 and melee +5 from level 2,
    // while the throw +10 of level 3 stays out.
    hero.SetCharacterLevelNum(2);
    // All three ids stay in the entry's skills, and the melee +10 of 101 still counts in the sums
    // although 201 names 101 as the skill it replaces.
    hero.SkillIds() = {101, 102, 201};
    // Holds more series than any one mode may use, so that the mode filter has something to drop:
    // match 2 leaves 10 and 30, matches 6, 8 and 9 leave 10 and 20.
    info.SkillSeriesIds() = {10, 20, 30};
    Msg::SubPartInfo a;
    a.SetPartID(51);
    a.SetModelID(500);
    // 900 brings a skill series and no property, 901 brings throw +5, and 902 brings 1500 of
    // property 40, which ends as 0.15.
    a.PartPropertyId() = {900, 901, 902};
    Msg::SubPartInfo b;
    b.SetPartID(52);
    b.SetModelID(501);
    info.PartInfos().push_back(std::move(a));
    info.PartInfos().push_back(std::move(b));
    // Seat levels add up as well: seat 1 at level 3 takes its rows for levels 1, 2 and 3, so hp
    // +10, melee +5 % and hp +999. The componentTier and componentLevel of the rows match part 500
    // in seat 1 (1, 1) and part 501 in seat 2 (1, 2). Seat 3 names part 99, for which there is no
    // part info, and must add nothing.
    for (auto [seat, level, part] : {std::tuple{1, 3, 51LL}, {2, 1, 52LL}, {3, 1, 99LL}})
    {
        Msg::SubRolePartSlotInfo slot;
        slot.SetSlotModelID(seat);
        slot.SetSlotLevel(level);
        slot.SetPartID(part);
        info.SubRolePartSlotInfos().push_back(std::move(slot));
    }
    Msg::SubTreasureInfo owned;
    owned.SetTreasureID(1);
    owned.SetTreasureModelID(700);
    // The star level stands only in the owned list; the worn entry below carries just an index and
    // a model. Star 3 means the rows of stars 1, 2 and 3 count together, hp 1 + 2 + 3 = 6 on top
    // of the treasure's own 50.
    owned.SetTreasureStarLevel(3);
    info.AllTreasureInfos().push_back(std::move(owned));
    Msg::SubRoleTreasureInfo worn;
    worn.SetTreasureIndex(1);
    worn.SetTreasureModelId(700);
    info.WearTreasureInfos().push_back(std::move(worn));
    return info;
}

// Gives each test freshly started lobby systems, the test tables and a roster with Ash (id 11) and
// Bram (id 12). It leaves the match type to the tests that depend on it.
class BattleEntry : public ::testing::Test
{
protected:
    BattleEntry() { logs.SilenceAll(); }
    void SetUp() override
    {
        // Tables come first, then the constants, then the systems, and the roster last, because
        // its heroes refer to rows of the loaded tables by id.
        dm::lobby::tables::testing::LoadLobby(Blob());
        ASSERT_TRUE(ILConstCfg::Init().ok());
        ILPlayerStaticDataMgr::Instance().Reset();
        Quillmere::UI::ILPowerupSystem::Instance()->Init();
        ILCharacterSystem::Instance()->Init();
        Quillmere::UI::ILHeroGiftSystem::Instance()->Init();
        Msg::SubCharacterInfo ash;
        ash.SetID(11);
        ash.SetModelID(1);
        // LevelId is the id of a CharacterLv row, not the level itself: 1002 is hero 1 at level 2,
        // and 2001 below is hero 2 at level 1.
        ash.SetLevelId(1002);
        Msg::SubCharacterInfo bram;
        bram.SetID(12);
        bram.SetModelID(2);
        bram.SetLevelId(2001);
        std::vector<Msg::SubCharacterInfo> heroes;
        heroes.push_back(std::move(ash));
        heroes.push_back(std::move(bram));
        ILCharacterSystem::Instance()->ReciveCharacterList(heroes, false);
        // The hero trial test expects this id and name in its entry, since the message it passes
        // in carries neither.
        Quillmere::UI::ILPlayerSystem::Instance()->GetPlayerInfo().RoleID = 10001;
        Quillmere::UI::ILPlayerSystem::Instance()->GetPlayerInfo().RoleName = "Wren";
    }
    void TearDown() override
    {
        dm::tests::ResetLobbySingletons();
        // The roads leave their last match type in the singleton, so it goes back to 0 here and
        // cannot decide which series the next test gets.
        ILBattleSystem::Instance()->SetMatchType(0);
    }

    dm::tests::LogCapture logs;
    // As a member it is in place before SetUp runs and is released only after TearDown.
    dm::tests::ScopedQuietHeroNeighbours heroes_;
};

// A field left out of an initializer stays empty and is then checked as empty. That is how the
// simulated roads show that no skill series, equip skill or treasure slipped in.
struct Expected
{
    std::vector<std::int32_t> skills;
    std::vector<std::int32_t> skillSeries;
    std::vector<std::int32_t> equipSkills;
    std::vector<std::array<std::int32_t, 3>> equipTreasure;
    std::map<std::int32_t, float> propertys;
};

// Compares only the lists and properties, not the player or hero ids. A failed assert returns from
// this function alone, so the caller's loop still goes on to the next road.
void Check(const PlayerStaticData& entry, const Expected& want)
{
    EXPECT_EQ(entry.skills, want.skills);
    EXPECT_EQ(entry.skillSeries, want.skillSeries);
    EXPECT_EQ(entry.equipSkills, want.equipSkills);
    EXPECT_EQ(entry.equipTreasure, want.equipTreasure);
    // The sizes are compared first, because the loop below walks only the wanted properties and
    // would miss an extra one in the entry.
    ASSERT_EQ(entry.propertys.size(), want.propertys.size());
    for (const auto& [id, value] : want.propertys)
    {
        ASSERT_TRUE(entry.propertys.count(id)) << "property " << id;
        // Sums such as 65 x 1.05 have no exact float value, so a small rounding difference is
        // allowed.
        EXPECT_FLOAT_EQ(entry.propertys.at(id), value) << "property " << id;
    }
}

// Hero 1 at level 2: hp 1000 + 100 + 50, throw 50, melee 60 + 5. Skills: 201 replaces 101, so series 20
// brings throw +20 and series 10 up to 102 melee +10 and +10 %. Parts: melee +12, throw +5, property 40
// +1500 (a scaled property: 0.15), hp +100; seat 1 at level 3 hp +10 (10.5 cut), melee +5 % first, hp
// +999 (the second level-3 row is not filed); seat 2 speed +3; the active set hp +10 %. Treasure: hp +50
// and its star rows +1 +2 +3.
// hp = (1150 + 100 + 10 + 999 + 50 + 6) x 1.1, melee = (65 x 1.05 + 10 + 12) x 1.1, throw = 50 + 25.
const Expected kPvePlayer{
    .skills = {101, 102, 201},
    .skillSeries = {10, 20},
    .equipSkills = {30, 40, 40, 40},
    .equipTreasure = {{700, 3, 40}},
    // PvE adds the worn treasure's melee +8 and its star rows +1 +2 +3.
    .propertys = {{2, 2546.5F}, {17, 3.0F}, {35, 75.0F}, {36, (65.0F * 1.05F + 36.0F) * 1.1F}, {40, 0.15F}},
};

// Runs six ways of entering a battle through one comparison. The expected values start from
// kPvePlayer where the server's message is used and are written out anew for the simulated ones.
// In the PvE roads equipSkills still holds 30 although series 30 is usable only in match 2, so the
// mode filter shows in skillSeries and not there.
TEST_F(BattleEntry, EveryRoadBuildsItsEntryFromTheHeroItsPartsAndItsTreasures)
{
    struct Road
    {
        const char* name;
        std::int32_t match;
        // A function rather than a finished entry, so that the entry is built inside the loop,
        // after the road's match type has been set.
        std::function<PlayerStaticData()> build;
        Expected want;
    };
    // Makes the builder for a road that starts from the server's message. The three PvE roads pass
    // true and expect 14 more melee before the final percent (the treasure's 8 + 1 + 2 + 3) than
    // the PvP road, which passes false.
    const auto fromServer = [](bool base)
    {
        return [base]
        {
            PlayerStaticData entry;
            ILPlayerStaticDataMgr::GenerateStaticInfo(ServerInfo(), entry, base);
            return entry;
        };
    };
    Expected pvpServer = kPvePlayer;
    // Series 20 is not usable in match 2 and gives way to 30. Throw still stays at 75, so the +20
    // of skill 201 counts even where its series is filtered out.
    pvpServer.skillSeries = {10, 30};
    // Only skill 101 (+10) and part 500 (+12) are left as plain amounts: (68.25 + 22) x 1.1 =
    // 99.275.
    pvpServer.propertys[36] = (65.0F * 1.05F + 22.0F) * 1.1F;
    Expected simulated;
    // The roster's skills of hero 1 at level 2 (102 and 201) count whatever the mode; no part, no
    // treasure, no unlocked powerup.
    simulated.skills = {102, 201};
    // hp is 1000 + 100 + 50 and throw 50 + 20. Melee is (65 + 10) x 1.1 = 82.5: the +10 of skill
    // 101 counts although 101 is not in the skill list, because series 10 is added up to 102.
    simulated.propertys = {{2, 1150.0F}, {35, 70.0F}, {36, 75.0F * 1.1F}};
    const Road roads[] = {
        {"breakthrough", 6, fromServer(true), kPvePlayer},
        {"challenge", 8, fromServer(true), kPvePlayer},
        {"treasure raid", 9, fromServer(true), kPvePlayer},
        {"server-matched PvP", 2, fromServer(false), pvpServer},
        {"simulated PvP player", 2,
         []
         {
             // 11 is Ash's roster id, not the model id 1. It has to be chosen before
             // GenerateBattleInfoPVP, which takes no hero as an argument.
             Quillmere::UI::ILHeroNeighbours::Get().SetCharacterId(11);
             PlayerStaticData entry;
             ILPlayerStaticDataMgr::GenerateStaticInfo(ILPlayerStaticDataMgr::GenerateBattleInfoPVP(), entry,
                                                       false);
             return entry;
         },
         simulated},
        {"simulated PvP bot", 2,
         []
         {
             PlayerStaticData entry;
             // Leftovers from an earlier entry, which ClearStaticInfo must remove for the empty
             // lists of the expected result to match.
             entry.skills = {1};
             entry.equipSkills = {2};
             ILPlayerStaticDataMgr::ClearStaticInfo(entry);
             // The level comes from the argument, not from the roster, where Bram is at level 1:
             // 800 + 20 + 30 = 850 hp.
             ILPlayerStaticDataMgr::Instance().BaseProperty(2, 2, entry.propertys);
             return entry;
         },
         Expected{.propertys = {{2, 850.0F}, {35, 40.0F}, {36, 30.0F}}}},
    };
    for (const Road& road : roads)
    {
        SCOPED_TRACE(road.name);
        ILBattleSystem::Instance()->SetMatchType(road.match);
        Check(road.build(), road.want);
    }
}

// Follows trial 3 to the fake hero of row 5, which plays hero 1 at level 2. Parts, seat levels,
// treasure, extra skill and extra property all come from that row, and the message adds only the
// series.
TEST_F(BattleEntry, TheHeroTrialPlaysTheFakeHeroWithItsPartsTreasuresAndExtras)
{
    ILBattleSystem::Instance()->SetMatchType(10);
    PlayerStaticData entry;
    Msg::SubMemberBattleInfo info;
    // Match 10 is in the usable list of series 10 but not in that of series 30, so only 10 may
    // pass.
    info.SkillSeriesIds() = {10, 30};
    ILPlayerStaticDataMgr::GenerateStaticInfo(3, info, entry);
    EXPECT_EQ(entry.CharacterID, 0);
    EXPECT_EQ(entry.CharacterModeID, 1);
    EXPECT_EQ(entry.CharacterLevelID, 2);
    EXPECT_EQ(entry.PlayerID, 10001);
    EXPECT_EQ(entry.PlayerName, "Wren");
    EXPECT_EQ(entry.skillSeries, (std::vector<std::int32_t>{10}));
    // The fake hero's extra skill first, then star 2's skill (series 10 is usable in a hero trial).
    EXPECT_EQ(entry.equipSkills, (std::vector<std::int32_t>{99, 10}));
    EXPECT_TRUE(entry.equipTreasure.empty());
    // Parts in seats 1 (level 3) and 2 (level 1), both set parts; treasure at star 2 without PvE rows;
    // speed +50 of the extras.
    EXPECT_FLOAT_EQ(entry.propertys.at(17), 53.0F);
    EXPECT_EQ(entry.characters, (std::vector<std::int32_t>{2, 1}));
}

// There is no HeroTrial row 42. The entry is filled with values beforehand, so that a reset before
// the failed lookup would be noticed as well as a partial fill.
TEST_F(BattleEntry, AMissingTrialLeavesTheEntryAsItWas)
{
    PlayerStaticData entry;
    entry.PlayerID = 5;
    entry.skills = {7};
    ILPlayerStaticDataMgr::GenerateStaticInfo(42, Msg::SubMemberBattleInfo{}, entry);
    EXPECT_EQ(entry.PlayerID, 5);
    EXPECT_EQ(entry.skills, (std::vector<std::int32_t>{7}));
}

// Sends a character info with nothing set. The reported ids are raised from 0 to 1, but the
// properties are still looked up with 0. Had the raised ids been used, hero 1 at level 1 would
// have brought hp 1000 + 100 and the map would not be empty.
TEST_F(BattleEntry, AHeroOfModelAndLevelZeroEntersAsOneButKeepsTheEmptyPropertiesOfZero)
{
    PlayerStaticData entry;
    Msg::SubMemberBattleInfo info;
    info.MutableCharacterInfo();
    ILPlayerStaticDataMgr::GenerateStaticInfo(info, entry, false);
    EXPECT_EQ(entry.CharacterModeID, 1);
    EXPECT_EQ(entry.CharacterLevelID, 1);
    EXPECT_TRUE(entry.propertys.empty());
}

// Power is attack times its factor plus hp times its factor. Attack is cut down and hp rounded up
// before they are multiplied, and the result is rounded to a whole number.
TEST_F(BattleEntry, PowerRoundsItsInputsAndTakesTheRangeFactorsWhenThrowIsAtLeastMelee)
{
    const ILCharacterCfg* ash = ILCfgMgr::GetILCharacterCfg(1);
    // 120.7 is cut to 120 and 1000.2 goes up to 1001, so 2 x 120 + 0.5 x 1001 = 740.5, which
    // becomes 741.
    ASSERT_NE(ash, nullptr);
    EXPECT_EQ(ILPlayerStaticDataMgr::CalculatePower(ash, {{35, 120.7F}, {36, 80.0F}, {2, 1000.2F}}, nullptr),
              741);
    // A tie takes the range factors: 2 x 100 + 0.5 x 1000 = 700, where the melee ones would give
    // 550.
    EXPECT_EQ(ILPlayerStaticDataMgr::CalculatePower(ash, {{35, 100.0F}, {36, 100.0F}, {2, 1000.0F}}, nullptr),
              700);
    // Melee ahead: 3 x 100 + 0.25 x 1000, and the parts' random properties add their power (7 + 3).
    Msg::SubPartInfo part;
    // 12345 has no PartRandomProperty row and must be passed over, so the parts add 7 + 3 = 10 to
    // the 550 from attack and hp.
    part.PartPropertyId() = {901, 902, 12345};
    std::vector<Msg::SubPartInfo> parts;
    parts.push_back(std::move(part));
    EXPECT_EQ(ILPlayerStaticDataMgr::CalculatePower(ash, {{35, 90.0F}, {36, 100.0F}, {2, 1000.0F}}, &parts),
              560);

    // The log shows the same rounded inputs that the power is worked out from: hp up to 1001, both
    // attacks and the speed cut, so 80.9 becomes 80 and 6.9 becomes 6.
    const auto log = ILPlayerStaticDataMgr::GenerateSubPros(
        1, {{35, 120.7F}, {36, 80.9F}, {2, 1000.2F}, {17, 6.9F}}, nullptr);
    const ILPlayerStaticDataMgr::PropertyLog want{{"power", 741.0F},
                                                  {"hp", 1001.0F},
                                                  {"melee_attack", 80.0F},
                                                  {"throw_attack", 120.0F},
                                                  {"speed", 6.0F}};
    EXPECT_EQ(log, want);
}

}  // namespace
