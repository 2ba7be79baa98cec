/*
 * Drives the console dialog as a player would and checks what reaches a game server running on the
 * loopback. SetUp starts the server peer, logs a client in and publishes its role id. Commands go
 * in through the confirm button or straight through GMOperate, and their effect is read from the
 * peer's list of received requests or from the player's item count. The client works only while
 * RunUntil runs it, so a check on the server's side comes after such a wait.
 */
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include "battle/world/PlayerInfos.h"
#include "ui/windows/WindowManager.h"

#include "app/config/Configuration.h"
#include "lobby/gm/GMCommand.h"
#include "lobby/gm/ILGMTools.h"
#include "lobby/gm/ILGMUI.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/peers/game/GameClient.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/operator.dm.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::UI::ILGMUI;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

// The item id typed in the commands and looked for in the player's item list.
constexpr std::int32_t kDrawCard = 437;

// The console against the game server: the player logged in on a loopback peer.
class Console : public ::testing::Test
{
protected:
    // The peer must stand before the client, which needs its host, port and public key, and the
    // role id is known only after the log-in.
    void SetUp() override
    {
        logs.SilenceAll();
        peer = std::make_unique<peers::game::GamePeer>(
            peers::game::GamePeerOptions{.store = folder / "players.db"});
        client = std::make_unique<peers::game::GameClient>(peer->Host(), peer->RoutePort(),
                                                           peer->ClientPublicKey());
        ASSERT_TRUE(client->LogIn("gm-device"));
        PlayerInfos::RoleID(client->RoleId());
    }
    void TearDown() override
    {
        // Role id and config are static, so both go back to their defaults for the next test.
        PlayerInfos::RoleID(0);
        Configuration::localConfig() = LocalConfig{};
    }
    ILGMUI& Open()
    {
        WindowManager::OpenDialog(std::string(ILGMUI::UINAME));
        // The window is taken from the dialog cache right after the open call, without running any
        // frames.
        return *dynamic_cast<ILGMUI*>(
            WindowManager::GetWindowCacheByName(WindowType::Dialog, std::string(ILGMUI::UINAME))
                ->ILWin.get());
    }
    bool Shown() const
    {
        auto* record = WindowManager::GetWindowCacheByName(WindowType::Dialog, std::string(ILGMUI::UINAME));
        // A closed dialog may stay in the cache, so a record alone does not mean that it is on
        // screen.
        return record != nullptr && record->Active();
    }
    // Types the command and confirms it, as the player would.
    void Confirm(ILGMUI& console, const std::string& text)
    {
        console.itemText->text = text;
        // Lets the dialog finish opening before the button is pressed.
        h.RunSeconds(0.4);
        ASSERT_EQ(h.Driver().PressButton(std::string(ILGMUI::UINAME), "root/add/confirmBtn"),
                  Quillmere::UI::ScriptedUiDriver::Press::Pressed)
            << text;
    }
    std::int64_t Cards()
    {
        const auto reply = client->Request(167, Msg::GCxRoleInfoRequest{});
        const auto* info = reply.As<Msg::GCxRoleInfoRespond>();
        if (info == nullptr)
        {
            // -1 marks an answer that is not the role info and keeps it apart from 0, a player who
            // owns none of the item.
            return -1;
        }
        for (const auto& item : info->ItemList())
        {
            if (item.ItemID() == kDrawCard)
            {
                return item.ItemNum();
            }
        }
        return 0;
    }
    std::size_t Sent(std::int32_t id) const
    {
        // Looks at what the server received, so a command that was stopped in the console does not
        // count.
        const auto requests = peer->Requests();
        return static_cast<std::size_t>(std::count(requests.begin(), requests.end(), id));
    }

    LogCapture logs;
    // Members are destroyed in reverse order: the client goes first, then the peer, and the folder
    // with the peer's store only after both.
    TempFolder folder{"dm-gm-console"};
    LobbyHarness h;
    std::unique_ptr<peers::game::GamePeer> peer;
    std::unique_ptr<peers::game::GameClient> client;
};

TEST_F(Console, TypedItemCommandsAddTheirCountInAnyCaseAndCloseTheConsole)
{
    struct Case
    {
        const char* typed;
        std::int64_t cards;
    };
    // The player starts with 3 of the item: 3 + 5 = 8, and the command without a count adds one
    // more, 9. The second case builds on the first, so their order matters.
    for (const Case& c : {Case{"ITEM_437_5", 8}, Case{"item_437", 9}})
    {
        Confirm(Open(), c.typed);
        EXPECT_FALSE(Shown()) << c.typed;
        ASSERT_TRUE(client->RunUntil([&] { return Cards() == c.cards; }, 2000)) << c.typed;
    }
}

