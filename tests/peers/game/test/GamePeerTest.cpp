/*
 * Tests the game peer at three levels: its store alone, a running peer asked through GameClient,
 * and the peer as a separate process that is crashed or killed. HoldingOf reduces a role to three
 * balances, so one comparison shows whether a request changed anything. New roles start from the
 * seed's 20000 gold, 500 diamonds and 3 draw cards, the base from which the expected values are
 * worked out. The log-in token decides the account, so a later client or process finds the same
 * role by using the same token. Seeds and fault scripts are also tested for being refused with a
 * message that names the faulty entry.
 */
#include "tests/peers/game/GameClient.h"
#include "tests/peers/game/GameData.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/peers/game/GameStoreSchema.h"
#include "tests/peers/game/PeerProcess.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/operator.dm.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <fstream>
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
using dm::tests::peers::game::GamePeer;
using dm::tests::peers::game::GameStore;
namespace ResultCode = dm::tests::peers::game::ResultCode;

// Item id used in operator orders. The role info reports the same balance as a resource of type
// 19, so the two numbers are not interchangeable.
constexpr std::int32_t kDiamond = 86;
constexpr std::int32_t kDrawCard = 437;

Msg::GCxBuyCommodityRequest Buy(std::int32_t commodity, std::int32_t count)
{
    Msg::GCxBuyCommodityRequest request;
    request.SetCommodityID(commodity);
    request.SetBuyNum(count);
    return request;
}

// What a role holds, read from the store as the peer would answer it.
struct Holding
{
    std::int64_t gold = 0;
    std::int64_t diamonds = 0;
    std::int64_t cards = 0;
    // Equality covers all three balances, so a change in one that a test did not expect still
    // fails it.
    friend bool operator==(const Holding&, const Holding&) = default;
};

// The client must be logged in, since the balances come from a role request. Without an answer a
// failure is recorded and zeros are returned. A balance that the answer does not list stays 0 too.
Holding HoldingOf(GameClient& client)
{
    Holding holding;
    const auto reply = client.Request(167, Msg::GCxRoleInfoRequest{});
    const auto* info = reply.As<Msg::GCxRoleInfoRespond>();
    if (info == nullptr)
    {
        ADD_FAILURE() << "no role info (code " << reply.code << ")";
        return holding;
    }
    // Gold and diamonds are the resources of types 18 and 19.
    for (const auto& resource : info->ResourceList())
    {
        if (resource.Type() == 18)
        {
            holding.gold = resource.NewCurValue();
        }
        else if (resource.Type() == 19)
        {
            holding.diamonds = resource.NewCurValue();
        }
    }
    for (const auto& item : info->ItemList())
    {
        if (item.ItemID() == kDrawCard)
        {
            holding.cards = item.ItemNum();
        }
    }
    return holding;
}

// Nobody is logged in: each test starts the peer and logs in as whom it needs.
class PeerFixture : public AnswersFixture
{
protected:
    // With the start left out of SetUp, a test can change peerOptions before it calls Start.
    PeerFixture() : AnswersFixture("dm-game-peer", "") { startInSetUp = false; }
    bool LogIn(const std::string& token = "device-1") { return client->LogIn(token); }
};

TEST(GameStore, AppliesEachMigrationOnceAndRefusesASchemaNewerThanItKnows)
{
    dm::tests::TempFolder folder("dm-game-store");
    // Two steps let the test open the store first as an older peer would, with step 1 alone, and
    // then with the full list.
    const std::array<GameStore::Migration, 2> steps{
        GameStore::Migration{1, "CREATE TABLE a (x INTEGER);"},
        GameStore::Migration{2,
                             "ALTER TABLE a ADD COLUMN y INTEGER DEFAULT 7; INSERT INTO a (x) VALUES (1);"},
    };
    {
        // The braces close the store before the next one opens the same file.
        GameStore store(folder / "s.db", std::span(steps).first(1));
        EXPECT_EQ(store.SchemaVersion(), 1);
    }
    {
        GameStore store(folder / "s.db", steps);
        EXPECT_EQ(store.SchemaVersion(), 2);
    }
    // Opening again applies nothing twice: still one row.
    GameStore again(folder / "s.db", steps);
    int rows = 0;
    again.Read(
        [&](sqlite3* db)
        {
            // Running step 2 again would fail on the column that is already there or leave a
            // second row. The 7 is the column's default, which shows that the ALTER ran before the
            // INSERT.
            dm::tests::peers::game::Statement count(db, "SELECT COUNT(*), MIN(y) FROM a");
            count.Step();
            rows = static_cast<int>(count.Int(0));
            EXPECT_EQ(count.Int(1), 7);
        });
    EXPECT_EQ(rows, 1);
    // The file is at version 2 while this list ends at 1. The constructor must throw rather than
    // work on tables it does not know.
    EXPECT_THROW(GameStore(folder / "s.db", std::span(steps).first(1)), dm::tests::peers::game::StoreError);
    // Without a list of steps the store uses the peer's own migrations, and a new file must end at
    // the version of the last one.
    EXPECT_EQ(GameStore(folder / "real.db").SchemaVersion(),
              dm::tests::peers::game::Migrations().back().version);
}

