/*
 * Plays a client against the game peer to check its answers on heroes, hero trials and trial
 * offers, and opens an old store to check its migration. The hero tests send a request, compare
 * its code and payload, then read the role info again to see what was kept. The offer tests move
 * the clock the running peer goes by, so an offer can end without a restart. The store test works
 * on the database alone, with no client or peer.
 */
#include "tests/peers/game/GameClient.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/peers/game/GameStoreSchema.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/operator.dm.h"
#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "AnswersFixture.h"

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::peers::game::AnswersFixture;
using dm::tests::peers::game::GameClient;
using dm::tests::peers::game::GameStore;
namespace ResultCode = dm::tests::peers::game::ResultCode;

// The sample tables: hero 1 is the seed's, hero 3 costs 30 pieces (1002) and has a trial; level rows
// 1001.. for hero 1 and 1003.. for hero 3; level 2 -> 3 costs 100 or 120 of item 1001.
constexpr std::int32_t kSeedHero = 1;
constexpr std::int32_t kLockedHero = 3;
constexpr std::int32_t kPieces = 1002;

struct Hero
{
    // The id names this role's own hero and is what upgrading and selecting take; the model is the
    // key of the roster's map.
    std::int64_t id = 0;
    // A row of the level table, not the level itself: hero 3 stands at 1003, 1004 and 1006 on
    // levels 1, 2 and 3.
    std::int32_t levelId = 0;
};

// What the role info says of a role's heroes, current hero and trials.
struct Roster
{
    std::map<std::int32_t, Hero> heroes;  // by model
    // Holds a hero's id, not its model, so it is compared with Hero::id.
    std::int64_t current = 0;
    // Award status by model: 1 is won with the reward waiting, 2 is collected. A trial not yet won
    // is either absent or 0.
    std::map<std::int32_t, std::int32_t> trials;
    std::int64_t pieces = 0;
};

class HeroAnswers : public AnswersFixture
{
protected:
    HeroAnswers() : AnswersFixture("dm-game-peer-heroes", "hero-device") {}

    // Asks the peer anew on each call, so a roster is a snapshot that later requests don't change.
    // It records a failure and returns an empty roster when no role info comes, because a gtest
    // ASSERT can't be used in a function that returns a value.
    Roster Read()
    {
        Roster roster;
        const auto reply = client->Request(167, Msg::GCxRoleInfoRequest{});
        const auto* info = reply.As<Msg::GCxRoleInfoRespond>();
        if (info == nullptr)
        {
            ADD_FAILURE() << "no role info (code " << reply.code << ")";
            return roster;
        }
        for (const auto& hero : info->Characters())
        {
            roster.heroes[hero.ModelID()] = Hero{hero.ID(), hero.LevelId()};
        }
        roster.current = info->CharacterID();
        for (const auto& trial : info->CharacterTrialAwardStatus())
        {
            roster.trials[trial.CharacterModelId()] = trial.AwardStatus();
        }
        for (const auto& item : info->ItemList())
        {
            // An item missing from the list leaves the count at 0, so spent pieces read as 0
            // whether or not the peer still lists them.
            if (item.ItemID() == kPieces)
            {
                roster.pieces = item.ItemNum();
            }
        }
        return roster;
    }

    // Takes a model, as the role has no hero id for a hero it doesn't own yet. Upgrade and Select
    // take the hero id instead, and a model passed to them by mistake would still compile, since
    // it widens to 64 bits.
    GameClient::Reply Unlock(std::int32_t model)
    {
        Msg::GCxSynthesisCharacterRequest request;
        request.SetTargetCharacterModelId(model);
        return client->Request(401, request);
    }
    GameClient::Reply Upgrade(std::int64_t hero)
    {
        Msg::GCxCharacterUpgradeRequest request;
        request.SetRoleCharacterId(hero);
        return client->Request(266, request);
    }
    GameClient::Reply Select(std::int64_t hero)
    {
        Msg::GCxSelectCharacterRequest request;
        request.SetRoleCharacterId(hero);
        return client->Request(268, request);
    }
    // The reward flag tells a won trial from one that merely ended: both are answered Ok, but only
    // the won one moves the status to 1.
    GameClient::Reply FinishTrial(std::int32_t model, bool reward)
    {
        Msg::GCxRoleFinishCharacterTrialRequest request;
        request.SetCharacterModelId(model);
        request.SetHasReward(reward);
        return client->Request(622, request);
    }
    GameClient::Reply TrialReward(std::int32_t model)
    {
        Msg::GCxReceiveCharacterTrialRewardRequest request;
        request.SetCharacterModelId(model);
        return client->Request(620, request);
    }
};

