/*
 * Checks how a bot's difficulty row is picked from the table and read back, and how the win-streak
 * modifiers are chosen. The suite loads its own small table once, and each test then gets a fresh
 * battle, a seeded random source and a log capture. Difficulty tests call InitDifficult first and
 * read values afterwards, since the reads depend on the chosen row. The tables outlive a single
 * test, so a test that changes them puts them back at its end.
 */
#include "engine/fixmath/EngineRandom.h"

#include "battle/ai/AIModifierMgr.h"
#include "battle/ai/AiDifficultConst.h"
#include "battle/ai/BotServices.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/InstalledSlot.h"

#include "tests/battle/ai/scenario/BotArena.h"
#include "tests/support/LogCapture.h"
#include "tests/tables/support/TablePeers.h"

#include "generated/tables/CfgMgr.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{

using GamePlay::AiDifficultConst;
using GamePlay::AIModifierMgr;
using MatchEnum::BotDifficulty;

// Rows 1 and 2 of a small difficulty table; row 2 has lists of several values and row 3 broken values.
const std::string kRows = R"([
  {"ID": 1, "botDifficulty": "medium", "inputDelay": [0.5], "actionDelay": [1.0], "scanDelay": [0.75],
   "blockProb": 13, "expMod": [1.0, 0.8, 0.6], "expBonusCoeff": [1.5]},
  {"ID": 2, "botDifficulty": "2", "inputDelay": [0.1, 0.2, 0.3], "actionDelay": [0.4, 0.5], "scanDelay": [1.0],
   "ambientInterestMod": [1.0, 2.0], "blockProb": 40, "expMod": [1.0, 0.5]},
  {"ID": 3, "botDifficulty": "Hard", "inputDelay": [-1.0], "scanDelay": [0.5], "counterDecayTime": -2.0}
])";

// Accepts either severity, so the tests pin the wording of a message but not whether it is a plain
// log or an error.
bool Logged(const dm::tests::LogCapture& logs, std::string_view fragment)
{
    using dm::engine::platform::LogType;
    return logs.Contains(LogType::Log, fragment) || logs.Contains(LogType::Error, fragment);
}

class BotDifficulty_ : public ::testing::Test
{
protected:
    BotDifficulty_()
    {
        // Several tests provoke messages on purpose. Silencing does not stop the capture, which
        // the tests still search.
        logs.SilenceAll();
        // The bots' services with every entry at its fallback, as a battle without a match has them.
        GamePlay::InstallSlot<GamePlay::BotServices>(battle);
    }

    // Runs once before the first test of the suite, not before each one. The matching tear-down
    // reloads the samples without the override, so later suites do not see these rows.
    static void SetUpTestSuite() { bot_scenario::BotArena::LoadSampleTables({{"AIDifficult.json", kRows}}); }
    static void TearDownTestSuite() { bot_scenario::BotArena::LoadSampleTables(); }

    GamePlay::BattleContext battle{7};
    // Must stay declared after the battle: members are built in order and destroyed in reverse, so
    // the scope never outlives the battle it refers to.
    GamePlay::BattleContextScope bound{battle};
    dm::engine::fixmath::EngineRandom random{11};
    dm::tests::LogCapture logs;
};

// Ids below 1 fall back to row 1 silently, while 99, which is above 0 but not in the table, gives
// the same row with a message.
TEST_F(BotDifficulty_, IdsBelowOneAndUnknownIdsLoadRowOne)
{
    struct Case
    {
        int id;
        int row;
        bool logged;
    };
    for (const Case c :
         {Case{-4, 1, false}, Case{0, 1, false}, Case{1, 1, false}, Case{2, 2, false}, Case{99, 1, true}})
    {
        logs.Clear();
        AiDifficultConst d;
        d.InitDifficult(c.id, random);
        // Fatal, because the next line dereferences the row.
        ASSERT_NE(d.aIDifficult, nullptr);
        EXPECT_EQ(d.aIDifficult->ID, c.row) << c.id;
        EXPECT_EQ(Logged(logs, "no AIDifficult row 99"), c.logged) << c.id;
    }
}

