/*
 * Feeds the hero roster with server-style messages and checks the records, lookups and events that
 * come out. The roster starts with one locked record for each enabled hero of the tables; a log-in
 * or reward list turns such a record into an owned one, and later messages update it in place.
 * Levels, skills, league ranks and upgrade checks are then read from the record, with held items
 * supplied by the fixture's neighbours. EventTape has to exist before the call under test, since
 * it records the events published while it listens.
 */
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroEvents.h"
#include "tests/lobby/heroes/HeroFixture.h"

#include "generated/lobby/tables/ILRecords.h"

#include <gtest/gtest.h>

namespace
{

using namespace dm::tests::heroes;
namespace Events = Quillmere::UI::HeroEvents;

using HeroRoster = HeroTest;

// Reduces a hero list to its model ids, so that membership and order are checked in one
// comparison.
std::vector<std::int32_t> Models(const std::vector<ILCharacterData*>& heroes)
{
    std::vector<std::int32_t> models;
    for (const ILCharacterData* hero : heroes)
    {
        models.push_back(hero->modelID);
    }
    return models;
}

TEST_F(HeroRoster, StartsWithEveryEnabledHeroAsALockedEntryAtLevelOne)
{
    EXPECT_EQ(Models(Roster().GetCharacterList()), (std::vector<std::int32_t>{3, 2, 1}));
    EXPECT_TRUE(Roster().GetOwnerCharacterList().empty());
    ILCharacterData* ash = Roster().GetCharacterData(1);
    ASSERT_NE(ash, nullptr);
    // Server id 0 goes with a hero who is not owned. The record still has its level-1 row, so
    // level, costs and equipment can be read before the hero is obtained.
    EXPECT_EQ(ash->id, 0);
    EXPECT_EQ(ash->Level(), 1);
    EXPECT_EQ(ash->equipmentId, 7);
    EXPECT_EQ(ash->lvcfg->ID, 1001);
    EXPECT_EQ(Roster().GetCharacterData(4), nullptr);  // disabled
    std::vector<std::int32_t> levels;
    // The lookup returns a pointer to the list, null for an unknown model, as model 9 shows below.
    // The rows run from the highest level down.
    for (const ILCharacterLvCfg* row : *Roster().GetCharacterLvListById(1))
    {
        levels.push_back(row->ID);
    }
    EXPECT_EQ(levels, (std::vector<std::int32_t>{1003, 1002, 1001}));
    EXPECT_EQ(Roster().GetCharacterLvListById(9), nullptr);
}

TEST_F(HeroRoster, TheLogInListMovesTheSameRecordToTheOwnedSideWithoutAnObtainEvent)
{
    // The pointer is taken before the hero is owned. Finding the same one afterwards by both keys
    // shows that pointers held elsewhere survive the change of ownership.
    ILCharacterData* entry = Roster().GetCharacterData(1);
    EventTape tape{Events::CharacterDataChange, Events::ObtainNewCharacter};
    Own({Info(11, 1, 1002, 60)});
    EXPECT_EQ(tape.names, (std::vector<std::string>{"CharacterDataChange"}));
    // The argument's type picks the key: a 64-bit value is looked up as the server id, a plain int
    // as the model id. Passing 11 without the braces would ask for model 11.
    EXPECT_EQ(Roster().GetCharacterData(std::int64_t{11}), entry);
    EXPECT_EQ(Roster().GetCharacterData(1), entry);
    EXPECT_TRUE(Roster().HasCharacter(11));
    EXPECT_EQ(entry->id, 11);
    EXPECT_EQ(entry->levelID, 1002);
    EXPECT_EQ(entry->Level(), 2);
    EXPECT_EQ(entry->trophy(), 60);
    EXPECT_EQ(Models(Roster().GetOwnerCharacterList()), (std::vector<std::int32_t>{1}));
}

TEST_F(HeroRoster, ARewardListAnnouncesOnlyTheHeroesItMadeOwnedInListOrder)
{
    EventTape tape{Events::CharacterDataChange, Events::ObtainNewCharacter};
    std::vector<Msg::SubCharacterInfo> reward;
    reward.push_back(Info(22, 2, 2001));
    reward.push_back(Info(11, 1, 1001));
    // The flag true marks heroes gained as a reward, which may publish ObtainNewCharacter; the
    // log-in list leads to CharacterDataChange alone.
    Roster().ReciveCharacterList(reward, true);
    ASSERT_EQ(tape.obtained.size(), 1U);
    EXPECT_EQ(tape.obtained[0], (std::vector<std::int64_t>{22, 11}));

    // Both owned now: a later reward only updates them.
    std::vector<Msg::SubCharacterInfo> again;
    again.push_back(Info(11, 1, 1003, 200));
    Roster().ReciveCharacterList(again, true);
    EXPECT_EQ(tape.obtained.size(), 1U);
    EXPECT_EQ(Roster().GetCharacterData(std::int64_t{11})->Level(), 3);
    // The first list gave the first two events. The second gave only a data change, since Ash was
    // already owned and no hero was new.
    EXPECT_EQ(tape.names,
              (std::vector<std::string>{"CharacterDataChange", "ObtainNewCharacter", "CharacterDataChange"}));
    EXPECT_EQ(Models(Roster().GetOwnerCharacterList()), (std::vector<std::int32_t>{2, 1}));
}

TEST_F(HeroRoster, SkipsListElementsThatNameNoEntryAndAppliesTheRest)
{
    Own({Info(11, 1, 1001)});
    EventTape tape{Events::CharacterDataChange, Events::ObtainNewCharacter};
    std::vector<Msg::SubCharacterInfo> list;
    list.push_back(Info(91, 9, 1001));   // a model outside the catalogue
    list.push_back(Info(12, 1, 1002));   // a second id of an owned model
    list.push_back(Info(0, 2, 2001));    // no server id
    list.push_back(Info(11, 1, 2002));   // a level row of another hero: the level stays
    list.push_back(Info(11, 1, 99999));  // an unknown level row: the level stays
    // Five elements, none of which changes the roster's ownership or levels, and still one
    // CharacterDataChange: the event belongs to the list as a whole, and a bad element does not
    // stop those after it.
    Roster().ReciveCharacterList(list, true);
    EXPECT_EQ(tape.names, (std::vector<std::string>{"CharacterDataChange"}));
    EXPECT_EQ(Roster().GetOwnerCharacterList().size(), 1U);
    // Row 2002 exists but belongs to Bram and row 99999 does not exist. Either would leave Ash
    // with a level that is not his, so he keeps row 1001.
    EXPECT_EQ(Roster().GetCharacterData(std::int64_t{11})->Level(), 1);
    EXPECT_FALSE(Roster().GetCharacterData(2)->IsOwned());
    EXPECT_FALSE(Roster().HasCharacter(12));
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Error, "英雄角色找不到ModelID：9"));

    Roster().ReciveCharacterList({}, true);  // an empty list is no news
    EXPECT_EQ(tape.names.size(), 1U);
}