TEST_F(HeroAnswers, TheSeedsHeroIsOwnedCurrentAndNamedByItsOwnIdAndLevelRow)
{
    const Roster roster = Read();
    ASSERT_EQ(roster.heroes.size(), 1u);
    const Hero seed = roster.heroes.at(kSeedHero);
    EXPECT_GT(seed.id, 0);
    EXPECT_EQ(seed.levelId, 1001);
    EXPECT_EQ(roster.current, seed.id);
}

TEST_F(HeroAnswers, UnlockingUpgradingAndSelectingChangeTheStoreAndSurviveARestart)
{
    const auto unlocked = Unlock(kLockedHero);
    ASSERT_TRUE(unlocked.answered);
    // The code is asserted before the payload is used, so a refusal ends the test here instead of
    // reaching the pointer below.
    ASSERT_EQ(unlocked.code, ResultCode::Ok);
    const auto* unit = unlocked.As<Msg::GCxSynthesisCharacterResponse>()->Unit();
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->Characters().size(), 1u);
    const std::int64_t hero = unit->Characters()[0].ID();
    EXPECT_EQ(unit->Characters()[0].LevelId(), 1003);
    ASSERT_EQ(unit->Items().size(), 1u);
    // The number is the change, not what is left: 60 pieces less 30 leaves the 30 read after the
    // restart.
    EXPECT_EQ(unit->Items()[0].ItemchangeNum(), -30);

    // The rows of the heroes are interleaved, so hero 3 goes from 1003 to 1004 and then to 1006.
    // The next row can't be had by adding one.
    for (const std::int32_t levelRow : {1004, 1006})
    {
        const auto upgraded = Upgrade(hero);
        ASSERT_EQ(upgraded.code, ResultCode::Ok);
        const auto* rewards = upgraded.As<Msg::GCxCharacterUpgradeRespones>()->RewardUnit();
        ASSERT_NE(rewards, nullptr);
        ASSERT_EQ(rewards->Characters().size(), 1u);
        EXPECT_EQ(rewards->Characters()[0].ID(), hero);
        EXPECT_EQ(rewards->Characters()[0].LevelId(), levelRow);
    }
    EXPECT_EQ(Select(hero).code, ResultCode::Ok);

    // From here the values come from the store, as the peer and client have started afresh.
    Start();
    const Roster roster = Read();
    EXPECT_EQ(roster.heroes.at(kLockedHero).id, hero);
    EXPECT_EQ(roster.heroes.at(kLockedHero).levelId, 1006);
    EXPECT_EQ(roster.current, hero);
    EXPECT_EQ(roster.pieces, 30);
}

TEST_F(HeroAnswers, RefusedRequestsChangeNothing)
{
    const Roster before = Read();
    const std::int64_t seed = before.heroes.at(kSeedHero).id;
    struct Case
    {
        const char* what;
        GameClient::Reply reply;
        std::int32_t code;
    };
    // The requests are sent while this array is built, in the order written, so all six have run
    // before the first code is compared. The role has a single hero, so an id 1000 above its own
    // matches none.
    const Case cases[] = {
        {"an owned hero unlocked again", Unlock(kSeedHero), ResultCode::BadValue},
        {"a hero the tables lack", Unlock(99), ResultCode::UnknownThing},
        {"another role's or no hero upgraded", Upgrade(seed + 1000), ResultCode::UnknownThing},
        {"a hero not owned selected", Select(seed + 1000), ResultCode::UnknownThing},
        {"a trial reward not won", TrialReward(kLockedHero), ResultCode::BadValue},
        {"a trial of a hero without one", FinishTrial(kSeedHero, true), ResultCode::UnknownThing},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(c.reply.answered) << c.what;
        EXPECT_EQ(c.reply.code, c.code) << c.what;
    }
    const Roster after = Read();
    EXPECT_EQ(after.heroes.size(), before.heroes.size());
    EXPECT_EQ(after.heroes.at(kSeedHero).levelId, before.heroes.at(kSeedHero).levelId);
    EXPECT_EQ(after.current, before.current);
    EXPECT_EQ(after.pieces, before.pieces);
    // Neither the reward asked for too early nor the win for hero 1 may leave a trial behind.
    EXPECT_TRUE(after.trials.empty());
}

