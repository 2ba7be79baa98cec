/*
 * Sends hero requests through an in-process gateway and checks both ends: the body that leaves,
 * and what the answer does to the roster, the rewards and the events. A test sends, pumps the
 * gateway before it reads the request back, then answers that same request, looked up by its
 * message id. Events and the caller's callback are noted in one list, so a single comparison shows
 * what happened and in which order.
 */
#include "lobby/heroes/ILCharacterMsg.h"
#include "lobby/heroes/ILHeroEvents.h"
#include "tests/lobby/heroes/HeroFixture.h"
#include "tests/lobby/support/InProcessGateway.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using namespace dm::tests::heroes;
using dm::tests::lobby::InProcessGateway;
using Quillmere::Protocol::ILMessageID;
using Quillmere::UI::ILCharacterMsg;
namespace Events = Quillmere::UI::HeroEvents;

// Hero id 11 of model 1 at level 1 is the only owned hero at the start. Model 2 is not owned,
// which the synthesis and trial tests build on.
class HeroRequests : public HeroTest
{
protected:
    void SetUp() override
    {
        // The base goes first because it starts the roster that Own fills.
        HeroTest::SetUp();
        Own({Info(11, 1, 1001)});
        // The tape starts after Own, so events published by that first ownership stay out of the
        // lists the tests compare.
        tape = std::make_unique<EventTape>(std::initializer_list<std::string_view>{
            Events::CharacterDataChange, Events::ObtainNewCharacter, Events::CharacterUpgradeSuccess,
            Events::CharacterChangeSuccess, Events::CharacterTrialStatusChange, "NetFailCallbackEvent"});
    }
    void TearDown() override
    {
        // The subscriptions end while the base fixture is still up; left to member destruction,
        // the tape would go only after the base TearDown had run.
        tape.reset();
        HeroTest::TearDown();
    }
    ILCharacterMsg::Done Noting()
    {
        // Writing into the tape's own name list gives the callback a place among the events. It
        // reaches the tape through this, so it must not run once TearDown has reset it.
        return [this] { tape->names.push_back("callback"); };
    }
    // Builds a reward holding exactly one hero; the unique_ptr lets the answer take it over.
    static std::unique_ptr<Msg::SubRewards> HeroReward(std::int64_t id, std::int32_t model,
                                                       std::int32_t levelId)
    {
        auto reward = std::make_unique<Msg::SubRewards>();
        reward->Characters().push_back(Info(id, model, levelId));
        return reward;
    }
    static std::unique_ptr<Msg::SubCharacterTrialAwardStatusInfo> Status(std::int32_t model,
                                                                         std::int32_t status)
    {
        auto info = std::make_unique<Msg::SubCharacterTrialAwardStatusInfo>();
        info->SetCharacterModelId(model);
        info->SetAwardStatus(status);
        return info;
    }

    InProcessGateway gateway;
    std::unique_ptr<EventTape> tape;
};

TEST_F(HeroRequests, ALevelUpAppliesTheRewardThenAnnouncesItThenCallsBack)
{
    ILCharacterMsg::SendCharacterUpgradeRequest(11, Noting());
    gateway.Pump();
    Msg::GCxCharacterUpgradeRequest sent;
    ASSERT_TRUE(InProcessGateway::ReadBody(gateway.Last(ILMessageID::GCxCharacterUpgradeRequest), sent));
    EXPECT_EQ(sent.RoleCharacterId(), 11);
    // Sending and pumping announce nothing: the events and the callback wait for the answer.
    EXPECT_TRUE(tape->names.empty());

    Msg::GCxCharacterUpgradeRespones answer;
    // Level id 1002 with the same hero id 11 raises the owned hero from level 1 to 2 instead of
    // adding another.
    answer.SetRewardUnit(HeroReward(11, 1, 1002));
    gateway.Answer(gateway.Last(ILMessageID::GCxCharacterUpgradeRequest), 267, answer);
    EXPECT_EQ(Roster().GetCharacterData(1)->Level(), 2);
    EXPECT_EQ(neighbours.rewardsApplied, 1);
    // A level-up applies its reward without showing it, unlike a synthesis.
    EXPECT_EQ(neighbours.rewardsShown, 0);
    EXPECT_EQ(tape->names,
              (std::vector<std::string>{"CharacterDataChange", "CharacterUpgradeSuccess", "callback"}));
}