TEST(GameStore, ATransactionThatFailsOrThrowsLeavesNothingBehind)
{
    dm::tests::TempFolder folder("dm-game-store");
    const std::array<GameStore::Migration, 1> steps{GameStore::Migration{1, "CREATE TABLE a (x INTEGER);"}};
    GameStore store(folder / "s.db", steps);
    auto insert = [](sqlite3* db)
    { dm::tests::peers::game::Statement(db, "INSERT INTO a VALUES (1)").Run(); };
    // Returning false is the quiet way to give up: the insert is rolled back and Transact returns
    // false without throwing.
    EXPECT_FALSE(store.Transact(
        [&](sqlite3* db)
        {
            insert(db);
            return false;
        }));
    // An exception rolls back too and then reaches the caller with its own type. The lambda spells
    // out its bool result because it has no return statement to deduce it from.
    EXPECT_THROW(store.Transact(
                     [&](sqlite3* db) -> bool
                     {
                         insert(db);
                         throw std::runtime_error("half way");
                     }),
                 std::runtime_error);
    // The one insert that is kept. The count of 1 below therefore shows that both earlier inserts
    // are gone.
    EXPECT_TRUE(store.Transact(
        [&](sqlite3* db)
        {
            insert(db);
            return true;
        }));
    store.Read(
        [](sqlite3* db)
        {
            dm::tests::peers::game::Statement count(db, "SELECT COUNT(*) FROM a");
            count.Step();
            EXPECT_EQ(count.Int(0), 1);
        });
    // A store that cannot grow (as on a full disk): the error told is the full store, not a roll-back's.
    store.Read([](sqlite3* db) { sqlite3_exec(db, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr); });
    // SQLite does not lower the page limit below the present size of the file, so a limit of 1
    // freezes it where it is. The blob of a million bytes then finds no room.
    try
    {
        store.Transact(
            [](sqlite3* db)
            {
                dm::tests::peers::game::Statement(db, "INSERT INTO a VALUES (zeroblob(1000000))").Run();
                return true;
            });
        ADD_FAILURE() << "the store grew";
    }
    catch (const dm::tests::peers::game::StoreError& error)
    {
        EXPECT_NE(std::string(error.what()).find("full"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(store.Transact([](sqlite3*) { return false; })) << "the store takes the next transaction";
}

TEST_F(PeerFixture, TwoClientsOfOneAccountInTurnShareOneRoleAndItsState)
{
    Start();
    ASSERT_TRUE(LogIn("device-a"));
    EXPECT_TRUE(client->Created());
    // The road lists the stages of the log-in in order, and its last entry carries the result
    // code.
    EXPECT_EQ(client->Road(), (std::vector<std::string>{"route", "gate", "login 0"}));
    // The role id and the balances are copied out because Connect puts another client in place of
    // this one.
    const std::int64_t role = client->RoleId();
    const Holding seeded = HoldingOf(*client);
    EXPECT_EQ(seeded, (Holding{20000, 500, 3}));
    ASSERT_EQ(client->Request(377, Buy(1, 2)).code, 0);

    Connect();  // a second client, later, on the same account
    ASSERT_TRUE(LogIn("device-a"));
    EXPECT_FALSE(client->Created());
    EXPECT_EQ(client->RoleId(), role);
    // Two units of commodity 1 give 2 x 5000 gold and cost 2 x 50 diamonds: 20000 + 10000 = 30000
    // and 500 - 100 = 400.
    EXPECT_EQ(HoldingOf(*client), (Holding{30000, 400, 3}));

    Connect();
    ASSERT_TRUE(LogIn("device-b"));
    EXPECT_TRUE(client->Created());
    EXPECT_NE(client->RoleId(), role);
    EXPECT_EQ(HoldingOf(*client), seeded);
}

TEST_F(PeerFixture, APurchasePaysGivesAndCountsOrChangesNothing)
{
    // The holding is the whole state expected after the request; for a refusal it equals the seed.
    // Four units against a limit of 3 are refused as a whole and not cut down to 3.
    struct Case
    {
        const char* name;
        std::int32_t commodity;
        std::int32_t count;
        std::int32_t code;
        Holding after;
    };
    // Commodity 1: 5000 gold for 50 diamonds, at most 3; 3 is sold for real money only.
    const std::vector<Case> cases{
        {"one", 1, 1, ResultCode::Ok, {25000, 450, 3}},
        {"past the limit", 1, 4, ResultCode::LimitReached, {20000, 500, 3}},
        {"no such commodity", 999, 1, ResultCode::UnknownThing, {20000, 500, 3}},
        {"real money", 3, 1, ResultCode::BadValue, {20000, 500, 3}},
        {"none", 1, 0, ResultCode::BadValue, {20000, 500, 3}},
    };
    Start();
    // Each case logs in under its own token, so balances and the count of units bought start
    // afresh and the cases do not depend on their order.
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        ASSERT_TRUE(LogIn("buyer-" + std::to_string(i))) << c.name;
        const auto reply = client->Request(377, Buy(c.commodity, c.count));
        // A reply that did not come is told apart from a refusal before the code is read.
        ASSERT_TRUE(reply.answered) << c.name;
        EXPECT_EQ(reply.code, c.code) << c.name;
        EXPECT_EQ(HoldingOf(*client), c.after) << c.name;
        if (c.code == ResultCode::Ok)
        {
            const auto* answer = reply.As<Msg::GCxBuyCommodityResponse>();
            ASSERT_NE(answer, nullptr);
            ASSERT_NE(answer->Rewards(), nullptr);
            // The paid balance comes back with the bought goods, as the client applies them.
            ASSERT_EQ(answer->Rewards()->Resources().size(), 2u);
            // The order of the two resources is part of the check: first what was paid, 500 - 50 =
            // 450, then what was bought, 20000 + 5000 = 25000. Both are new balances, not
            // differences.
            EXPECT_EQ(answer->Rewards()->Resources()[0].NewCurValue(), 450);
            EXPECT_EQ(answer->Rewards()->Resources()[1].NewCurValue(), 25000);
            EXPECT_EQ(answer->RoleCommodityOperateInfos()->BoughtNum(), 1);
        }
    }
}

TEST_F(PeerFixture, APurchaseThatCannotBePaidForKeepsEveryBalance)
{
    Start();
    ASSERT_TRUE(LogIn());
    Msg::GMxOrderAddItemRequest take;
    take.SetRoleId(client->RoleId());
    take.SetItemId(kDiamond);
    // Leaves 500 - 470 = 30 diamonds, below the price of 50.
    take.SetNum(-470);
    ASSERT_EQ(client->Request(253, take).As<Msg::GMxOrderAddItemRespond>()->ResultType(), 0);
    EXPECT_EQ(client->Request(377, Buy(1, 1)).code, ResultCode::NotEnough);
    // The gold is still 20000, so the goods are not handed out ahead of the failed payment.
    EXPECT_EQ(HoldingOf(*client), (Holding{20000, 30, 3}));
    EXPECT_EQ(client->Request(377, Buy(1, 1)).code, ResultCode::NotEnough);  // not counted either
}

TEST_F(PeerFixture, OperatorOrdersChangeOnlyTheRoleLoggedInAndOnlyWhereTheyAreTaken)
{
    // The shortfall is how many units the role lacks: taking 5 from 3 cards reports 2. The cards
    // are what the role holds afterwards, and a refused order leaves the 3 from the seed.
    struct Case
    {
        const char* name;
        bool operatorOrders;
        bool otherRole;
        std::int32_t item;
        std::int32_t num;
        std::int32_t result;
        std::int64_t shortfall;
        std::int64_t cards;
    };
    const std::vector<Case> cases{
        {"add", true, false, kDrawCard, 5, 0, 0, 8},
        {"take", true, false, kDrawCard, -2, 0, 0, 1},
        {"take too many", true, false, kDrawCard, -5, ResultCode::NotEnough, 2, 3},
        {"unknown item", true, false, 99999, 1, ResultCode::UnknownThing, 0, 3},
        {"another role", true, true, kDrawCard, 5, ResultCode::BadValue, 0, 3},
        {"peer takes no orders", false, false, kDrawCard, 5, ResultCode::NotPermitted, 0, 3},
    };
    for (const Case& c : cases)
    {
        // Both options are set before Start. A fresh peer for each case lets the count of cards
        // begin at 3 again, though the token stays the same.
        peerOptions.operatorOrders = c.operatorOrders;
        peerOptions.fresh = true;
        Start();
        ASSERT_TRUE(LogIn()) << c.name;
        Msg::GMxOrderAddItemRequest order;
        order.SetRoleId(client->RoleId() + (c.otherRole ? 1 : 0));
        order.SetItemId(c.item);
        order.SetNum(c.num);
        // An order's refusal is read from the body of the answer, so a body is required in the
        // refused cases as well, including the peer that takes no orders.
        const auto reply = client->Request(253, order);
        const auto* answer = reply.As<Msg::GMxOrderAddItemRespond>();
        ASSERT_NE(answer, nullptr) << c.name;
        EXPECT_EQ(answer->ResultType(), c.result) << c.name;
        EXPECT_EQ(answer->InsufficientNumber(), c.shortfall) << c.name;
        EXPECT_EQ(HoldingOf(*client).cards, c.cards) << c.name;
    }
}

TEST_F(PeerFixture, TheConsolesListAndProgressOrdersAreAllOrNothing)
{
    Start();
    ASSERT_TRUE(LogIn());
    // The good entry stands before the bad one. A peer that handed out items while walking the
    // list would already have added the 10 cards when it met the unknown item.
    Msg::GMxOrderAddItemListRequest list;
    list.SetRoleId(client->RoleId());
    auto& cards = list.AddItems().emplace_back();
    cards.SetItemId(kDrawCard);
    cards.SetNum(10);
    // Adding a second entry may move the first, so the reference to cards is not used from here
    // on.
    auto& bad = list.AddItems().emplace_back();
    bad.SetItemId(99999);
    bad.SetNum(1);
    EXPECT_EQ(client->Request(423, list).As<Msg::GMxOrderAddItemListResponse>()->ResultType(), 1);
    EXPECT_EQ(HoldingOf(*client).cards, 3);
    // The same list without its bad entry is taken: 3 + 10 = 13 cards. This also shows that the
    // refusal came from that entry.
    list.AddItems().pop_back();
    EXPECT_EQ(client->Request(423, list).As<Msg::GMxOrderAddItemListResponse>()->ResultType(), 0);
    EXPECT_EQ(HoldingOf(*client).cards, 13);

    Msg::GMxOrderChangeRoleCheckPointRequest level;
    level.SetRoleId(client->RoleId());
    level.SetChapterType(3);
    EXPECT_EQ(client->Request(425, level).As<Msg::GMxOrderChangeRoleCheckPointResponse>()->ResultType(),
              ResultCode::BadValue);
    level.SetChapterType(1);
    level.SetTargetMaxChapterNum(1);
    level.SetTargetMaxLevelNum(10);
    EXPECT_EQ(client->Request(425, level).As<Msg::GMxOrderChangeRoleCheckPointResponse>()->ResultType(), 0);

    Msg::GCxChallengeGMResetRequest reset;
    // A reset to level 2 leaves the first chapter with 3 stars and the second with none, and the
    // answer still lists chapters that were not reached.
    reset.SetResetLevelId(2);
    const auto reply = client->Request(462, reset);
    const auto* chapters = reply.As<Msg::GCxChallengeGMResetResponse>();
    ASSERT_NE(chapters, nullptr);
    ASSERT_EQ(chapters->CapterInfos().size(), 3u);  // every sample chapter
    EXPECT_EQ(chapters->CapterInfos()[0].CapterId(), 1);
    EXPECT_EQ(chapters->CapterInfos()[0].Stars(), 3);
    EXPECT_EQ(chapters->CapterInfos()[1].Stars(), 0);
}

TEST_F(PeerFixture, RequestsItCannotReadOrAnswerAreRefusedWithACodeAndThePeerGoesOn)
{
    Start();
    ASSERT_TRUE(LogIn());
    struct Case
    {
        const char* name;
        std::int32_t id;
        std::vector<std::uint8_t> body;
        std::int32_t code;
    };
    const std::vector<Case> cases{
        {"a truncated field", 377, {0x08}, ResultCode::Malformed},
        {"a length past the end", 377, {0x1a, 0x7f, 0x01}, ResultCode::Malformed},
        {"an id without an answer", 147, {}, ResultCode::UnknownRequest},
        {"an id no message has", 60000, {}, ResultCode::UnknownRequest},
    };
    for (const Case& c : cases)
    {
        // RawBody sends the bytes as they stand, past the message classes, so a body can be sent
        // that is no readable message. All cases share one connection, so each also shows that the
        // refusal before it did not end the session.
        const auto reply = client->Request(c.id, dm::tests::peers::game::RawBody(c.body));
        ASSERT_TRUE(reply.answered) << c.name;
        EXPECT_EQ(reply.code, c.code) << c.name;
    }
    // Still serving, and nothing was bought.
    EXPECT_EQ(HoldingOf(*client), (Holding{20000, 500, 3}));
}

TEST_F(PeerFixture, AHeadIconIsPutOnOnlyWhenUnlockedAndTheRoleKeepsIt)
{
    Start();
    ASSERT_TRUE(LogIn());
    const auto listed = client->Request(355, Msg::GCxGetAllRoleUnlockHeadIconIdRequest{});
    const auto* heads = listed.As<Msg::GCxGetAllRoleUnlockHeadIconIdResponse>();
    ASSERT_NE(heads, nullptr);
    // The sample table opens head 1 to everyone; head 2 waits for its condition.
    EXPECT_EQ(heads->UnlockHeadIconIds(), (std::vector<std::int32_t>{1}));
    struct Case
    {
        std::int32_t changeType;
        std::int32_t head;
        std::int32_t code;
    };
    // The accepted change comes last, so the refusals are met while nothing has been changed. A
    // locked head and one that is not in the table get the same code, and change type 3 is refused
    // even with the unlocked head 1.
    for (const Case c : {Case{2, 2, ResultCode::BadValue}, Case{2, 99, ResultCode::BadValue},
                         Case{3, 1, ResultCode::BadValue}, Case{2, 1, ResultCode::Ok}})
    {
        Msg::GCxChangeRoleBasicRequest change;
        change.SetChangeType(c.changeType);
        change.SetHeadIconId(c.head);
        const auto reply = client->Request(158, change);
        EXPECT_EQ(reply.code, c.code) << c.changeType << "/" << c.head;
        if (c.code == ResultCode::Ok)
        {
            ASSERT_NE(reply.As<Msg::GCxChangeRoleBasicRespond>(), nullptr);
            EXPECT_EQ(reply.As<Msg::GCxChangeRoleBasicRespond>()->HeadIconId(), 1);
        }
    }
    // A second client on the same account asks again, so the icon has to come from the stored role
    // and not from the first connection.
    Connect();
    ASSERT_TRUE(LogIn());
    const auto info = client->Request(167, Msg::GCxRoleInfoRequest{});
    ASSERT_NE(info.As<Msg::GCxRoleInfoRespond>(), nullptr);
    EXPECT_EQ(info.As<Msg::GCxRoleInfoRespond>()->CurHeadIconId(), 1);
}

TEST_F(PeerFixture, ARequestThatNeedsARoleIsRefusedBeforeTheLogIn)
{
    Start();
    // The rule must be in place before the log-in, whose request 164 it answers with an error at
    // the gate. The client records that as "login 4".
    peer->Faults().Add(dm::tests::peers::game::FaultRule{.request = 164,
                                                         .port = dm::tests::peers::game::PortRole::Gate,
                                                         .action = dm::tests::peers::game::FaultAction::Error,
                                                         .code = ResultCode::BadValue});
    EXPECT_FALSE(LogIn());
    EXPECT_EQ(client->Road().back(), "login 4");
    // The link has to survive the refused log-in, or the next request would fail for want of a
    // connection and prove nothing about the role.
    ASSERT_TRUE(client->Online());
    EXPECT_EQ(client->Request(377, Buy(1, 1)).code, ResultCode::NotLoggedIn);
}

TEST_F(PeerFixture, ScriptedFaultsDropDelayRefuseAndCutAnswers)
{
    using dm::tests::peers::game::FaultAction;
    Start();
    std::string error;
    // Two rules share request 291. The first answers the first arrival with code 10, and the
    // second lets one arrival pass and closes the connection on the next.
    ASSERT_TRUE(peer->Faults().Load(R"({"faults": [
        {"request": 377, "action": "drop"},
        {"request": 167, "action": "delay", "ms": 300},
        {"request": 291, "action": "error", "code": 10, "leftSeconds": 1800000000000},
        {"request": 291, "skip": 1, "action": "close"}]})",
                                    error))
        << error;
    ASSERT_TRUE(LogIn());

    // Dropped: carried out, never answered.
    EXPECT_FALSE(client->Request(377, Buy(1, 1), 300).answered);
    // This one request checks two rules. The role info takes at least the 300 ms of its delay, and
    // its 450 diamonds show that the purchase dropped above was carried out. The clock is read
    // before the request so that the whole delay is measured.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(HoldingOf(*client).diamonds, 450);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));

    const auto refused = client->Request(291, Msg::GCxServerTimestampRequest{});
    EXPECT_EQ(refused.code, 10);

    // Cut: the connection closes as the request arrives, unanswered.
    const auto cut = client->Request(291, Msg::GCxServerTimestampRequest{}, 1000);
    // A lost connection may end the request without an answer or with an error code; either will
    // do, and only a successful answer fails the test.
    EXPECT_FALSE(cut.answered && cut.code == 0);
    // The closing is also checked on the peer's side, while RunUntil keeps the client running.
    EXPECT_TRUE(client->RunUntil([&] { return peer->OpenConnections() == 0; }, 3000));
}