TEST_F(HeroAnswers, TheLastLevelAndAShortCostAreRefusedAndPayNothing)
{
    const std::int64_t seed = Read().heroes.at(kSeedHero).id;
    // Levels 1 -> 2 -> 3 -> 4 -> 5 cost nothing, 100 of 1001, then 10 and 20 pieces with gold.
    for (int step = 0; step < 4; ++step)
    {
        ASSERT_EQ(Upgrade(seed).code, ResultCode::Ok) << "step " << step;
    }
    // Four upgrades took the hero from level 1 to 5, row 1009, and the fifth finds no further
    // level. The two reads below show that the refusal neither moved the row nor took pieces: 60 -
    // 10 - 20 = 30.
    EXPECT_EQ(Upgrade(seed).code, ResultCode::LimitReached);
    EXPECT_EQ(Read().heroes.at(kSeedHero).levelId, 1009);
    EXPECT_EQ(Read().pieces, 30);

    ASSERT_EQ(Unlock(kLockedHero).code, ResultCode::Ok);  // the last 30 pieces
    // The order matters: the seed's upgrades leave exactly the 30 pieces the unlock costs, so this
    // hero starts with none. Its first two upgrades need no pieces, and the third is refused for
    // lack of them, leaving it at level 3, row 1006.
    const std::int64_t other = Read().heroes.at(kLockedHero).id;
    ASSERT_EQ(Upgrade(other).code, ResultCode::Ok);
    ASSERT_EQ(Upgrade(other).code, ResultCode::Ok);
    EXPECT_EQ(Upgrade(other).code, ResultCode::NotEnough);
    EXPECT_EQ(Read().heroes.at(kLockedHero).levelId, 1006);
}

TEST_F(HeroAnswers, ATrialIsWonOnceAndItsRewardCollectedOnce)
{
    ASSERT_EQ(FinishTrial(kLockedHero, false).code, ResultCode::Ok);
    // The empty check comes first because at() throws when the model has no entry.
    EXPECT_TRUE(Read().trials.empty() || Read().trials.at(kLockedHero) == 0);
    const auto won = FinishTrial(kLockedHero, true);
    ASSERT_EQ(won.code, ResultCode::Ok);
    EXPECT_EQ(
        won.As<Msg::GCxRoleFinishCharacterTrialResponse>()->NewCharacterTrialAwardStatus()->AwardStatus(), 1);
    const auto collected = TrialReward(kLockedHero);
    ASSERT_EQ(collected.code, ResultCode::Ok);
    const auto* answer = collected.As<Msg::GCxReceiveCharacterTrialRewardResponse>();
    EXPECT_EQ(answer->NewCharacterTrialAwardStatus()->AwardStatus(), 2);
    ASSERT_NE(answer->RewardUnit(), nullptr);
    EXPECT_EQ(answer->RewardUnit()->Resources().size(), 1u);
    // The status is 2 by now, and a reward can be collected only while it is 1.
    EXPECT_EQ(TrialReward(kLockedHero).code, ResultCode::BadValue);
    // A later win keeps the reward collected.
    EXPECT_EQ(FinishTrial(kLockedHero, true)
                  .As<Msg::GCxRoleFinishCharacterTrialResponse>()
                  ->NewCharacterTrialAwardStatus()
                  ->AwardStatus(),
              2);
    EXPECT_EQ(Read().trials.at(kLockedHero), 2);
}

