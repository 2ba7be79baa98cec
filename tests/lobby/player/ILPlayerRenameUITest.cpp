/*
 * Drives the rename dialog from opening to the server's answer, with an in-process gateway
 * standing in for the server. The role's name is placed in ILPlayerSystem, the dialog shows it and
 * sends it as a change request, and the answer fed back through the gateway updates the role and
 * closes the window. The fixture starts the player system on a folder of its own and tears it down
 * after the case.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include "core/storage/LocalData.h"
#include "core/util/ExtensionUtil.h"

#include "ui/windows/WindowManager.h"

#include "lobby/player/ILPlayerMsg.h"
#include "lobby/player/ILPlayerRenameUI.h"
#include "lobby/player/ILPlayerSystem.h"
#include "tests/lobby/support/HarnessLanguages.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/lobby/support/LobbyPictures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Protocol::ILMessageID;
using Quillmere::UI::ILPlayerSystem;

class RenameDialog : public ::testing::Test
{
protected:
    RenameDialog()
    {
        // The folder has to exist and be set as the data path before Init, so that the player
        // system starts on this case's own data.
        std::filesystem::create_directories(folder_);
        Quillmere::Core::LocalData::SetPersistentDataPath(folder_);
        ILPlayerSystem::SetSecretStore(nullptr);
        logs_.SilenceAll();
        languages_.Install();
        ILPlayerSystem::Instance()->Init();
    }
    ~RenameDialog() override
    {
        // This body runs before the members are destroyed, so the harness, the gateway and the
        // languages still exist while the settings and the player system are taken down.
        SettingsSystem::ResetInstance();
        ILPlayerSystem::Instance()->Destroy();
        ILPlayerSystem::SetSecretStore(nullptr);
        std::filesystem::remove_all(folder_);
    }

    // Finds the name field by its path under the window's canvas. Gives null when the dialog isn't
    // shown or has no canvas, so a case should check the result before its first use.
    dm::engine::ui::InputField* Input()
    {
        auto* window = harness_.Driver().FindShown(std::string(Quillmere::UI::ILPlayerRenameUI::UINAME));
        auto* canvas = window != nullptr ? window->windowRoot.Get() : nullptr;
        return canvas != nullptr ? ExtensionUtil::GetComponent<dm::engine::ui::InputField>(
                                       canvas->GetGameObject().GetTransform(), "root/pname")
                                 : nullptr;
    }

    void Picture(const std::string& name) { dm::tests::Snap(harness_, DM_PLAYER_PICTURES, name); }

    // One folder per process: ctest runs the cases side by side.
    dm::tests::TempFolder temp_{"dm-rename-test"};
    // Members are built in the order they are declared: this path needs temp_ above it, and
    // languages_ needs harness_.
    std::filesystem::path folder_ = temp_ / "data";
    dm::tests::LogCapture logs_;
    dm::tests::LobbyHarness harness_;
    dm::tests::HarnessLanguages languages_{harness_};
    dm::tests::lobby::InProcessGateway gateway_;
};

TEST_F(RenameDialog, ShowsAMarkedUpNameAsItsCharactersAndSendsItAsTyped)
{
    const std::string name = "<color=red>Ada</color><quad name=coin />";
    // The markup is the point of the case: were it parsed, the label would show only a red "Ada".
    // The sex is set to 2 so that the request can be seen to carry the role's current value along
    // with the name.
    ILPlayerSystem::Instance()->GetPlayerInfo().RoleName = name;
    ILPlayerSystem::Instance()->GetPlayerInfo().RoleSex = 2;
    ASSERT_TRUE(harness_.Driver().Open(std::string(Quillmere::UI::ILPlayerRenameUI::UINAME)));
    harness_.RunFrames(30);
    auto* input = Input();
    ASSERT_NE(input, nullptr);
    ASSERT_NE(input->textComponent.Get(), nullptr);
    // With rich text off, the tags are drawn as plain characters, and the field's text stays equal
    // to the stored name.
    EXPECT_FALSE(input->textComponent.Get()->supportRichText);
    EXPECT_EQ(input->GetText(), name);
    harness_.Ui().Rebuild();
    EXPECT_EQ(
        harness_.Driver().ReadLabel(std::string(Quillmere::UI::ILPlayerRenameUI::UINAME), "root/retimes"),
        "Free renames left: " + std::to_string(ILPlayerSystem::Instance()->GetPlayerInfo().changeNameCount) +
            "/" + std::to_string(ILConstCfg::renameNum()));

    const auto pressed =
        harness_.Driver().PressButton(std::string(Quillmere::UI::ILPlayerRenameUI::UINAME), "root/button");
    ASSERT_EQ(pressed, Quillmere::UI::ScriptedUiDriver::Press::Pressed)
        << Quillmere::UI::ScriptedUiDriver::Describe(pressed);
    // The request has to be pumped through the gateway before Last can find it.
    gateway_.Pump();
    Msg::GCxChangeRoleBasicRequest sent;
    ASSERT_TRUE(dm::tests::lobby::InProcessGateway::ReadBody(
        gateway_.Last(ILMessageID::GCxChangeRoleBasicRequest), sent));
    // Type 1 goes with a name change; the head dialog sends type 2 through the same message. The
    // head icon stays 0 here because this dialog doesn't change it.
    EXPECT_EQ(sent.ChangeType(), 1);
    EXPECT_EQ(sent.ChangeName(), name);
    EXPECT_EQ(sent.Sex(), 2);
    EXPECT_EQ(sent.HeadIconId(), 0);

    // The server's answer changes the role and closes the dialog.
    Msg::GCxChangeRoleBasicRespond answer;
    answer.SetName("Ada");
    answer.SetSex(2);
    // The answer is tied to the captured request, and its name differs from the one sent: the role
    // ends up as "Ada", which shows that the server's name is taken and not the typed one.
    gateway_.Answer(gateway_.Last(ILMessageID::GCxChangeRoleBasicRequest), 159, answer);
    harness_.RunFrames(30);
    EXPECT_EQ(ILPlayerSystem::Instance()->GetPlayerInfo().RoleName, "Ada");
    EXPECT_EQ(harness_.Driver().FindShown(std::string(Quillmere::UI::ILPlayerRenameUI::UINAME)), nullptr);

    // Opened again in each language, it shows the new name (once the "changed" tip has gone).
    harness_.RunSeconds(3);
    for (const auto& [language, code] : {std::pair{"English", "en"}, std::pair{"ChineseSimplified", "zh-CN"}})
    {
        SettingsSystem::instance().ChangeLanguage(language);
        ASSERT_TRUE(harness_.Driver().Open(std::string(Quillmere::UI::ILPlayerRenameUI::UINAME)));
        harness_.RunFrames(30);
        EXPECT_EQ(Input()->GetText(), "Ada");
        Picture(std::string("player-rename-") + code);
        // Closed on each turn so that the next Open builds the dialog under the language just
        // chosen.
        ASSERT_TRUE(Quillmere::UI::WindowManager::CloseWindow(
            std::string(Quillmere::UI::ILPlayerRenameUI::UINAME), Quillmere::UI::WindowType::Dialog, false));
    }
}

}  // namespace
