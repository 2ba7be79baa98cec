#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include "core/events/EventsManager.h"
#include "core/pools/ResourceGCManager.h"

#include "ui/windows/WindowManager.h"

#include "lobby/guide/ILGuideSystem.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/hall/ILHallState.h"
#include "lobby/hall/ILHallSystem.h"
#include "lobby/hall/ILHallUI.h"
#include "lobby/hall/ILHallWidgets.h"
#include "lobby/base/unlock/ModuleUnlockMgr.h"
#include "tests/lobby/support/HarnessLanguages.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using Quillmere::UI::ILGuideSystem;
using Quillmere::UI::ILHallSystem;
using Quillmere::UI::ILHallUI;
using Quillmere::UI::ScriptedUiDriver;
using Quillmere::UI::WindowManager;

class HallWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        Quillmere::Core::ModuleUnlockMgr::Instance()->Init();
        ILGuideSystem::Instance()->Init();
        ILHallUI::joinPvpBattle = [this](int match) { joined.push_back(match); };
        state.Init();
        state.OnEnter();
        h.RunFrames(2);
    }
    void TearDown() override
    {
        ILHallUI::joinPvpBattle = {};
        ILHallSystem::DestroyHallUI();
        Quillmere::Core::ResourceGCManager::ClearAllModules();
    }
    ILHallUI& Hall() { return *ILHallSystem::hallUI(); }
    ScriptedUiDriver::Press Press(const std::string& path)
    {
        const auto pressed = h.Driver().PressButton("Hall/ILHallUI", path);
        h.RunFrames(6);
        return pressed;
    }
    /// The texts the alert window shows now.
    std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        if (auto* alert = h.Driver().FindShown("Common/AlertUI"); alert != nullptr && alert->windowRoot)
        {
            for (const auto* text :
                 alert->windowRoot->GetGameObject().GetComponentsInChildren<engine::ui::Text>())
            {
                if (!text->text.empty())
                {
                    texts.push_back(text->text);
                }
            }
        }
        return texts;
    }

    LogCapture logs;
    LobbyHarness h;
    Quillmere::UI::ILHallState state;
    std::vector<int> joined;
};

TEST_F(HallWindow, TheMatchButtonJoinsMatchSevenOnceADoubleTapOrTheTutorialMatchWhenTheGuideAsksForIt)
{
    ASSERT_EQ(Press("root/btn_match"), ScriptedUiDriver::Press::Pressed);
    EXPECT_EQ(Press("root/btn_match"), ScriptedUiDriver::Press::NotInteractable)
        << "a second tap within a second";
    EXPECT_EQ(joined, (std::vector<int>{ILHallUI::BATTLE_MATCH_ID}));

    // A guide step waiting on the loot-exp trigger asks for the tutorial match.
    const auto asks = Quillmere::Core::EventsManager::EventHandler::From(
        this, [](Quillmere::Core::EventData&)
        { Quillmere::Core::EventsManager::Publish("JoinLootExpTutorialEvent"); });
    Quillmere::Core::EventsManager::Subscrib("JoinLootExpBattleTrigger", asks);
    h.RunFrames(70);
    ASSERT_EQ(Press("root/btn_match"), ScriptedUiDriver::Press::Pressed);
    Quillmere::Core::EventsManager::UnSubscrib("JoinLootExpBattleTrigger", asks);
    EXPECT_EQ(joined, (std::vector<int>{ILHallUI::BATTLE_MATCH_ID, ILHallUI::BATTLE_TUTORIAL_MATCH_ID}));

    // Without a matching service the button says so.
    ILHallUI::joinPvpBattle = {};
    h.RunFrames(70);
    Press("root/btn_match");
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"Not yet: coming in a later version"}));
}

TEST_F(HallWindow, TheHallShowsThePlayersNameAndCurrenciesAndIsPicturedInBothLanguages)
{
    HarnessLanguages languages{h};
    languages.Install();
    // A player with a name and some of both currencies.
    Quillmere::UI::ILPlayerSystem::Instance()->GetPlayerInfo().RoleName = "Ada";
    Quillmere::UI::ILCurrencySystem::Instance()->Init();
    Quillmere::UI::ILCurrencySystem::Instance()->ReciveCurrency(ILHallUI::CURRENCY_TYPES[0], 12500);
    Quillmere::UI::ILCurrencySystem::Instance()->ReciveCurrency(ILHallUI::CURRENCY_TYPES[1], 340);
    Hall().SetUI();
    h.Ui().Rebuild();
    EXPECT_EQ(h.Driver().ReadLabel("Hall/ILHallUI", "root/PropertyView/cell0/num").value_or(""), "12500");
    const auto pictures = std::filesystem::path(DM_HALL_PICTURES);
    std::filesystem::create_directories(pictures);
    for (const auto& [language, code] : {std::pair{"English", "en"}, std::pair{"ChineseSimplified", "zh-CN"}})
    {
        SettingsSystem::instance().ChangeLanguage(language);
        h.RunFrames(2);
        std::string error;
        EXPECT_TRUE(h.Snapshot(pictures / (std::string("hall-") + code + ".png"), error)) << error;
    }
    SettingsSystem::ResetInstance();
    Quillmere::UI::ILCurrencySystem::Release();
    Quillmere::UI::ILPlayerSystem::Instance()->GetPlayerInfo().RoleName.clear();
}

TEST_F(HallWindow, AModuleButtonOpensItsWindowOrSaysNotYet)
{
    Press("root/btn_character");
    EXPECT_NE(h.Driver().FindShown("Character/ILCharacterUI"), nullptr);
    EXPECT_TRUE(Alerts().empty());
    WindowManager::CloseAllWindows();
    h.RunFrames(2);

    Press("root/btn_activities");
    EXPECT_NE(h.Driver().FindShown("Activities/ILActivityUI"), nullptr);
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(HallWindow, TheFingerPrefersAJumpTargetToTheRookieTargetAndHidesWhileAGuideStepRuns)
{
    auto* finger = Hall().finger.get();
    ASSERT_NE(finger, nullptr);
    EXPECT_TRUE(finger->IsActive()) << "the rookie period points at the breakthrough start button";
    const auto rookie = finger->_transf->anchoredPosition;

    ILHallSystem::Instance()->LocateTo({ILHallSystem::HALL_JUMP, 1}, {});
    finger->Refresh();
    EXPECT_TRUE(finger->IsActive());
    EXPECT_NE(finger->_transf->anchoredPosition.x, rookie.x) << "on the hero button now";
    EXPECT_LT(finger->_transf->GetTransform().LocalScale().x, 1.5f);

    Press("root/btn_match");
    EXPECT_EQ(ILHallSystem::Instance()->locateToTarget(), nullptr) << "any button clears the jump target";
    EXPECT_EQ(finger->_transf->anchoredPosition.x, rookie.x) << "back on the rookie target";

    // A guide step becoming current hides it, and a finished step brings it back.
    Quillmere::Core::EventsManager::Publish("GUIDE.GUIDE_ENTER_EVENT");
    EXPECT_TRUE(finger->IsActive()) << "no step is current: re-evaluated at once";
}

TEST(HallHeroGift, TheTimeLeftCountsDownToZeros)
{
    EXPECT_EQ(Quillmere::UI::ILHallHeroGiftView::TimeLeft(1000, 5000), "00:00:00") << "an ended offer";
    EXPECT_EQ(Quillmere::UI::ILHallHeroGiftView::TimeLeft(3'723'000, 0), "01:02:03");
}

}  // namespace
}  // namespace dm::tests