TEST_F(HeroRequests, ALevelUpTheServerRefusesLeavesTheRosterAsItWas)
{
    ILCharacterMsg::SendCharacterUpgradeRequest(11, Noting());
    gateway.Pump();
    Msg::GCxCharacterUpgradeRespones answer;
    // The refused answer carries the same reward as an accepted one, so the unchanged level shows
    // that the refusal decides and not a missing payload.
    answer.SetRewardUnit(HeroReward(11, 1, 1002));
    gateway.Answer(gateway.Last(ILMessageID::GCxCharacterUpgradeRequest), 267, answer, 1203);
    EXPECT_EQ(Roster().GetCharacterData(1)->Level(), 1);
    EXPECT_EQ(neighbours.rewardsApplied, 0);
    EXPECT_EQ(tape->names, (std::vector<std::string>{"NetFailCallbackEvent"}));  // the general error path
}

TEST_F(HeroRequests, ASynthesisMakesTheHeroOwnedAndShowsTheReward)
{
    ILCharacterMsg::SendSynthesisCharacterRequest(2, Noting());
    gateway.Pump();
    Msg::GCxSynthesisCharacterRequest sent;
    ASSERT_TRUE(InProcessGateway::ReadBody(gateway.Last(ILMessageID::GCxSynthesisCharacterRequest), sent));
    EXPECT_EQ(sent.TargetCharacterModelId(), 2);
    Msg::GCxSynthesisCharacterResponse answer;
    // The new hero has id 22 and model 2: the roster is asked by model, while the
    // ObtainNewCharacter payload lists the id.
    answer.SetUnit(HeroReward(22, 2, 2001));
    gateway.Answer(gateway.Last(ILMessageID::GCxSynthesisCharacterRequest), 402, answer);
    EXPECT_TRUE(Roster().GetCharacterData(2)->IsOwned());
    EXPECT_EQ(neighbours.rewardsShown, 1);
    EXPECT_EQ(tape->names, (std::vector<std::string>{"CharacterDataChange", "ObtainNewCharacter",
                                                     "CharacterUpgradeSuccess", "callback"}));
    EXPECT_EQ(tape->obtained, (std::vector<std::vector<std::int64_t>>{{22}}));
}

TEST_F(HeroRequests, ASelectionTakesEffectOnAnyAnswerAndRecomputesTheNewHero)
{
    ILCharacterMsg::SendSelectCharacterRequest(11, Noting());
    gateway.Pump();
    Msg::GCxSelectCharacterRequest sent;
    ASSERT_TRUE(InProcessGateway::ReadBody(gateway.Last(ILMessageID::GCxSelectCharacterRequest), sent));
    EXPECT_EQ(sent.RoleCharacterId(), 11);
    // Sending does not select yet; the current hero id stays 0 until an answer arrives.
    EXPECT_EQ(neighbours.CharacterId(), 0);
    Msg::GCxCharacterUpgradeRespones unrelated;  // the selection does not look at the answer
    gateway.Answer(gateway.Last(ILMessageID::GCxSelectCharacterRequest), 267, unrelated);
    EXPECT_EQ(neighbours.CharacterId(), 11);
    EXPECT_EQ(tape->names, (std::vector<std::string>{"CharacterChangeSuccess", "callback"}));
    // Power is written by the recomputation that CharacterChangeSuccess sets off, so a value above
    // 0 shows that the selection reached the property sets.
    EXPECT_GT(Roster().GetCharacterData(1)->power, 0);
}

TEST_F(HeroRequests, APieceExchangeAppliesTheRewardWithoutAnEvent)
{
    ILCharacterMsg::SendExchangeCharacterPieceRequest(kAshPiece, 3, Noting());
    gateway.Pump();
    Msg::GCxExchangeCharacterPieceRequest sent;
    ASSERT_TRUE(
        InProcessGateway::ReadBody(gateway.Last(ILMessageID::GCxExchangeCharacterPieceRequest), sent));
    EXPECT_EQ(sent.TargetPieceItemId(), kAshPiece);
    EXPECT_EQ(sent.ExchangeItemNum(), 3);
    Msg::GCxExchangeCharacterPieceRespond answer;
    // An empty reward still counts as one application. It holds no hero, so no CharacterDataChange
    // comes with it.
    answer.SetUnit(std::make_unique<Msg::SubRewards>());
    gateway.Answer(gateway.Last(ILMessageID::GCxExchangeCharacterPieceRequest), 325, answer);
    EXPECT_EQ(neighbours.rewardsApplied, 1);
    EXPECT_EQ(tape->names, (std::vector<std::string>{"callback"}));
}