TEST_F(PeerFixture, PushesGoOutUnaskedAfterTheLogInAndOnDemand)
{
    Start();
    std::string error;
    ASSERT_TRUE(
        peer->Faults().Load(R"({"pushes": [{"after": 0, "id": 163, "body": {"roleID": 77}}]})", error))
        << error;
    // Listening starts before the log-in because the scripted push, with a wait of 0, may follow
    // it at once.
    client->Listen(163);
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(client->RunUntil([&] { return client->Pushes(163).size() == 1; }, 2000));
    // The script gives the body as JSON, and the client must receive it as a proper message with
    // the field filled in.
    const auto* kick = dynamic_cast<const Msg::GCxKickClient*>(client->Pushes(163)[0].MessageBody.get());
    ASSERT_NE(kick, nullptr);
    EXPECT_EQ(kick->RoleID(), 77);

    Msg::GCxKickClient again;
    again.SetRoleID(client->RoleId());
    peer->Push(163, again, client->RoleId());
    // Pushes add up for an id, so the second one brings the count to 2.
    ASSERT_TRUE(client->RunUntil([&] { return client->Pushes(163).size() == 2; }, 2000));
}

// The seed makes every new role: a number out of range, a hero or dan the tables lack, or a name prefix
// that would put control characters into names stops the peer at start, naming the field.
TEST(GameData, ASeedOutOfRangeOrNamingWhatTheTablesLackIsRefusedByName)
{
    // Each pair holds a seed and a part of the message it must cause. Numbers are tested against
    // their range before they are narrowed: 2147483653 is 6 past the largest 32-bit int and would
    // wrap to -2147483643 in a plain cast, while 1e30 fits no integer type used here.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"items": [{"itemId": 85, "count": 1e30}]})", "the count of item 85 is too large"},
        {R"({"items": [{"itemId": 85, "count": -1}]})", "the count of item 85 is too small"},
        {R"({"heroes": [99999]})", "hero 99999 is not in the hero table"},
        {R"({"heroes": [-1, 0]})", "heroes entry is too small"},
        {R"({"heroes": [9223372036854775807]})", "heroes entry is too large"},
        {R"({"heroes": [-1e308]})", "heroes entry is too small"},
        {R"({"characterId": 99999})", "characterId 99999 is not in the hero table"},
        {R"({"characterId": true})", "characterId is not a whole number"},
        {R"({"trophy": 2147483653})", "trophy is too large"},
        {R"({"dan": 999})", "dan 999 is not in the league table"},
        {R"({"chapters": [{"type": 99, "chapter": 1, "level": 1}]})", "chapter type is too large"},
        {R"({"heroTrialOffers": [99]})", "hero trial 99 is not in the hero-trial table"},
        {R"({"heroTrialOffers": [2]})", "hero trial 2 counts no days"},
        {R"({"dailyMissions": [{"id": 99, "schedule": 1}]})", "dailyMissions 99 is not in the mission table"},
        {R"({"growMissions": [{"id": 3, "schedule": 1}]})", "growMissions 3 is not in the mission table"},
        {R"({"growMissions": [{"id": 1, "schedule": -1}]})", "growMissions schedule is too small"},
        {"{\"namePrefix\": \"P\\u001b[31m\"}",
         "namePrefix must be at most 32 bytes without control characters"},
        {R"({"namePrefix": "P\nQ"})", "namePrefix must be at most 32 bytes without control characters"},
    };
    dm::tests::TempFolder folder{"dm-seed"};
    const auto seed = folder.Root() / "seed.json";
    for (const auto& [text, said] : cases)
    {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // GameData reads it. Truncating removes what a longer seed left behind.
        std::ofstream(seed, std::ios::binary | std::ios::trunc) << text;
        try
        {
            dm::tests::peers::game::GameData data(DM_PEER_TABLES_DIR, seed);
            // Reached when the constructor took the seed. The failure is recorded and the
            // remaining seeds are still tried.
            ADD_FAILURE() << "taken";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_NE(std::string(error.what()).find(said), std::string::npos) << error.what();
        }
    }
    // A good seed with the same tables must load, which shows that the refusals above came from
    // the seeds and not from the tables or the path.
    std::ofstream(seed, std::ios::binary | std::ios::trunc)
        << R"({"heroes": [1], "dan": 2, "namePrefix": "Guest"})";
    EXPECT_EQ(dm::tests::peers::game::GameData(DM_PEER_TABLES_DIR, seed).NewRole().namePrefix, "Guest");
}

