/*
 * Takes the account dialogs from a guest's session through binding to a platform account and
 * through deletion, and pictures them along with the log-in window. The fixture starts each test
 * as a guest with the binding dialog open. A platform result is published as an event, the dialog
 * turns it into a bind request, and the stored account may change only when the gateway answers
 * with success. Deletion is driven by button presses, as a player would do it.
 */
#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/storage/LocalData.h"

#include "platform/core/PlatformTypes.h"
#include "ui/windows/WindowManager.h"

#include "lobby/login/ILAccountBindUI.h"
#include "lobby/login/ILAgreementUI.h"
#include "lobby/login/ILDeleteAccountUI.h"
#include "lobby/login/ILLoginUI.h"
#include "lobby/player/ILPlayerSystem.h"
#include "tests/lobby/support/HarnessLanguages.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::lobby::InProcessGateway;
using Quillmere::Protocol::ILMessageID;
using Quillmere::UI::ILAccountBindGetUI;
using Quillmere::UI::ILAccountBindUI;
using Quillmere::UI::ILPlayerSystem;

// The two tokens differ so that comparing the stored one shows which account is in force.
constexpr const char* kGuestToken = "guest-device-0b7e";
constexpr const char* kPlatformToken = "platform-user-91f2";

// Brings up a guest account on a private data folder. Its destructor takes the player system down
// before the folder goes, and the members are destroyed only after that, so the harness is still
// alive during Destroy.
class AccountDialogs : public ::testing::Test
{
protected:
    AccountDialogs()
    {
        std::filesystem::create_directories(folder_);
        // The path is set before the player system's Init, so that the account is kept in this
        // test's folder.
        Quillmere::Core::LocalData::SetPersistentDataPath(folder_);
        // The secret store is a static setting; it is cleared at both ends so that none passes
        // from one test to another.
        ILPlayerSystem::SetSecretStore(nullptr);
        logs_.SilenceAll();
        ILPlayerSystem::Instance()->Init();
        // Log-in type 1 is the guest. The tests look for it, with the guest token, to prove that
        // nothing was rebound.
        ILPlayerSystem::Instance()->SetLastLoginType(1);
        ILPlayerSystem::Instance()->SetILAccountToken(kGuestToken);
        // An EXPECT because gtest's ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(harness_.Driver().Open(std::string(ILAccountBindUI::UINAME)));
        harness_.RunFrames(20);
    }
    ~AccountDialogs() override
    {
        ILPlayerSystem::Instance()->Destroy();
        ILPlayerSystem::SetSecretStore(nullptr);
        std::filesystem::remove_all(folder_);
    }

    // Plays the platform's side of a log-in. Code "0" is success, and the "7" used below is a
    // failure. The token, type 3 and nickname are filled in either way, so in the failed case only
    // the code can hold the dialog back.
    static void PlatformAnswers(const char* code)
    {
        Quillmere::Platform::LoginResultMsg result;
        result.code = code;
        result.tokenID = kPlatformToken;
        result.loginType = 3;
        result.nickName = "Ada";
        Quillmere::Core::EventsManager::Publish(Quillmere::Define::EventDefine::RECIVECHANNELLOGINTOKEN,
                                                std::any(result));
    }

    bool Shown(std::string_view window)
    {
        return harness_.Driver().FindShown(std::string(window)) != nullptr;
    }
    // Returns the live data by reference, so each call sees what the last answer changed.
    const Quillmere::UI::ILAccountData& Account() { return ILPlayerSystem::Instance()->GetILAccountData(); }
    void Picture(const std::string& name)
    {
        // Frames run first so that a window just opened or switched to another language has
        // settled before it is pictured.
        harness_.RunFrames(30);
        std::string error;
        const auto pictures = std::filesystem::path(DM_LOGIN_PICTURES);
        std::filesystem::create_directories(pictures);
        EXPECT_TRUE(harness_.Snapshot(pictures / (name + ".png"), error)) << error;
    }

    // One folder per process: ctest runs the cases side by side.
    dm::tests::TempFolder temp_{"dm-account-dialogs"};
    // Built from temp_, which therefore has to be declared above it: members are initialised in
    // the order of declaration.
    std::filesystem::path folder_ = temp_ / "data";
    dm::tests::LogCapture logs_;
    dm::tests::LobbyHarness harness_;
    InProcessGateway gateway_;
};