// A role made from a seed holding hero-trial offer 1 (the sample row runs 3 days and sells commodity 2).
class HeroTrialOffers : public AnswersFixture
{
protected:
    // The clock's first value in milliseconds. The offer starts here, so its end is kStart + 3 *
    // 86,400,000 = 1,700,259,200,000.
    static constexpr std::int64_t kStart = 1'700'000'000'000;
    static constexpr std::int64_t kDayMs = 24LL * 3'600'000;

    HeroTrialOffers() : AnswersFixture("dm-game-peer-trial-offers", "trial-device", kStart)
    {
        // Keeps the base SetUp from starting the peer before the seed file exists.
        startInSetUp = false;
    }
    void SetUp() override
    {
        AnswersFixture::SetUp();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Start reads it.
        std::ofstream(folder / "seed.json") << R"({"heroes": [1], "heroTrialOffers": [1]})";
        peerOptions.seed = folder / "seed.json";
        Start();
    }
    // (trial, end, commodity) of each offer the list names.
    std::vector<std::tuple<std::int32_t, std::int64_t, std::int32_t>> Offers()
    {
        std::vector<std::tuple<std::int32_t, std::int64_t, std::int32_t>> offers;
        const auto reply = client->Request(479, Msg::GCxGetAllRoleHeroTrialRequest{});
        // Tells a refused request from a list that is truly empty, since both would return no
        // offers.
        EXPECT_EQ(reply.code, ResultCode::Ok);
        if (const auto* list = reply.As<Msg::GCxGetAllRoleHeroTrialResponse>())
        {
            for (const auto& offer : list->SubRoleHeroTrialList())
            {
                offers.emplace_back(offer.HeroTrialId(), offer.FinishTimeStamp(), offer.CommodityId());
            }
        }
        return offers;
    }
};

TEST_F(HeroTrialOffers, ASeededOfferRunsItsRowsDaysWithItsGiftAndIsGoneOnceEnded)
{
    using Offer = std::tuple<std::int32_t, std::int64_t, std::int32_t>;
    const std::vector<Offer> running{{1, kStart + 3 * kDayMs, 2}};
    EXPECT_EQ(Offers(), running);
    // The end is exclusive: the offer is still listed one millisecond before it and gone at the
    // very moment, with no restart in between.
    now = kStart + 3 * kDayMs - 1;
    Start();  // the offer is the role's own: a restart keeps it
    EXPECT_EQ(Offers(), running);
    now = kStart + 3 * kDayMs;
    EXPECT_TRUE(Offers().empty());
}