TEST(PeerFaults, RefusesAScriptItCannotCarryOutAndKeepsNothingOfIt)
{
    // What the refusal must say: the entry and the field, in the peer's own words, never the JSON
    // library's ("cannot use value() with number").
    const std::vector<std::tuple<const char*, const char*, const char*>> cases{
        {"not json", "{", "line 1"},
        {"no action", R"({"faults": [{"request": 1}]})", "faults[0]: action must be a text"},
        {"unknown action", R"({"faults": [{"action": "explode"}]})", "action \"explode\""},
        {"error without a code", R"({"faults": [{"action": "error"}]})", "an error needs a code"},
        {"unknown port", R"({"faults": [{"action": "drop", "port": "side"}]})", "port \"side\""},
        {"push without an id", R"({"faults": [{"action": "drop"}], "pushes": [{"after": 1}]})",
         "pushes[0]: id is missing"},
        // A double past int's range was cast, which is undefined, and then read as negative.
        {"a delay past any int", R"({"faults": [{"action": "delay", "ms": 1e308}]})",
         "faults[0]: ms must be a whole number from 0 to"},
        {"a fractional count", R"({"faults": [{"action": "drop", "times": 1.5}]})",
         "faults[0]: times must be"},
        {"a skip that would overflow", R"({"faults": [{"action": "drop", "skip": 2147483647}]})",
         "faults[0]: skip must be"},
        {"a rule that is a number", R"({"faults": [7]})", "faults must be a list of objects"},
        {"faults that are no list", R"({"faults": {"action": "drop"}})", "faults must be a list of objects"},
        {"an action that is a number", R"({"faults": [{"action": 3}]})", "faults[0]: action must be a text"},
    };
    for (const auto& [name, script, says] : cases)
    {
        // A new object for each script, so that Match below can find nothing but what this script
        // left behind.
        dm::tests::peers::game::PeerFaults faults;
        std::string error;
        EXPECT_FALSE(faults.Load(script, error)) << name;
        EXPECT_NE(error.find(says), std::string::npos) << name << ": " << error;
        EXPECT_EQ(error.find("value()"), std::string::npos) << name << ": " << error;
        // A refused script must leave no rule, not even a good one. The script whose push has no
        // id begins with a sound drop rule, which would be met here if Load had kept it while
        // reading on.
        EXPECT_FALSE(faults.Match(1, dm::tests::peers::game::PortRole::Gate).has_value()) << name;
    }
}