TEST_F(HeroRoster, ALevelUnlocksOneSkillPerSeriesAndListsEverySkillUnlocked)
{
    struct Case
    {
        std::int32_t model;
        std::int32_t levelId;
        // Holds one skill for each series, the one that stands at this level. Ash at row 1002 has
        // 101 and 102 of one series and 201 of another: 102 replaces 101 here, while `all` keeps
        // the three.
        std::vector<std::int32_t> perSeries;
        std::vector<std::int32_t> all;
        std::int32_t active;
    };
    const Case cases[] = {
        {1, 1001, {101, 201}, {201, 101}, 101},
        {1, 1002, {102, 201}, {201, 102, 101}, 102},
        {1, 1003, {103, 201}, {201, 103, 102, 101}, 103},
        {2, 2001, {302}, {302, 301}, 302},  // two skills of one series at level 1: the later one stands
    };
    for (const Case& c : cases)
    {
        // The three Ash rows reuse server id 10, so they update one owned record. The expected
        // lists therefore also show that a new level rebuilds the skills instead of adding to the
        // old ones.
        Own({Info(c.model * 10, c.model, c.levelId)});
        const ILCharacterData& hero = *Roster().GetCharacterData(c.model);
        EXPECT_EQ(hero.unlockSkillList, c.perSeries) << c.levelId;
        EXPECT_EQ(hero.unlockAllSkillList, c.all) << c.levelId;
        EXPECT_EQ(hero.ActiveSkillId(), c.active) << c.levelId;
    }
}

