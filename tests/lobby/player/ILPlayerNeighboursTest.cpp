/*
 * Checks the way item and currency totals reach the hero code: a role info answer enters
 * ILPlayerSystem, leaves through the bound player neighbours and lands in ILHeroNeighbours, where
 * counts are read by item id. A second case checks that ILHeroNeighbours asks a replaceable hook
 * whether a guide is running. The bindings and the hook are static state shared by the whole
 * process, so both cases undo theirs at the end.
 */
#include "core/storage/LocalData.h"

#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/heroes/ILLobbyHeroNeighbours.h"
#include "lobby/player/ILPlayerSystem.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/lobby/support/QuietNeighbours.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::UI::ILHeroNeighbours;
using Quillmere::UI::ILPlayerSystem;

// A lobby without the inventory: the role info's items and currencies go to the heroes' neighbours.
class ToTheHeroes : public dm::tests::QuietPlayerNeighbours
{
public:
    void ReciveItemList(std::span<const Msg::SubItem> items) override
    {
        ILHeroNeighbours::Get().ReciveItemList(items);
    }
    void ReciveCurrency(std::span<const Msg::SubResource> list) override
    {
        ILHeroNeighbours::Get().ReciveCurrency(list);
    }
};

TEST(LobbyHeroNeighbours, CountTheRolesItemsAndCurrenciesFromTheRoleInfoAndTheRewards)
{
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    dm::tests::TempFolder temp{"dm-player-neighbours"};
    std::filesystem::create_directories(temp / "data");
    Quillmere::Core::LocalData::SetPersistentDataPath(temp / "data");
    dm::tests::LobbyHarness harness;
    Quillmere::UI::ILLobbyHeroNeighbours::Install();
    ToTheHeroes player;
    Quillmere::UI::ILPlayerNeighbours::Bind(&player);
    ILPlayerSystem::SetSecretStore(nullptr);
    ILPlayerSystem::Instance()->Init();

    Msg::GCxRoleInfoRespond info;
    info.SetRoleID(7);
    auto& pieces = info.ItemList().emplace_back();
    pieces.SetItemID(1002);
    pieces.SetItemNum(60);
    auto& dust = info.ResourceList().emplace_back();
    dust.SetType(23);  // star dust, held as item 1001
    dust.SetNewCurValue(300);
    // One call fills both counts: 60 of item 1002 goes through ReciveItemList, while 300 of
    // resource 23 goes through ReciveCurrency and is read back as item 1001. Item 85 is in neither
    // list, so it counts as 0.
    ILPlayerSystem::Instance()->RecivePlayerInfo(info);
    const ILHeroNeighbours& held = ILHeroNeighbours::Get();
    EXPECT_EQ(held.GetItemCountByItemID(1002), 60);
    EXPECT_EQ(held.GetItemCountByItemID(1001), 300);
    EXPECT_EQ(held.GetItemCountByItemID(85), 0);

    // A reward names the new totals of what it changed.
    Msg::SubRewards rewards;
    auto& paid = rewards.Items().emplace_back();
    paid.SetItemID(1002);
    paid.SetItemNum(30);
    ILHeroNeighbours::Get().ReciveDropItem(rewards);
    // The 30 replaces the 60 held before; adding the reward on top would give 90.
    EXPECT_EQ(held.GetItemCountByItemID(1002), 30);
    EXPECT_EQ(Quillmere::UI::ILLobbyHeroNeighbours::ItemOfResource(23), 1001);
    EXPECT_EQ(Quillmere::UI::ILLobbyHeroNeighbours::ItemOfResource(999), 0);

    ILPlayerSystem::Instance()->Destroy();
    ILHeroNeighbours::Bind(nullptr);
    // The bound object is a local of this case, so it must be unbound before the scope ends, or
    // later cases would call through a dangling pointer.
    Quillmere::UI::ILPlayerNeighbours::Bind(nullptr);
}

TEST(LobbyHeroNeighbours, HearTheGuideThroughTheHookTheStartFills)
{
    Quillmere::UI::ILLobbyHeroNeighbours::Install();
    auto& hook = Quillmere::UI::ILLobbyHeroNeighbours::guiding;
    const auto saved = hook;
    hook = nullptr;
    EXPECT_FALSE(ILHeroNeighbours::Get().IsGuiding()) << "no guide hooked";
    bool running = true;
    // The lambda holds a local by reference: flipping the flag changes the next answer without a
    // new hook, and the saved hook must be back in place before the local dies.
    hook = [&running] { return running; };
    EXPECT_TRUE(ILHeroNeighbours::Get().IsGuiding());
    running = false;
    EXPECT_FALSE(ILHeroNeighbours::Get().IsGuiding());
    hook = saved;
    ILHeroNeighbours::Bind(nullptr);
}

}  // namespace