// The fault script is named on the command line: what is no small regular file is refused before the
// peer serves (the FIFO's open does not wait, the device and the 2 GiB are not read), naming the file
// and the cause, and the peer exits 1; a script it cannot carry out is refused the same.
TEST(PeerFaults, AFaultFileThatIsNoScriptStopsThePeerNamingIt)
{
    dm::tests::TempFolder folder{"dm-peer-faults"};
    const auto file = folder / "faults.json";
    for (const dm::tests::Hostile kind : dm::tests::kHostileSpecials)
    {
        dm::tests::Plant(kind, file);
        const auto run =
            dm::tests::RunProcess(DM_GAME_PEER_BINARY, {"--faults", file.string()}, folder.Root());
        EXPECT_EQ(run.exitCode, 1) << dm::tests::HostileName(kind) << ": " << run.err;
        EXPECT_NE(run.err.find(file.string() + ": " + std::string(dm::tests::HostileCause(kind))),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out.find("route "), std::string::npos) << "no server was started";
    }
    // What the loop planted last need not be a plain file, so the path is cleared before a script
    // is written to it.
    std::filesystem::remove_all(file);
    // Now the file itself is acceptable and its content is not. The message must join the file's
    // name with the entry and field that Load reports.
    folder.Write("faults.json", R"({"faults": [{"action": "delay", "ms": 1e308}]})");
    const auto run = dm::tests::RunProcess(DM_GAME_PEER_BINARY, {"--faults", file.string()}, folder.Root());
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("faults.json: faults[0]: ms must be a whole number"), std::string::npos)
        << run.err;
}

