/*
 * Drives the player info page through a lobby harness and checks its labels, toggles, account
 * binding and customer service address. The fixture points local data at a temporary folder, then
 * fills in the player system singleton, and the cases open the page and read it back by label path
 * or through its own fields. Player and settings data live in process-wide singletons, so values
 * have to be in place before the page opens, and the destructor resets them for the next case.
 * Server traffic goes through an in-process gateway that moves only when a case pumps or answers
 * it.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Toggle.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/storage/LocalData.h"

#include "platform/core/PlatformTypes.h"
#include "ui/windows/WindowManager.h"

#include "app/config/PChannelConfig.h"
#include "app/settings/SettingsSystem.h"
#include "lobby/login/ILAccountBindUI.h"
#include "lobby/login/ILPlayerInfoUI.h"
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

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::lobby::InProcessGateway;
using Quillmere::Protocol::ILMessageID;
using Quillmere::UI::ILPlayerInfoUI;
using Quillmere::UI::ILPlayerSystem;

// The two tokens differ so that the stored one shows whether the guest or the platform credential
// is in force.
constexpr const char* kGuestToken = "guest-device-5c1d";
constexpr const char* kPlatformToken = "platform-user-77aa";
const std::string kInfo(ILPlayerInfoUI::UINAME);

class PlayerInfo : public ::testing::Test
{
protected:
    PlayerInfo()
    {
        // The folder has to exist and be set as the data path before Init below, so that the
        // player system starts on this case's own data.
        std::filesystem::create_directories(folder_);
        Quillmere::Core::LocalData::SetPersistentDataPath(folder_);
        ILPlayerSystem::SetSecretStore(nullptr);
        logs_.SilenceAll();
        languages_.Install();
        ILPlayerSystem::Instance()->Init();
        auto& info = ILPlayerSystem::Instance()->GetPlayerInfo();
        info.RoleID = 4100217;
        // The name carries markup on purpose: if the label parsed rich text, the tags would vanish
        // from what the player sees.
        info.RoleName = "<color=red>Ada</color>";
        info.headIconId = 2;
        ILPlayerSystem::Instance()->SetLastLoginType(1);
        ILPlayerSystem::Instance()->SetILAccountToken(kGuestToken);
    }
    ~PlayerInfo() override
    {
        // This body runs before the members are destroyed, so the windows shut down while the
        // harness and gateway still exist. The folder goes last, after the systems that may use
        // it.
        Quillmere::UI::WindowManager::Shutdown();
        ILPlayerSystem::Instance()->Destroy();
        ILPlayerSystem::SetSecretStore(nullptr);
        SettingsSystem::ResetInstance();
        std::filesystem::remove_all(folder_);
    }

    // Returns a borrowed pointer that the window keeps owning. It is null when the window is not
    // shown or is of another type, and the EXPECT does not stop the case, so callers assert on the
    // result.
    ILPlayerInfoUI* Open()
    {
        EXPECT_TRUE(harness_.Driver().Open(kInfo));
        harness_.RunFrames(30);
        auto* window = harness_.Driver().FindShown(kInfo);
        return window != nullptr ? dynamic_cast<ILPlayerInfoUI*>(window->ILWin.get()) : nullptr;
    }
    std::string Label(const std::string& path)
    {
        harness_.Ui().Rebuild();
        return harness_.Driver().ReadLabel(kInfo, "root/" + path).value_or("<none>");
    }
    // A null object counts as hidden, so a false result alone does not prove that the object
    // exists.
    static bool Shown(dm::engine::scene::GameObject* obj)
    {
        return obj != nullptr && obj->ActiveInHierarchy();
    }
    // Saves a picture for people to look at. It is compared with nothing; only a failed snapshot
    // fails the case.
    void Picture(const std::string& name)
    {
        harness_.RunFrames(2);
        std::string error;
        const auto folder = std::filesystem::path(DM_LOGIN_PICTURES);
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(harness_.Snapshot(folder / (name + ".png"), error)) << error;
    }
    const Quillmere::UI::ILAccountData& Account() { return ILPlayerSystem::Instance()->GetILAccountData(); }

    // Declaration order matters: folder_ is built from temp_, and languages_ takes a reference to
    // harness_. Destruction runs in reverse, so temp_ outlives them all.
    dm::tests::TempFolder temp_{"dm-player-info"};
    std::filesystem::path folder_ = temp_ / "data";
    dm::tests::LogCapture logs_;
    dm::tests::LobbyHarness harness_;
    dm::tests::HarnessLanguages languages_{harness_};
    InProcessGateway gateway_;
};

TEST_F(PlayerInfo, ShowsTheRoleTheAccountAndTheSettingsWithoutChangingThem)
{
    // A reference, not a copy: the checks after the toggles read the live settings through it. The
    // values are mixed so that both the on and the off side of the toggles are covered.
    auto& options = SettingsSystem::instance().data();
    options.musicVolume = 0.0f;
    options.sfxVolume = 1.0f;
    options.graphicsQuality = Role::GraphicsQualityType::Low;
    options.frameQuality = Role::FrameQualityType::Hight;
    ILPlayerInfoUI* ui = Open();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(Label("top/nameBtn/name"), "<color=red>Ada</color>") << "a name is shown as its characters";
    EXPECT_FALSE(ui->name->supportRichText);
    EXPECT_EQ(Label("top/id/name"), "ID: 4100217");
    EXPECT_EQ(Label("right/accountType"), "Account: Guest");
    EXPECT_EQ(Label("btns/languageBtn/name"), "Language: English");
    EXPECT_TRUE(Label("right/appversion").starts_with("V")) << Label("right/appversion");
    EXPECT_TRUE(Shown(ui->account.Get()));
    EXPECT_FALSE(ui->tog_music_open->IsOn());
    EXPECT_TRUE(ui->tog_music_off->IsOn());
    EXPECT_TRUE(ui->tog_sfx_open->IsOn());
    EXPECT_FALSE(ui->tog_quality_high->IsOn());
    EXPECT_TRUE(ui->tog_fps_high->IsOn());
    // Showing the page set the toggles but ran none of their handlers.
    EXPECT_EQ(options.musicVolume, 0.0f);
    EXPECT_EQ(options.graphicsQuality, Role::GraphicsQualityType::Low);
    Picture("player-info-en");

    // Each toggle applies its own value.
    ui->tog_music_open->SetIsOn(true);
    ui->tog_quality_high->SetIsOn(true);
    ui->tog_fps_low->SetIsOn(true);
    // Each setting started at the opposite value (volume 0.0, graphics Low, frame rate Hight), so
    // a handler that did not run would fail here. The restored volume is only required to be
    // non-zero.
    EXPECT_NE(options.musicVolume, 0.0f);
    EXPECT_EQ(options.graphicsQuality, Role::GraphicsQualityType::Hight);
    EXPECT_EQ(options.frameQuality, Role::FrameQualityType::Low);

    // A new language re-fills the texts whose parameters were translated.
    SettingsSystem::instance().ChangeLanguage("ChineseSimplified");
    // The page stays open across the language change; the frames let it refresh before the labels
    // are read.
    harness_.RunFrames(2);
    EXPECT_EQ(Label("btns/languageBtn/name"), "语言：简体中文");
    EXPECT_EQ(Label("right/accountType"), "账号：游客");
    Picture("player-info-zh-CN");
}

TEST_F(PlayerInfo, OnlyAGuestSeesTheBindingBlock)
{
    struct Case
    {
        std::int32_t loginType;
        const char* account;
        bool block;
    };
    for (const Case c : {Case{1, "Account: Guest", true}, Case{2, "Account: Google Play", false},
                         Case{3, "Account: Facebook", false}, Case{4, "Account: Apple", false}})
    {
        // Set before opening, because each round checks a freshly opened page. Type 1 gives
        // "Account: Guest" with the block shown, type 2 gives "Account: Google Play" with it
        // hidden.
        ILPlayerSystem::Instance()->SetLastLoginType(c.loginType);
        ILPlayerInfoUI* ui = Open();
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(Label("right/accountType"), c.account) << c.loginType;
        EXPECT_EQ(Shown(ui->account.Get()), c.block) << c.loginType;
        ui->ExitOnClick();
        // Lets the close finish, so the next round does not find the old window still shown.
        harness_.RunFrames(30);
    }
}

TEST_F(PlayerInfo, ABindingFromThePageIsStoredOnlyOnceTheServerTookIt)
{
    ASSERT_NE(Open(), nullptr);
    Quillmere::Platform::LoginResultMsg result;
    result.code = "0";
    result.tokenID = kPlatformToken;
    result.loginType = 3;
    result.nickName = "Ada";
    // Emptied just before the event, so the search for the token below covers only what the
    // binding itself logs.
    logs_.Clear();
    Quillmere::Core::EventsManager::Publish(Quillmere::Define::EventDefine::RECIVECHANNELLOGINTOKEN,
                                            std::any(result));
    gateway_.Pump();
    ASSERT_EQ(gateway_.CountOf(ILMessageID::GCxAccountBoundRequest), 1u);
    // The request has gone out but has no answer yet, so the account must still be the guest's
    // type 1.
    EXPECT_EQ(Account().lastLoginType, 1);
    for (const auto& entry : logs_.Entries())
    {
        EXPECT_EQ(entry.text.find(kPlatformToken), std::string::npos) << "the credential is never logged";
    }

    gateway_.Answer(gateway_.Last(ILMessageID::GCxAccountBoundRequest), 404, Msg::GCxAccountBoundResponse{});
    harness_.RunFrames(30);
    // Only the answer moves the account from type 1 to 3 and replaces the guest token with the
    // platform one.
    EXPECT_EQ(Account().lastLoginType, 3);
    EXPECT_EQ(Account().accountToken, kPlatformToken);
    EXPECT_NE(harness_.Driver().FindShown(std::string(Quillmere::UI::ILAccountBindGetUI::UINAME)), nullptr);
    EXPECT_EQ(Label("right/accountType"), "Account: Facebook") << "the page is redrawn";
}

TEST_F(PlayerInfo, TheCustomerServiceAddressCarriesLanguageTypeAndRoleEncoded)
{
    const std::string root = ILPlayerInfoUI::customerServiceRoot;
    // The first argument selects yy: 10 gives en and 40 gives cn, while 0 also ends up as en. The
    // role number is written as it is, minus sign included, and type is 4 in all three.
    EXPECT_EQ(ILPlayerInfoUI::CustomerServiceUrl(10, 4100217),
              root + "/customerservice.php?yy=en&type=4&uid=4100217");
    EXPECT_EQ(ILPlayerInfoUI::CustomerServiceUrl(40, 7), root + "/customerservice.php?yy=cn&type=4&uid=7");
    EXPECT_EQ(ILPlayerInfoUI::CustomerServiceUrl(0, -3), root + "/customerservice.php?yy=en&type=4&uid=-3");
}

}  // namespace