// The account is checked both before and after the answer, since checking only afterwards would
// miss a client that stores the token too early.
TEST_F(AccountDialogs, ABindingIsStoredOnlyOnceTheServerTookIt)
{
    PlatformAnswers("0");
    gateway_.Pump();
    Msg::GCxAccountBoundRequest sent;
    ASSERT_TRUE(InProcessGateway::ReadBody(gateway_.Last(ILMessageID::GCxAccountBoundRequest), sent));
    EXPECT_EQ(sent.ConnentType(), 3);
    EXPECT_EQ(sent.ConnentToken(), kPlatformToken);
    EXPECT_EQ(sent.LoginNickname(), "Ada");
    EXPECT_EQ(Account().lastLoginType, 1) << "nothing stored before the server's answer";
    EXPECT_EQ(Account().accountToken, kGuestToken);

    // Answered with no error code, which means success; the refusal test sends the same empty
    // response with code 5.
    gateway_.Answer(gateway_.Last(ILMessageID::GCxAccountBoundRequest), 404, Msg::GCxAccountBoundResponse{});
    harness_.RunFrames(30);
    EXPECT_EQ(Account().lastLoginType, 3);
    EXPECT_EQ(Account().accountToken, kPlatformToken);
    EXPECT_FALSE(Shown(ILAccountBindUI::UINAME));
    EXPECT_TRUE(Shown(ILAccountBindGetUI::UINAME));
}

TEST_F(AccountDialogs, ARefusedBindingLeavesTheGuestAccountAsItWas)
{
    PlatformAnswers("0");
    gateway_.Pump();
    // The message is the same as for a success, so the code alone must tell the client that it was
    // refused.
    gateway_.Answer(gateway_.Last(ILMessageID::GCxAccountBoundRequest), 404, Msg::GCxAccountBoundResponse{},
                    5);
    harness_.RunFrames(30);
    EXPECT_EQ(Account().lastLoginType, 1);
    EXPECT_EQ(Account().accountToken, kGuestToken);
    // The binding dialog closes on a refusal as well; only the dialog that follows a successful
    // binding stays away.
    EXPECT_FALSE(Shown(ILAccountBindUI::UINAME));
    EXPECT_FALSE(Shown(ILAccountBindGetUI::UINAME));
}

TEST_F(AccountDialogs, AFailedPlatformLogInSendsNothingAndKeepsTheDialog)
{
    PlatformAnswers("7");
    gateway_.Pump();
    EXPECT_EQ(gateway_.CountOf(ILMessageID::GCxAccountBoundRequest), 0u);
    harness_.RunFrames(30);
    // The dialog remains here, unlike after a server refusal, because the binding never got as far
    // as a request.
    EXPECT_TRUE(Shown(ILAccountBindUI::UINAME));
    EXPECT_EQ(Account().accountToken, kGuestToken);
}

// Goes through the dialog twice, first cancelling and then confirming, so the same run shows that
// the first OK sends nothing by itself.
TEST_F(AccountDialogs, ADeletionIsSentOnlyOnceConfirmed)
{
    ASSERT_TRUE(harness_.Driver().Open(std::string(Quillmere::UI::ILDeleteAccountUI::UINAME)));
    harness_.RunFrames(30);
    auto press = [&](const std::string& window, const std::string& path)
    {
        // The frames let a window opened by the previous press, such as the message box, become
        // ready for the next one.
        harness_.RunFrames(30);
        return harness_.Driver().PressButton(window, path);
    };
    ASSERT_EQ(press(std::string(Quillmere::UI::ILDeleteAccountUI::UINAME), "root/okbtn"),
              Quillmere::UI::ScriptedUiDriver::Press::Pressed);
    ASSERT_EQ(press("Common/ILMessageBoxUI", "root/ComPanel/btng/cancelbtn"),
              Quillmere::UI::ScriptedUiDriver::Press::Pressed);
    gateway_.Pump();
    EXPECT_EQ(gateway_.CountOf(ILMessageID::GCxOperateDeleteAccountRequest), 0u) << "cancelled";
    // Cancelling closed only the message box: the deletion dialog is still there to be pressed
    // again.
    ASSERT_EQ(press(std::string(Quillmere::UI::ILDeleteAccountUI::UINAME), "root/okbtn"),
              Quillmere::UI::ScriptedUiDriver::Press::Pressed);
    ASSERT_EQ(press("Common/ILMessageBoxUI", "root/ComPanel/btng/okbtn"),
              Quillmere::UI::ScriptedUiDriver::Press::Pressed);
    gateway_.Pump();
    Msg::GCxOperateDeleteAccountRequest sent;
    ASSERT_TRUE(InProcessGateway::ReadBody(gateway_.Last(ILMessageID::GCxOperateDeleteAccountRequest), sent));
    EXPECT_EQ(sent.OperateType(), 1);
}