TEST(PeerFaults, ARuleLetsItsSkipThroughThenActsItsTimes)
{
    dm::tests::peers::game::PeerFaults faults;
    // Match counts its calls, so asking is not free of effects. Of five arrivals the first is let
    // through by the skip, the second and third meet the rule, and the last two find its two times
    // used up.
    faults.Add(dm::tests::peers::game::FaultRule{.request = 5, .skip = 1, .times = 2});
    std::vector<bool> met;
    for (int i = 0; i < 5; ++i)
    {
        met.push_back(faults.Match(5, dm::tests::peers::game::PortRole::Gate).has_value());
    }
    EXPECT_EQ(met, (std::vector<bool>{false, true, true, false, false}));
    // Another request id does not meet the rule, whatever its counters say.
    EXPECT_FALSE(faults.Match(6, dm::tests::peers::game::PortRole::Gate).has_value());
}

// The peer in its own process, killed half way through a purchase, then started again on its store.
class KilledPeer : public ::testing::Test
{
protected:
    void SetUp() override { logs.SilenceAll(); }

    // Starts the peer on the same store path at each call, so a second Run finds what the first
    // process left. Without a script the option is not passed at all, and a faults.json from an
    // earlier run has no effect.
    std::unique_ptr<dm::tests::peers::game::PeerProcess> Run(const std::string& faults = {})
    {
        std::vector<std::string> args{"--store", (folder / "players.db").string()};
        if (!faults.empty())
        {
            const auto file = folder / "faults.json";
            // The stream is a temporary and closes here, so the script is complete before the
            // process starts.
            std::ofstream(file) << faults;
            args.insert(args.end(), {"--faults", file.string()});
        }
        return std::make_unique<dm::tests::peers::game::PeerProcess>(DM_GAME_PEER_BINARY, args);
    }
    // Logs in to the restarted peer under the token used before the crash and reads the balances.
    // The log-in is tested with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    Holding After(const dm::tests::peers::game::PeerProcess& process)
    {
        GameClient again("127.0.0.1", process.RoutePort(), process.PublicKey());
        EXPECT_TRUE(again.LogIn("device-k"));
        return HoldingOf(again);
    }

