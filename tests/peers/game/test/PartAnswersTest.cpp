/*
 * Drives a role's parts, treasures and treasure plans, and then the raid, through requests,
 * checking that refused ones leave the role as it was and accepted ones outlast a restart. Parts
 * and materials are put into the store by SQL first, and the builders of requests keep the tests
 * to the values that matter. Each test is one long sequence in which later expectations count on
 * what the earlier steps spent, so a step cannot be moved or dropped alone. The raid tests need no
 * materials and start from a new role's own fights and diamonds.
 */
#include "tests/peers/game/GameClient.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "AnswersFixture.h"

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::peers::game::AnswersFixture;
using dm::tests::peers::game::GameClient;
namespace ResultCode = dm::tests::peers::game::ResultCode;

constexpr std::int32_t kHatSeat = 3;
constexpr std::int32_t kLantern = 1;

class PartAnswers : public AnswersFixture
{
protected:
    PartAnswers() : AnswersFixture("dm-game-parts", "device-parts") {}
    // What a reward or a drop would have given: two hats and what a level-up and a synthesis cost.
    void Give()
    {
        const std::string role = Role();
        // The fixed ids 501 and 502 let the test name each hat without asking for the list. Both
        // are of model 1, so one can be worn while the other is resolved.
        Sql("INSERT INTO parts (part_id, role_id, model_id) VALUES (501, " + role + ", 1), (502, " + role +
            ", 1); INSERT INTO items (role_id, item_id, count) VALUES (" + role + ", 1010, 10), (" + role +
            ", 1011, 20);");
    }
    static Msg::GCxRoleEquipPartRequest Wear(std::int32_t seat, std::int64_t part)
    {
        Msg::GCxRoleEquipPartRequest request;
        Msg::GCxRoleEquipPartRequest_TargetInfo target;
        target.SetSlotModelId(seat);
        target.SetRolePartId(part);
        request.TargetInfos().push_back(std::move(target));
        return request;
    }
    // Operation type 2 changes a plan. Here it carries a name and no treasure; the test sends the
    // same type with a treasure and no name to fill a place.
    static Msg::GCxRoleOperationTreasurePlanRequest Rename(std::int64_t plan, std::string name)
    {
        Msg::GCxRoleOperationTreasurePlanRequest request;
        request.SetOperationType(2);
        request.SetTreasurePlanID(plan);
        request.SetTreasureName(std::move(name));
        return request;
    }
    std::int64_t CurrentPlan()
    {
        const auto reply = client->Request(167, Msg::GCxRoleInfoRequest{});
        const auto* info = reply.As<Msg::GCxRoleInfoRespond>();
        // A wrong answer gives 0, which the test rejects before it uses the id.
        return info == nullptr ? 0 : info->WearTreasurePlanId();
    }
};