TEST_F(HeroRoster, AHeroCanLevelUpOnlyWhenOwnedBelowTheTopAndEveryCostIsHeld)
{
    ILCharacterData& ash = *Roster().GetCharacterData(1);
    neighbours.items = {{kGold, 1000}, {kAshPiece, 100}};
    EXPECT_FALSE(ash.CanUpgrade());  // a catalogue entry
    Own({Info(11, 1, 1002)});        // the level-2 row costs 200 gold and 5 pieces
    struct Case
    {
        std::int32_t gold, pieces;
        bool can;
    };
    // Row 1002 asks for 200 gold and 5 pieces. The exact amounts pass, and one unit less of either
    // item refuses the step.
    for (const Case& c : {Case{200, 5, true}, Case{199, 5, false}, Case{200, 4, false}, Case{0, 0, false}})
    {
        neighbours.items = {{kGold, c.gold}, {kAshPiece, c.pieces}};
        EXPECT_EQ(ash.CanUpgrade(), c.can) << c.gold << " gold, " << c.pieces << " pieces";
        // Ash is the only owned hero here, so the roster-wide answer has to equal his own.
        EXPECT_EQ(Roster().HasAbleUpgrade(), c.can);
    }
    // At the last level there is no next step to pay for, so even a large stock must not make the
    // upgrade possible.
    Own({Info(11, 1, 1003)});
    neighbours.items = {{kGold, 100000}, {kAshPiece, 100000}};
    EXPECT_TRUE(ash.IsMaxLv());
    EXPECT_FALSE(ash.CanUpgrade());
}

TEST_F(HeroRoster, SynthesisNamesTheShortItemWithTheHighestIndex)
{
    const ILCharacterData& ash = *Roster().GetCharacterData(1);  // needs 10 gold and 30 pieces
    struct Case
    {
        std::int32_t gold, pieces, missing;
    };
    // In spite of its name, CanSynthesis returns an item id: the item that is short, or 0 when
    // nothing is. With 0 gold and 0 pieces both are short and the pieces, later in the cost list,
    // are named; with 0 and 30 it is the gold.
    for (const Case& c :
         {Case{0, 0, kAshPiece}, Case{0, 30, kGold}, Case{10, 29, kAshPiece}, Case{10, 30, 0}})
    {
        neighbours.items = {{kGold, c.gold}, {kAshPiece, c.pieces}};
        EXPECT_EQ(ash.CanSynthesis(), c.missing) << c.gold << " gold, " << c.pieces << " pieces";
    }
}

TEST_F(HeroRoster, TrophiesSetTheLeagueRankAndTheNextThreshold)
{
    struct Case
    {
        std::int32_t trophies, rank, next;
    };
    const Case cases[] = {{-5, 1, 50}, {0, 1, 50}, {49, 1, 50}, {50, 2, 150}, {150, 3, 0}, {9000, 3, 0}};
    // A rank starts exactly at its threshold: 49 trophies give rank 1 with 50 to reach, 50 give
    // rank 2 with 150 to reach. A negative count falls into the first rank, and the last rank has
    // 0 as its next threshold.
    for (const Case& c : cases)
    {
        Own({Info(11, 1, 1001, c.trophies)});
        const ILCharacterData& ash = *Roster().GetCharacterData(1);
        EXPECT_EQ(ash.rankLevel, c.rank) << c.trophies;
        EXPECT_EQ(ash.nextTrophy, c.next) << c.trophies;
    }
}

TEST_F(HeroRoster, AnswersSkillAndPieceLookups)
{
    ILCharacterData& ash = *Roster().GetCharacterData(1);
    struct Case
    {
        std::int32_t levelId, next;
    };
    // At row 1001 skill 101 is active and 102 comes next. Row 1003 is the last level, and 0 says
    // that no further skill follows.
    for (const Case& c : {Case{1001, 102}, Case{1002, 103}, Case{1003, 0}})
    {
        Own({Info(11, 1, c.levelId)});
        EXPECT_EQ(ILCharacterSystem::GetNextLevelActivePowerup(ash), c.next) << c.levelId;
    }
    EXPECT_EQ(ILCharacterSystem::GetPowerupActiveLevel(ash, 103), 3);
    EXPECT_EQ(ash.GetSkillUnlockLevel(201), 1);
    EXPECT_EQ(ash.GetSkillUnlockLevel(301), ILCharacterData::kNoSkill);
    EXPECT_EQ(ILCharacterSystem::GetPowerupActiveLevel(ash, 301), ILCharacterData::kNoSkill);
    EXPECT_EQ(Roster().FindCharacterDataByPowerupID(302), Roster().GetCharacterData(2));
    EXPECT_EQ(Roster().FindCharacterDataByPowerupID(999), nullptr);
    EXPECT_EQ(ILCharacterSystem::FindDebrisIndex(std::vector<std::int32_t>{kGold}), -1);
    // Indexes 0 and 2 both hold hero pieces, and the later one is returned. A list with gold
    // alone, or no list at all, gives -1.
    EXPECT_EQ(ILCharacterSystem::FindDebrisIndex(std::vector<std::int32_t>{kAshPiece, kGold, kBramPiece}), 2);
    EXPECT_EQ(ILCharacterSystem::FindDebrisIndex(std::nullopt), -1);
}