    dm::tests::LogCapture logs;
    dm::tests::TempFolder folder{"dm-killed-peer"};
};

TEST_F(KilledPeer, APurchaseCutBeforeItsCommitIsNotDoneAndOneCutAfterItIs)
{
    struct Case
    {
        const char* at;
        Holding after;
    };
    const std::vector<Case> cases{
        {"before-commit", {20000, 500, 3}},
        {"after-commit", {25000, 450, 3}},
    };
    for (const Case& c : cases)
    {
        // The store lives in this folder, so clearing it makes the second case start from the seed
        // again and not from the first case's purchase. This has to happen before Run opens the
        // store.
        std::filesystem::remove_all(folder.Root());
        std::filesystem::create_directories(folder.Root());
        // The script's "at" puts the crash on one side or the other of the commit, and that alone
        // decides which balances are expected after the restart.
        auto process =
            Run(std::string(R"({"faults": [{"request": 377, "action": "crash", "at": ")") + c.at + R"("}]})");
        {
            // The inner block ends the client before the test waits for the process.
            GameClient client("127.0.0.1", process->RoutePort(), process->PublicKey());
            ASSERT_TRUE(client.LogIn("device-k")) << c.at;
            // The client hears of the loss, never of a purchase.
            const auto reply = client.Request(377, Buy(1, 1), 2000);
            EXPECT_FALSE(reply.answered && reply.code == 0) << c.at;
        }
        // The exit status must be the one of the scripted crash. Another status would mean that
        // the peer ended in some other way, and the balances would say nothing about the commit.
        EXPECT_EQ(process->WaitForExit(5000), GamePeer::kCrashStatus) << c.at;
        // The new process gets no script; otherwise the same fault would be armed again.
        auto restarted = Run();
        EXPECT_EQ(After(*restarted), c.after) << c.at;
    }
}

TEST_F(KilledPeer, APeerKilledWhileItHoldsAnAnswerKeepsTheCommittedPurchase)
{
    // The answer is held for 60 seconds while the client gives up after 300 ms, so the kill below
    // falls well inside the delay.
    auto process = Run(R"({"faults": [{"request": 377, "action": "delay", "ms": 60000}]})");
    {
        GameClient client("127.0.0.1", process->RoutePort(), process->PublicKey());
        ASSERT_TRUE(client.LogIn("device-k"));
        EXPECT_FALSE(client.Request(377, Buy(1, 1), 300).answered);
    }
    // The process gets no chance to finish its work, so the purchase survives only if it was
    // committed before the answer was held back.
    process->Kill();
    auto restarted = Run();
    // One unit of commodity 1 is in the store, 20000 + 5000 gold and 500 - 50 diamonds, although
    // the client heard nothing of it.
    EXPECT_EQ(After(*restarted), (Holding{25000, 450, 3}));
}

}  // namespace