TEST_F(PartAnswers, WearLevelResolveAndPlanChangesPersistAndRefuseWhatTheyCannotTake)
{
    Give();

    struct Refused
    {
        const char* what;
        std::int32_t seat;
        std::int64_t part;
    };
    // Part 501 is a hat and belongs on seat 3, so seat 1 refuses it. The role has six seats, so 0
    // and 7 lie just outside either end, and 999 is a part the role does not hold.
    for (const Refused& r : {Refused{"another seat", 1, 501}, Refused{"seat 7", 7, 501},
                             Refused{"seat 0", 0, 501}, Refused{"not the role's", kHatSeat, 999}})
    {
        EXPECT_EQ(client->Request(263, Wear(r.seat, r.part)).code, ResultCode::BadValue) << r.what;
    }
    const auto worn = client->Request(263, Wear(kHatSeat, 501));
    ASSERT_EQ(worn.code, 0);
    ASSERT_EQ(worn.As<Msg::GCxRoleEquipPartReponse>()->ChangeSlotInfos().size(), 1u);

    Msg::GCxRolePartSlotUpgradeRequest up;
    up.SetSlotModelId(kHatSeat);
    const auto levelled = client->Request(265, up);
    ASSERT_EQ(levelled.code, 0);
    // One upgrade brings the seat to level 2. The refused upgrade of seat 9 must not disturb it,
    // as the check after the restart shows.
    EXPECT_EQ(levelled.As<Msg::GCxRolePartSlotUpgradeReponse>()->UpdateSlotInfo()->SlotLevel(), 2);
    up.SetSlotModelId(9);
    EXPECT_EQ(client->Request(265, up).code, ResultCode::BadValue);

    Msg::GCxResolveRolePartRequest resolve;
    resolve.RolePartId() = {501};
    EXPECT_EQ(client->Request(261, resolve).code, ResultCode::BadValue) << "a worn part";
    // Taking the list as it stands would pay for one part twice. The refusal also has to leave 502
    // in place, since the next request resolves it.
    resolve.RolePartId() = {502, 502};
    EXPECT_EQ(client->Request(261, resolve).code, ResultCode::BadValue) << "one part twice";
    resolve.RolePartId() = {502};
    const auto resolved = client->Request(261, resolve);
    ASSERT_EQ(resolved.code, 0);
    ASSERT_EQ(resolved.As<Msg::GCxResolveRolePartReponse>()->SubRewards()->Parts().size(), 1u);
    // The resolved part comes back among the rewards marked as deleted, which is how the client
    // learns to drop it.
    EXPECT_TRUE(resolved.As<Msg::GCxResolveRolePartReponse>()->SubRewards()->Parts()[0].IsDelete());

    Msg::GCxRoleTreasureStarUpgradeRequest synth;
    synth.SetTreasureModelID(kLantern);
    // The synthesis uses the 20 pieces of item 1011 from Give. It has to come before the plan is
    // filled, because the lantern put there must be owned.
    ASSERT_EQ(client->Request(275, synth).code, 0);
    const std::int64_t plan = CurrentPlan();
    ASSERT_NE(plan, 0);
    Msg::GCxRoleOperationTreasurePlanRequest put;
    put.SetOperationType(2);
    put.SetTreasurePlanID(plan);
    auto slot = std::make_unique<Msg::SubRoleTreasureInfo>();
    slot->SetTreasureIndex(1);
    slot->SetTreasureModelId(kLantern);
    put.SetChangeTreasure(std::move(slot));
    ASSERT_EQ(client->Request(281, put).code, 0);

    // Markup, far too long, too short, only blanks, and a control character. The failure message
    // shows at most 20 characters, so the long name does not flood the log.
    for (const std::string& name : {std::string("<b>x</b>"), std::string(10'000, 'a'), std::string("a"),
                                    std::string("   "), std::string("tab\there")})
    {
        EXPECT_EQ(client->Request(281, Rename(plan, name)).code, ResultCode::BadValue) << name.substr(0, 20);
    }
    ASSERT_EQ(client->Request(281, Rename(plan, "Mine")).code, 0);
    Msg::GCxRoleOperationTreasurePlanRequest unlock;
    unlock.SetOperationType(1);
    unlock.SetTreasurePlanModelId(9);
    EXPECT_EQ(client->Request(281, unlock).code, ResultCode::BadValue) << "past the last plan";

    Start();  // the peer again, on the same store
    const auto info = client->Request(167, Msg::GCxRoleInfoRequest{});
    const auto* role = info.As<Msg::GCxRoleInfoRespond>();
    ASSERT_NE(role, nullptr);
    ASSERT_EQ(role->SlotInfos().size(), 6u);
    // Seats count from 1 and the list from 0, so seat 3 is at index 2.
    EXPECT_EQ(role->SlotInfos()[kHatSeat - 1].SlotLevel(), 2);
    EXPECT_EQ(role->SlotInfos()[kHatSeat - 1].PartID(), 501);
    EXPECT_EQ(role->WearTreasurePlanId(), plan);
    const auto parts = client->Request(255, Msg::GCxGetRolePartRequest{});
    // Of the two hats 501 is left, because 502 was resolved.
    ASSERT_EQ(parts.As<Msg::GCxGetRolePartResponse>()->PartInfos().size(), 1u);
    const auto plans = client->Request(279, Msg::GCxGetRoleTreasurePlanRequest{});
    // The reference leads into plans, so that reply has to stay a named variable while list is
    // used.
    const auto& list = plans.As<Msg::GCxGetRoleTreasurePlanReponse>()->TreasurePlans();
    // Still one plan, so the refused unlock added none.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].TreasureName(), "Mine");
    EXPECT_EQ(list[0].RoleTreasureInfos()[0].TreasureModelId(), kLantern);
    const auto treasures = client->Request(272, Msg::GCxGetRoleTreasureRequest{});
    ASSERT_EQ(treasures.As<Msg::GCxGetRoleTreasureResponse>()->TreasureInfos().size(), 1u);
    EXPECT_EQ(treasures.As<Msg::GCxGetRoleTreasureResponse>()->TreasureInfos()[0].TreasureStarLevel(), 1);
}

TEST_F(PartAnswers, TheRaidSpendsFightsKeepsTheBestDamageAcrossARestartAndRefusesWhatItCannotTake)
{
    // Returns the fights left and the best damage. The pair of -1 stands for a wrong answer and
    // matches none of the states expected below.
    auto info = [this]
    {
        const auto reply = client->Request(470, Msg::GCxTreasureZoneInfoRequest{});
        const auto* raid = reply.As<Msg::GCxTreasureZoneInfoResponse>();
        return raid != nullptr ? std::pair{raid->FightTimes(), raid->MaxDamage()}
                               : std::pair{-1, std::int64_t{-1}};
    };
    EXPECT_EQ(info(), (std::pair{3, std::int64_t{0}}));
    EXPECT_EQ(client->Request(472, Msg::GCxTreasureZoneMopUpRequest{}).code, ResultCode::BadValue)
        << "nothing fought to repeat";
    const auto fight = client->Request(466, Msg::GCxTreasureZoneFightRequest{});
    ASSERT_EQ(fight.code, 0);
    ASSERT_NE(fight.As<Msg::GCxTreasureZoneFightResponse>()->RoleBattleInfo(), nullptr);
    EXPECT_FALSE(fight.As<Msg::GCxTreasureZoneFightResponse>()->RoleBattleInfo()->BattleRoomId().empty());
    Msg::GCxTreasureZoneFinishRequest finish;
    finish.SetDamage(-1);
    // Negative damage is refused and costs no fight, as the count of 1 further down bears out.
    EXPECT_EQ(client->Request(468, finish).code, ResultCode::BadValue);
    // 7,000 reaches the first threshold (0) and 500 it too: each fight grants that threshold's loot.
    finish.SetDamage(7000);
    const auto first = client->Request(468, finish);
    ASSERT_EQ(first.code, 0);
    const auto* granted = first.As<Msg::GCxTreasureZoneFinishResponse>();
    ASSERT_NE(granted, nullptr);
    ASSERT_NE(granted->Rewards(), nullptr);
    EXPECT_FALSE(granted->Rewards()->GetJson().dump().empty());
    // A pointer that is not null could still lead to a record with nothing in it, so the JSON is
    // compared with that of a default one.
    EXPECT_NE(granted->Rewards()->GetJson(), Msg::SubRewards{}.GetJson()) << "a loot, not an empty record";
    finish.SetDamage(500);
    ASSERT_EQ(client->Request(468, finish).code, 0);
    // One fight was asked for and two finishes were accepted, and 1 of 3 is left: it is the finish
    // that spends a fight. The later 500 does not replace the 7,000.
    EXPECT_EQ(info(), (std::pair{1, std::int64_t{7000}})) << "the best kept";
    // Allowed now that there is a best fight to repeat. It spends the last fight, so the request
    // after it gets NotEnough.
    ASSERT_EQ(client->Request(472, Msg::GCxTreasureZoneMopUpRequest{}).code, 0);
    EXPECT_EQ(client->Request(466, Msg::GCxTreasureZoneFightRequest{}).code, ResultCode::NotEnough);

    Start();  // the peer again, on the same store
    EXPECT_EQ(info(), (std::pair{0, std::int64_t{7000}}));
    ASSERT_EQ(client->Request(464, Msg::GCxTreasureZoneBuyRequest{}).code, 0) << "the seed's diamonds pay";
    // The purchase adds one fight to the 0 left.
    EXPECT_EQ(info().first, 1);
}

// The answers name the purchases left against the table's daily limit (one in the sample tables).
TEST_F(PartAnswers, TheRaidNamesThePurchasesLeftAndRefusesOnePastTheDailyLimit)
{
    // BuyTimes is what may still be bought and not what was bought, so it falls from 1 to 0; -1
    // marks a wrong answer.
    const auto left = [this]
    {
        const auto reply = client->Request(470, Msg::GCxTreasureZoneInfoRequest{});
        const auto* raid = reply.As<Msg::GCxTreasureZoneInfoResponse>();
        return raid != nullptr ? raid->BuyTimes() : -1;
    };
    EXPECT_EQ(left(), 1);
    const auto bought = client->Request(464, Msg::GCxTreasureZoneBuyRequest{});
    ASSERT_EQ(bought.code, 0);
    EXPECT_EQ(bought.As<Msg::GCxTreasureZoneBuyResponse>()->BuyTimes(), 0);
    EXPECT_EQ(left(), 0);
    EXPECT_EQ(client->Request(464, Msg::GCxTreasureZoneBuyRequest{}).code, ResultCode::LimitReached);
}

}  // namespace