TEST_F(HeroRoster, KeepsTrialStatusesWithTheFirstListedEntryWinning)
{
    std::vector<Msg::SubCharacterTrialAwardStatusInfo> list(3);
    list[0].SetCharacterModelId(2);
    list[0].SetAwardStatus(1);
    list[1].SetCharacterModelId(2);
    list[1].SetAwardStatus(2);
    list[2].SetCharacterModelId(1);
    list[2].SetAwardStatus(3);
    Roster().ReciveCharacterTrialListData(list);
    EXPECT_EQ(Roster().GetCharacterTrialStatus(2), 1);  // applied from the last element to the first
    EXPECT_EQ(Roster().GetCharacterTrialStatus(1), 3);
    // A hero without a stored status reads as 0, the same value as a trial never won.
    EXPECT_EQ(Roster().GetCharacterTrialStatus(9), 0);
    // A null message is accepted and must leave the stored statuses as they are.
    Roster().ReciveCharacterTrialData(nullptr);
    Roster().Destroy();  // statuses outlive the roster
    Roster().Init();
    EXPECT_EQ(Roster().GetCharacterTrialStatus(1), 3);
}

TEST_F(HeroRoster, ABattleAwardUpdatesAnOwnedHeroOnly)
{
    EventTape tape{Events::CharacterDataChange};
    // Ash is still locked, so the award is dropped: it neither makes him owned nor publishes an
    // event.
    Roster().UpdateChacater(Info(11, 1, 1002, 70));
    EXPECT_TRUE(tape.names.empty());
    EXPECT_FALSE(Roster().GetCharacterData(1)->IsOwned());
    Own({Info(11, 1, 1001)});
    Roster().UpdateChacater(Info(11, 1, 1002, 70));
    EXPECT_EQ(Roster().GetCharacterData(1)->Level(), 2);
    EXPECT_EQ(Roster().GetCharacterData(1)->trophy(), 70);
    // One event from Own and one from the award to the owned hero; the dropped award added none.
    EXPECT_EQ(tape.names.size(), 2U);
}

TEST_F(HeroRoster, DestroyForgetsTheOwnedHeroesAndInitStartsFromTheCatalogue)
{
    Own({Info(11, 1, 1003)});
    // roledata points at a roster record. Destroy has to clear it together with the records, or it
    // would be left pointing at a hero who is gone.
    Roster().GetStarupData().roledata = Roster().GetCharacterData(1);
    Roster().Destroy();
    EXPECT_TRUE(Roster().GetCharacterList().empty());
    EXPECT_EQ(Roster().GetStarupData().roledata, nullptr);
    Roster().Init();
    EXPECT_FALSE(Roster().GetCharacterData(1)->IsOwned());
    EXPECT_EQ(Roster().GetCharacterData(1)->Level(), 1);
}

TEST_F(HeroRoster, AJumpOpensTheHeroWindowOnlyForArgumentZero)
{
    // The second element is the jump's argument. LocateTo returns true for 5 as well as for 0, so
    // the return value does not tell whether a window was asked for; the log entry naming the
    // window does.
    const std::vector<int> other{1, 5};
    EXPECT_TRUE(Roster().LocateTo(other, {}));
    EXPECT_FALSE(logs.Contains(dm::engine::platform::LogType::Error, "Character/ILCharacterUI"));
    const std::vector<int> open{1, 0};
    EXPECT_TRUE(Roster().LocateTo(open, {}));
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Error, "Character/ILCharacterUI"));
}

}  // namespace