TEST_F(AccountDialogs, TheBindingAndDeletionDialogsArePicturedInBothLanguages)
{
    dm::tests::HarnessLanguages languages{harness_};
    languages.Install();
    ILPlayerSystem::Instance()->GetPlayerInfo().RoleName = "Ada";
    const std::string bind(ILAccountBindUI::UINAME);
    const std::string bound(ILAccountBindGetUI::UINAME);
    const std::string erase(Quillmere::UI::ILDeleteAccountUI::UINAME);
    // Each pass starts with the binding dialog open. The first finds it open from the fixture, and
    // the end of the loop opens it again for the next.
    for (const auto& [language, code] : {std::pair{"English", "en"}, std::pair{"ChineseSimplified", "zh-CN"}})
    {
        SCOPED_TRACE(code);
        SettingsSystem::instance().ChangeLanguage(language);
        Picture(std::string("account-bind-") + code);
        ASSERT_TRUE(
            Quillmere::UI::WindowManager::CloseWindow(bind, Quillmere::UI::WindowType::Dialog, false));
        ASSERT_TRUE(harness_.Driver().Open(bound));
        Picture(std::string("account-bound-") + code);
        ASSERT_TRUE(
            Quillmere::UI::WindowManager::CloseWindow(bound, Quillmere::UI::WindowType::Dialog, false));
        ASSERT_TRUE(harness_.Driver().Open(erase));
        Picture(std::string("account-delete-") + code);
        harness_.RunFrames(30);
        ASSERT_EQ(harness_.Driver().PressButton(erase, "root/okbtn"),
                  Quillmere::UI::ScriptedUiDriver::Press::Pressed);
        Picture(std::string("account-delete-confirm-") + code);
        // Cancelling takes the box away without sending a deletion, so the dialog beneath can be
        // closed.
        ASSERT_EQ(harness_.Driver().PressButton("Common/ILMessageBoxUI", "root/ComPanel/btng/cancelbtn"),
                  Quillmere::UI::ScriptedUiDriver::Press::Pressed);
        ASSERT_TRUE(
            Quillmere::UI::WindowManager::CloseWindow(erase, Quillmere::UI::WindowType::Dialog, false));
        ASSERT_TRUE(harness_.Driver().Open(bind));
    }
    // The settings are a singleton and stand at Chinese after the loop; resetting them keeps that
    // from later tests.
    SettingsSystem::ResetInstance();
}

// The log-in window opens with its agreement over it; both in each language.
TEST_F(AccountDialogs, TheLogInWindowAndItsAgreementArePicturedInBothLanguages)
{
    dm::tests::HarnessLanguages languages{harness_};
    languages.Install();
    // The fixture's binding dialog would otherwise be in the pictures.
    ASSERT_TRUE(Quillmere::UI::WindowManager::CloseWindow(std::string(ILAccountBindUI::UINAME),
                                                          Quillmere::UI::WindowType::Dialog, false));
    const std::string agreement(Quillmere::UI::ILAgreementUI::UINAME);
    for (const auto& [language, code] : {std::pair{"English", "en"}, std::pair{"ChineseSimplified", "zh-CN"}})
    {
        SCOPED_TRACE(code);
        SettingsSystem::instance().ChangeLanguage(language);
        Quillmere::UI::ILLoginUI::OpenLoginUI();
        harness_.RunFrames(30);
        ASSERT_NE(harness_.Driver().FindShown(std::string(Quillmere::UI::ILLoginUI::UINAME)), nullptr);
        ASSERT_NE(harness_.Driver().FindShown(agreement), nullptr);
        Picture(std::string("login-agreement-") + code);
        // Only the agreement is closed, which uncovers the log-in window for its own picture.
        Quillmere::UI::WindowManager::CloseTopDialogByName(agreement);
        Picture(std::string("login-") + code);
        // With everything closed, the next language opens both windows anew, the agreement
        // included.
        Quillmere::UI::WindowManager::CloseAllWindows();
        harness_.RunFrames(30);
    }
    SettingsSystem::ResetInstance();
}

}  // namespace