TEST_F(Console, MalformedNumbersSendNothingAndKeepTheConsoleOpenWhileOtherCommandsClose)
{
    struct Case
    {
        const char* typed;
        bool staysOpen;
    };
    // The first three have a bad number or form and stay open for the player to correct. A bad
    // challenge and an unknown name close the console all the same.
    for (const Case& c : {Case{"item_x", true}, Case{"level_1_2", true}, Case{"skill_abc", true},
                          Case{"challenge_x", false}, Case{"no_such_command", false}})
    {
        Confirm(Open(), c.typed);
        EXPECT_EQ(Shown(), c.staysOpen) << c.typed;
        // Closes the ones that stayed open, so each case begins with a new opening.
        WindowManager::CloseDialog(std::string(ILGMUI::UINAME), false);
    }
    // The condition never holds, so the client runs for the whole limit and a wrongly sent request
    // has time to arrive before the count.
    client->RunUntil([] { return false; }, 100);
    EXPECT_EQ(Sent(253) + Sent(425) + Sent(462), 0u);
}

TEST_F(Console, OpenAllLevelsMovesBothProgressesOneAfterTheOther)
{
    auto& console = Open();
    ASSERT_TRUE(console.GMOperate("openalllevel"));
    ASSERT_TRUE(client->RunUntil([&] { return Sent(425) == 2; }, 3000));
    // The second request has arrived but its answer may not have, and the alert shows the result.
    client->RunUntil([] { return false; }, 100);
    auto* alert = WindowManager::GetWindowCacheByName(WindowType::TopDialog, "Common/AlertUI");
    EXPECT_TRUE(alert != nullptr && alert->Active()) << "the result as a top alert";
}

TEST_F(Console, TheTogglesMirrorTheSwitchesEachTimeItOpensAndSetThemWhenChosen)
{
    // Set before the opening, because the toggles take over the switches when the dialog opens.
    Configuration::localConfig().Invincible = true;
    auto& console = Open();
    // The last switch in the list is the one for Invincible.
    auto& invincible = console.switches.back();
    EXPECT_TRUE(invincible.open->IsOn());
    EXPECT_FALSE(invincible.off->IsOn());
    invincible.off->SetIsOn(true);
    EXPECT_FALSE(Configuration::localConfig().Invincible);
    WindowManager::CloseDialog(std::string(ILGMUI::UINAME), false);
    // The toggle of the hidden dialog can still be changed, but that must no longer reach the
    // config.
    invincible.open->SetIsOn(true);
    EXPECT_FALSE(Configuration::localConfig().Invincible) << "no listeners while hidden";
}

TEST_F(Console, AnAnswerOfAnotherClassOrNoneAtAllLeavesTheConsoleUsable)
{
    // A server that answers the item order with a message of another class, then one that drops it.
    client.reset();
    // Starts from the standard answers, so log-in works as usual and only the item order gets the
    // wrong reply.
    auto answers = peers::game::StandardAnswers();
    answers.Add(
        peers::game::AnswerTable::Rule<Com::Quillmere::Drakmoor2::Protocol::Msg::GMxOrderAddItemRequest>(
            253, true,
            [](const auto&, peers::game::AnswerContext&)
            { return peers::game::Reply(292, std::make_unique<Msg::GCxServerTimestampRespond>()); }));
    // The new peer is built before the assignment destroys the old one, so it gets a store file of
    // its own.
    peer = std::make_unique<peers::game::GamePeer>(peers::game::GamePeerOptions{.store = folder / "other.db"},
                                                   std::move(answers));
    client =
        std::make_unique<peers::game::GameClient>(peer->Host(), peer->RoutePort(), peer->ClientPublicKey());
    ASSERT_TRUE(client->LogIn("gm-device"));
    PlayerInfos::RoleID(client->RoleId());
    // Drops what the log-in wrote, so the check below sees only what the command logged.
    logs.Clear();
    ASSERT_TRUE(Open().GMOperate("item_437_2"));
    client->RunUntil([&] { return Sent(253) == 1; }, 2000);
    client->RunUntil([] { return false; }, 200);
    EXPECT_FALSE(logs.Contains(engine::platform::LogType::Log, "AddItemRespond")) << "ignored";

    // From here the item order gets no answer at all. A console that waited for one would never
    // send the next command, so the arrival of request 423 shows that it does not block.
    peer->Faults().Add(peers::game::FaultRule{.request = 253, .action = peers::game::FaultAction::Drop});
    ASSERT_TRUE(Open().GMOperate("item_437_2"));
    client->RunUntil([] { return false; }, 200);
    ASSERT_TRUE(Open().GMOperate("quickget"));
    EXPECT_TRUE(client->RunUntil([&] { return Sent(423) == 1; }, 2000)) << "still sending";
}

TEST(GMCommand, SplitsAtUnderscoresAndReadsOnlyWholeNumbers)
{
    // The name comes out in lower case. 5x is no number as a whole and gives nothing rather than
    // 5, a minus sign is accepted, and an index past the last part gives nothing as well.
    const auto command = Quillmere::Tool::GMCommand::Parse("ItEm_1001_5x_-3");
    EXPECT_EQ(command.name, "item");
    EXPECT_EQ(command.Int(0), 1001);
    EXPECT_EQ(command.Int(1), std::nullopt);
    EXPECT_EQ(command.Int(2), -3);
    EXPECT_EQ(command.Int(3), std::nullopt);
    EXPECT_EQ(Quillmere::Tool::GMCommand::Parse("").name, "");
}

}  // namespace
}  // namespace dm::tests