TEST_F(BotDifficulty_, NamesAndNumbersParseAndAnythingElseIsEasy)
{
    EXPECT_EQ(AiDifficultConst::ParseDifficulty("easy"), BotDifficulty::easy);
    EXPECT_EQ(AiDifficultConst::ParseDifficulty("medium"), BotDifficulty::medium);
    EXPECT_EQ(AiDifficultConst::ParseDifficulty("impossible"), BotDifficulty::impossible);
    EXPECT_EQ(AiDifficultConst::ParseDifficulty("2"), BotDifficulty::hard);
    // The whole text must match, in its exact case. Reading only the leading digits of "2x" would
    // give hard, and ignoring case would turn "Hard" into hard as well.
    for (const char* bad : {"Hard", "", "4", "-1", "2x", " easy"})
    {
        EXPECT_EQ(AiDifficultConst::ParseDifficulty(bad), BotDifficulty::easy) << bad;
    }
}

TEST_F(BotDifficulty_, ListReadsArePickedAnewAndAOneValueListNeverChanges)
{
    AiDifficultConst one;
    one.InitDifficult(1, random);
    AiDifficultConst many;
    many.InitDifficult(2, random);
    // Sets keep the distinct values seen. Exact float comparison works because a read returns an
    // element of the list, not a value between two of them, and 200 draws are ample to meet each
    // of two or three elements.
    std::set<float> inputs;
    std::set<float> actions;
    for (int i = 0; i < 200; ++i)
    {
        EXPECT_EQ(one.actionDelay(), 1.0f);
        inputs.insert(many.inputDelay());
        actions.insert(many.actionDelay());
    }
    EXPECT_EQ(inputs, (std::set<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(actions, (std::set<float>{0.4f, 0.5f}));
    // A list the row leaves out reads as the neutral factor.
    EXPECT_EQ(one.aggressionMod(), 1.0f);
    // Not each missing list reads as 1: this one gives 0, and the victim modifiers give an empty
    // list.
    EXPECT_EQ(one.throwRotateRange(), 0.0f);
    EXPECT_TRUE(one.attackVictimMod().empty());
}

TEST_F(BotDifficulty_, TheUltimateChanceIsTheBlockChance)
{
    // The two rows hold different block chances, 13 and 40, so a fixed ultimate chance could not
    // match both.
    for (const int id : {1, 2})
    {
        AiDifficultConst d;
        d.InitDifficult(id, random);
        EXPECT_EQ(d.ultimateProb(), d.blockProb());
    }
}

TEST_F(BotDifficulty_, ByMatchReadsClampTheMatchRowIdToTheList)
{
    auto& services = battle.Slot<GamePlay::BotServices>();
    MatchCfg match;
    // The service keeps a reference to the local match, so changing its ID below is enough to
    // change the row. The lambda is replaced before the test ends.
    services.pvpMatchRow = [&match] { return &match; };
    struct Case
    {
        int matchId;
        float expMod;
    };
    // The match ID counts from one into the list 1.0, 0.8, 0.6: ID 2 reads index 1, which is 0.8.
    // ID 9 is held at the last element, 0.6, and 0 and -5 at the first, 1.0. The bonus list has
    // one element, so each ID reads 1.5.
    for (const Case c :
         {Case{1, 1.0f}, Case{2, 0.8f}, Case{3, 0.6f}, Case{9, 0.6f}, Case{0, 1.0f}, Case{-5, 1.0f}})
    {
        match.ID = c.matchId;
        AiDifficultConst d;
        d.InitDifficult(1, random);
        EXPECT_EQ(d.expMod(), c.expMod) << c.matchId;
        EXPECT_EQ(d.expBonusCoeff(), 1.5f) << c.matchId;
    }
    // No PvP row at all: the first element, with a log.
    services.pvpMatchRow = [] { return nullptr; };
    logs.Clear();
    AiDifficultConst d;
    d.InitDifficult(2, random);
    EXPECT_EQ(d.targetMatch, nullptr);
    EXPECT_EQ(d.expMod(), 1.0f);
    EXPECT_TRUE(Logged(logs, "no PvP match row"));
}

TEST_F(BotDifficulty_, ARowWithNegativeOrMissingValuesReadsSafeValuesAndIsLogged)
{
    logs.Clear();
    AiDifficultConst d;
    d.InitDifficult(3, random);
    EXPECT_TRUE(Logged(logs, "AIDifficult row 3 has missing, negative or non-finite values"));
    // The row says "Hard", which does not parse because of its capital, so the bot is easy.
    EXPECT_EQ(d.botDifficulty, BotDifficulty::easy);
    EXPECT_EQ(d.inputDelay(), 0.0f);
    // The missing action delay reads as 0: the bot decides every frame rather than never.
    EXPECT_EQ(d.actionDelay(), 0.0f);
    // Negative times, here -2.0, are raised to 0, whereas the missing factor on the next line
    // reads as the neutral 1.
    EXPECT_EQ(d.counterDecayTime(), 0.0f);
    EXPECT_EQ(d.ambientInterestMod(), 1.0f);
}

TEST_F(BotDifficulty_, NoTableRowAtAllGivesTheBuiltInRow)
{
    // Replaces the table for the whole suite, which is why the last line of the test loads the
    // usual rows again.
    bot_scenario::BotArena::LoadSampleTables({{"AIDifficult.json", "[]"}});
    logs.Clear();
    AiDifficultConst d;
    d.InitDifficult(1, random);
    ASSERT_NE(d.aIDifficult, nullptr);
    EXPECT_TRUE(Logged(logs, "built-in values"));
    // The built-in row carries real values: its action delay is above 0 and its victim list is
    // filled, unlike a table row that leaves them out.
    EXPECT_GT(d.actionDelay(), 0.0f);
    EXPECT_FALSE(d.attackVictimMod().empty());
    bot_scenario::BotArena::LoadSampleTables({{"AIDifficult.json", kRows}});
}

TEST_F(BotDifficulty_, TheModifierRowIsTheOneOfTheWinStreakValueNearestZero)
{
    auto& values = ConstCfgTestPeer::Values();
    // Copies, not references, since the originals are overwritten below and restored at the end.
    const auto keepValues = values.winStreakDynamicDifficultySession;
    const auto keepRows = values.winStreakDynamicDifficultyCoeff;
    values.winStreakDynamicDifficultyCoeff = std::vector<std::optional<std::vector<float>>>{
        std::vector<float>{1, 1, 1, 1}, std::vector<float>{2, 2, 2, 2},
        std::vector<float>{0.5f, 1.5f, 2.5f, 3.5f}, std::vector<float>{4, 4, 4, 4}};
    // Nearest means smallest magnitude: the values lie 2, 3, 1 and 5 from zero, so index 2 wins
    // and selects the third coefficient row. Taking the smallest value would pick -2 and the first
    // row. The four numbers of the third row differ, so swapped fields would show.
    values.winStreakDynamicDifficultySession = std::vector<std::int32_t>{-2, 3, 1, 5};
    AIModifierMgr& m = AIModifierMgr::Instance();
    m.InitModifier();
    EXPECT_EQ(m.build_count_modifier, 0.5f);
    EXPECT_EQ(m.lobby_level_modifier, 1.5f);
    EXPECT_EQ(m.pickup_exp_modifier, 2.5f);
    EXPECT_EQ(m.abiliy_count_modifier, 3.5f);

    // No values: four zeros; a row of fewer than four values leaves the rest at zero.
    values.winStreakDynamicDifficultySession = std::nullopt;
    m.InitModifier();
    EXPECT_EQ(m.modifers, (std::vector<float>{0, 0, 0, 0}));
    values.winStreakDynamicDifficultySession = std::vector<std::int32_t>{0};
    values.winStreakDynamicDifficultyCoeff =
        std::vector<std::optional<std::vector<float>>>{std::vector<float>{7}};
    m.InitModifier();
    EXPECT_EQ(m.build_count_modifier, 7.0f);
    EXPECT_EQ(m.abiliy_count_modifier, 0.0f);

    // A server-played battle keeps what it had; the tear-down drops the manager.
    GamePlay::BattleDefine::roomToken("room");
    // The new coefficients make a reload visible: it would turn the 7 into 9.
    values.winStreakDynamicDifficultyCoeff =
        std::vector<std::optional<std::vector<float>>>{std::vector<float>{9, 9, 9, 9}};
    m.InitModifier();
    EXPECT_EQ(m.build_count_modifier, 7.0f);
    // The reference m is not used after this. The next Instance() call yields a manager at 0
    // although the table holds 9, because only InitModifier reads the table.
    AIModifierMgr::Destroy(battle);
    EXPECT_EQ(battle.FindSlot<AIModifierMgr>(), nullptr);
    EXPECT_EQ(AIModifierMgr::Instance().build_count_modifier, 0.0f);
    values.winStreakDynamicDifficultySession = keepValues;
    values.winStreakDynamicDifficultyCoeff = keepRows;
}

}  // namespace