TEST_F(HeroRequests, FinishingATrialStoresTheNewStatusAndAnnouncesIt)
{
    auto log = std::make_unique<Msg::SubPveEndLog>();
    log->SetBattleNum(4);
    // The log is moved into the request, so its content can be checked only on the body read back
    // from the gateway.
    ILCharacterMsg::SendRoleFinishCharacterTrialRequest(2, true, std::move(log), Noting());
    gateway.Pump();
    Msg::GCxRoleFinishCharacterTrialRequest sent;
    ASSERT_TRUE(
        InProcessGateway::ReadBody(gateway.Last(ILMessageID::GCxRoleFinishCharacterTrialRequest), sent));
    EXPECT_EQ(sent.CharacterModelId(), 2);
    EXPECT_TRUE(sent.HasReward());
    ASSERT_NE(sent.PveEndLog(), nullptr);
    EXPECT_EQ(sent.PveEndLog()->BattleNum(), 4);
    Msg::GCxRoleFinishCharacterTrialResponse answer;
    // Trial status is kept by model and needs no owned hero: model 2 is not owned here.
    answer.SetNewCharacterTrialAwardStatus(Status(2, 1));
    gateway.Answer(gateway.Last(ILMessageID::GCxRoleFinishCharacterTrialRequest), 623, answer);
    EXPECT_EQ(Roster().GetCharacterTrialStatus(2), 1);
    EXPECT_EQ(tape->names, (std::vector<std::string>{"CharacterTrialStatusChange", "callback"}));
}

TEST_F(HeroRequests, CollectingATrialRewardAppliesStoresShowsAndAnnounces)
{
    ILCharacterMsg::SendCharacterTrialRewardRequest(2, Noting());
    gateway.Pump();
    Msg::GCxReceiveCharacterTrialRewardRequest sent;
    ASSERT_TRUE(
        InProcessGateway::ReadBody(gateway.Last(ILMessageID::GCxReceiveCharacterTrialRewardRequest), sent));
    EXPECT_EQ(sent.CharacterModelId(), 2);
    Msg::GCxReceiveCharacterTrialRewardResponse answer;
    answer.SetRewardUnit(std::make_unique<Msg::SubRewards>());
    answer.SetNewCharacterTrialAwardStatus(Status(2, 2));
    gateway.Answer(gateway.Last(ILMessageID::GCxReceiveCharacterTrialRewardRequest), 621, answer);
    EXPECT_EQ(Roster().GetCharacterTrialStatus(2), 2);
    EXPECT_EQ(neighbours.rewardsApplied, 1);
    EXPECT_EQ(neighbours.rewardsShown, 1);
    // The empty reward brings no event of its own, so the status change is the only one before the
    // callback.
    EXPECT_EQ(tape->names, (std::vector<std::string>{"CharacterTrialStatusChange", "callback"}));
}

TEST_F(HeroRequests, AnAnswerOfAnotherClassIsIgnoredWhole)
{
    struct Case
    {
        const char* what;
        std::function<void(ILCharacterMsg::Done)> send;
        std::int32_t request;
    };
    // Selection is absent from this table because it accepts any answer. Each row pairs a send
    // with the message id under which its request is found again.
    const Case cases[] = {
        {"level-up", [](auto cb) { ILCharacterMsg::SendCharacterUpgradeRequest(11, std::move(cb)); },
         ILMessageID::GCxCharacterUpgradeRequest},
        {"synthesis", [](auto cb) { ILCharacterMsg::SendSynthesisCharacterRequest(2, std::move(cb)); },
         ILMessageID::GCxSynthesisCharacterRequest},
        {"exchange",
         [](auto cb) { ILCharacterMsg::SendExchangeCharacterPieceRequest(kAshPiece, 1, std::move(cb)); },
         ILMessageID::GCxExchangeCharacterPieceRequest},
        {"trial finish",
         [](auto cb)
         { ILCharacterMsg::SendRoleFinishCharacterTrialRequest(2, false, nullptr, std::move(cb)); },
         ILMessageID::GCxRoleFinishCharacterTrialRequest},
        {"trial reward", [](auto cb) { ILCharacterMsg::SendCharacterTrialRewardRequest(2, std::move(cb)); },
         ILMessageID::GCxReceiveCharacterTrialRewardRequest},
    };
    for (const Case& c : cases)
    {
        c.send(Noting());
        gateway.Pump();
        Msg::GCxSelectCharacterRespones other;
        gateway.Answer(gateway.Last(c.request), 269, other);
        // Nothing applied, no callback: the failure goes to the one default notice, once.
        EXPECT_EQ(tape->names, std::vector<std::string>{"NetFailCallbackEvent"}) << c.what;
        EXPECT_EQ(neighbours.rewardsApplied, 0) << c.what;
        // The cases share one tape, so it is emptied for the next one. The reward counter is not
        // reset and has to stay 0 through the whole loop.
        tape->names.clear();
    }
    // Neither trial case stored a status, so model 2 still reads 0.
    EXPECT_EQ(Roster().GetCharacterTrialStatus(2), 0);
}

}  // namespace