// The sample row 1 offers its hero (model 3, which the seeded role lacks) at the start of normal chapter 1
// while the offer runs.
TEST_F(HeroTrialOffers, AChapterStartOffersTheTrialHeroOfItsRunningOfferUntilTheHeroIsOwned)
{
    // Moves the role up to chapter 2, so that the start of that chapter further down is answered
    // Ok and its 0 means no offer, not a refusal.
    Msg::GMxOrderChangeRoleCheckPointRequest order;
    order.SetRoleId(client->RoleId());
    order.SetChapterType(1);
    order.SetTargetMaxChapterNum(2);
    order.SetTargetMaxLevelNum(1);
    ASSERT_EQ(client->Request(425, order).As<Msg::GMxOrderChangeRoleCheckPointResponse>()->ResultType(), 0);
    Msg::GMxOrderAddItemRequest stamina;
    stamina.SetRoleId(client->RoleId());
    // The item id comes from the peer's own tables, so the test holds no copy of it.
    stamina.SetItemId(peer->Data().Stamina().item);
    stamina.SetNum(10);
    ASSERT_EQ(client->Request(253, stamina).As<Msg::GMxOrderAddItemRespond>()->ResultType(), 0);
    // Returns -1 when no answer of the type came, which can't be confused with 0, the sign of a
    // start that offers no trial.
    const auto offered = [this](int type, int chapter)
    {
        Msg::GCxStartCheckPointRequest request;
        request.SetCheckPointType(type);
        request.SetChapterNum(chapter);
        const auto reply = client->Request(316, request);
        const auto* answer = reply.As<Msg::GCxStartCheckPointResponse>();
        EXPECT_EQ(reply.code, ResultCode::Ok) << type << "/" << chapter;
        return answer != nullptr ? answer->HeroTrialId() : -1;
    };
    // The verification of a chapter's battle names the trial its start offered, once.
    client->Listen(323);
    const auto verifiedTrial = [this]
    {
        // Counted before the request goes out, so a push that arrives together with the answer
        // still counts as the new one.
        const std::size_t before = client->Pushes(323).size();
        EXPECT_EQ(client->Request(318, Msg::GCxVerifyResultsOfCheckPointRequest{}).code, ResultCode::Ok);
        EXPECT_TRUE(client->RunUntil([&] { return client->Pushes(323).size() == before + 1; }));
        const auto* push = client->Pushes(323).empty()
                               ? nullptr
                               : dynamic_cast<const Msg::GCxVerifyResultsOfCheckPointEvent*>(
                                     client->Pushes(323).back().MessageBody.get());
        return push != nullptr ? push->HeroTrialId() : -1;
    };
    EXPECT_EQ(offered(1, 1), 1);
    EXPECT_EQ(verifiedTrial(), 1);
    // The first verification used up the trial of its start, so another one without a new start
    // names 0.
    EXPECT_EQ(verifiedTrial(), 0) << "a second verification is of no new start";
    EXPECT_EQ(offered(1, 2), 0) << "the row names chapter 1";
    EXPECT_EQ(verifiedTrial(), 0);
    EXPECT_EQ(offered(1, 0), 0) << "the tutorial";
    now = kStart + 3 * kDayMs;
    EXPECT_EQ(offered(1, 1), 0) << "the offer has ended";
}

// Writes a role through the first migration only, then opens the same file with all of them and
// checks how the heroes were carried over.
TEST(HeroStore, AStoreOfTheFirstSchemaKeepsItsHeroesLevelsAndCurrentHero)
{
    using dm::tests::peers::game::Statement;
    dm::tests::TempFolder folder("dm-game-store-heroes");
    const auto file = folder / "s.db";
    {
        // The inner block closes this store before the file is opened again below.
        GameStore store(file, dm::tests::peers::game::Migrations().first(1));
        ASSERT_TRUE(store.Transact(
            [](sqlite3* db)
            {
                // In the first schema character_id names a model, here 3, and the heroes stand at
                // levels 1 and 2. sqlite3_exec runs the statements in turn and stops at the first
                // that fails, so the result covers all three.
                return sqlite3_exec(
                           db,
                           "INSERT INTO accounts VALUES (1, 1, 'x', 0);"
                           "INSERT INTO roles (role_id, account_id, name, character_id, created_ms, "
                           "last_login_ms) VALUES (7, 1, 'p', 3, 0, 0);"
                           "INSERT INTO heroes (role_id, model_id, level_id) VALUES (7, 1, 1), (7, 3, 2);",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
            }));
    }
    // Opened without a migration list, the store goes up to the latest version.
    GameStore store(file);
    EXPECT_EQ(store.SchemaVersion(), dm::tests::peers::game::Migrations().back().version);
    std::map<std::int32_t, std::pair<std::int64_t, std::int64_t>> heroes;
    std::int64_t current = 0;
    store.Read(
        [&](sqlite3* db)
        {
            Statement all(db, "SELECT model_id, hero_id, level FROM heroes WHERE role_id = 7");
            while (all.Step())
            {
                heroes[static_cast<std::int32_t>(all.Int(0))] = {all.Int(1), all.Int(2)};
            }
            Statement role(db, "SELECT character_id FROM roles WHERE role_id = 7");
            current = role.Step() ? role.Int(0) : 0;
        });
    ASSERT_EQ(heroes.size(), 2u);
    // The migration has to give each hero an id of its own and turn the role's model 3 into the id
    // of that hero, with its level 2 unchanged.
    EXPECT_NE(heroes.at(1).first, heroes.at(3).first);
    EXPECT_EQ(heroes.at(3).second, 2);
    EXPECT_EQ(current, heroes.at(3).first);
}

}  // namespace
