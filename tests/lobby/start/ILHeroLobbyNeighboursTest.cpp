/*
 * Checks that the hero side's neighbour interface, once installed, works on the same state as the
 * player, battle and item systems and reaches the guide. The fixture installs the implementation
 * before a test body runs, then unbinds it and resets the lobby singletons afterwards. The tests
 * change a value on one side and read it on the other, so a separate copy behind the interface
 * would show up as a mismatch.
 */
#include "lobby/heroes/ILHeroGiftSystem.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/result/ILBattleSystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/start/ILHeroLobbyNeighbours.h"
#include "tests/lobby/support/Heard.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"

#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::UI::ILBattleSystem;
using Quillmere::UI::ILHeroNeighbours;
using Quillmere::UI::ILItemSystem;
using Quillmere::UI::ILPlayerSystem;

constexpr std::int32_t kPieces = 1002;

class HeroLobbyNeighbours : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        Quillmere::UI::ILHeroLobbyNeighbours::Install();
    }
    void TearDown() override
    {
        // The binding is static, so it would otherwise carry over into the next test.
        ILHeroNeighbours::Bind(nullptr);
        dm::tests::ResetLobbySingletons();
    }

    // Both members are built before SetUp and destroyed after TearDown, the harness first, so the
    // log capture outlives it.
    dm::tests::LogCapture logs;
    dm::tests::LobbyHarness harness;
    static ILHeroNeighbours& Heroes() { return ILHeroNeighbours::Get(); }
};

TEST_F(HeroLobbyNeighbours, TheCurrentHeroAndTheTrialIdAreThePlayersAndTheBattleSystems)
{
    // The id is checked in both directions, with different values: 4 goes in through the player
    // system and 6 through the interface, so the second check cannot pass on what the first one
    // left.
    ILPlayerSystem::SetCharacterId(4);
    EXPECT_EQ(Heroes().CharacterId(), 4);
    Heroes().SetCharacterId(6);
    EXPECT_EQ(ILPlayerSystem::CharacterId(), 6);

    // The verification push writes the battle system's id; the offer after the battle reads it there.
    ILBattleSystem::Instance()->bt_heroTrial_id = 9;
    EXPECT_EQ(Heroes().HeroTrialBattleId(), 9);
    // The guide's variant shows the offer once and clears the id where the push wrote it.
    Quillmere::UI::ILHeroGiftSystem::Instance()->BattleEndShowGuide();
    EXPECT_EQ(ILBattleSystem::Instance()->bt_heroTrial_id, 0);
    EXPECT_EQ(Heroes().HeroTrialBattleId(), 0);
}

TEST_F(HeroLobbyNeighbours, HeldItemsAndRewardsAreTheInventorys)
{
    ILItemSystem::Instance()->Init();
    std::vector<Msg::SubItem> items(1);
    items[0].SetItemID(kPieces);
    items[0].SetItemNum(60);
    ILItemSystem::Instance()->ReciveItemList(items);
    EXPECT_EQ(ILItemSystem::Instance()->GetItemCountByItemID(kPieces), 60);
    EXPECT_EQ(Heroes().GetItemCountByItemID(kPieces), 60);

    // A reward's item carries the change it made.
    Msg::SubRewards rewards;
    auto& paid = rewards.Items().emplace_back();
    paid.SetItemID(kPieces);
    // The change is signed and added to the held count: 60 with -30 leaves 30.
    paid.SetItemchangeNum(-30);
    Heroes().ApplyRewards(&rewards);
    EXPECT_EQ(ILItemSystem::Instance()->GetItemCountByItemID(kPieces), 30);
    // Null rewards are accepted and leave the count at 30.
    Heroes().ApplyRewards(nullptr);
    EXPECT_EQ(Heroes().GetItemCountByItemID(kPieces), 30);
}

TEST_F(HeroLobbyNeighbours, AClosedOfferReachesTheGuide)
{
    // Must exist before the call below, since it counts only while it is subscribed.
    dm::tests::lobby::Heard done{"CommodityExhibitionComplete"};
    EXPECT_FALSE(Heroes().IsGuiding()) << "no guide step runs";
    Heroes().CommodityExhibitionComplete();
    EXPECT_EQ(done.count, 1);
    EXPECT_NE(Heroes().GetCharacterLevelCfgByTrophy(0), nullptr) << "the league's first row";
}

}  // namespace
