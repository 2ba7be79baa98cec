// The matching window on the sample panels: the page a room opens, its slots as members are announced,
// the tip and the exit button.
#include "core/events/EventsManager.h"
#include "core/pools/ResourceGCManager.h"

#include "ui/widgets/ButtonRe.h"
#include "ui/windows/WindowManager.h"

#include "lobby/match/ILMatchingSystem.h"
#include "lobby/match/ILMatchingUI.h"
#include "lobby/player/ILPlayerSystem.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/lobby/support/LobbyPictures.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using Quillmere::UI::ILMatcherInfo;
using Quillmere::UI::ILMatcherView;
using Quillmere::UI::IlMatchingCharacterState;
using Quillmere::UI::ILMatchingSystem;
using Quillmere::UI::ILMatchingUI;
using Quillmere::UI::ILSoloMatchingUI;
using Quillmere::UI::ILTeamMatchingUI;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

const std::string kMatching(ILMatchingUI::UINAME);

class MatchingWindow : public ::testing::Test
{
protected:
    void TearDown() override
    {
        WindowManager::Shutdown();
        ILMatchingSystem::Instance()->matchCfg = nullptr;
        ILMatchingSystem::Instance()->matchingRoles.clear();
        ILMatchingSystem::Instance()->canCancelMatch = false;
        ILMatchingSystem::LocalTeam = 0;
        Quillmere::Core::ResourceGCManager::ClearAllModules();
    }
    // A room of `places` with or without teams, its window open.
    ILMatchingUI* Open(std::int32_t places, std::int32_t teams)
    {
        room.matchLimitPlayer = places;
        room.teamCount = teams;
        ILMatchingSystem::Instance()->matchCfg = &room;
        WindowManager::OpenWindow(kMatching, {}, -1, false, false);
        h.RunFrames(2);
        auto* shown = WindowManager::GetWindowCacheByName(WindowType::Window, kMatching);
        return shown != nullptr ? dynamic_cast<ILMatchingUI*>(shown->ILWin.get()) : nullptr;
    }
    static void Announce(std::int64_t role, std::int32_t serial, std::int32_t team, std::string name)
    {
        auto info = std::make_shared<ILMatcherInfo>();
        info->RoleID = role;
        info->Serial = serial;
        info->Team = team;
        info->ModelID = 1;
        info->PlayerName = std::move(name);
        ILMatchingSystem::Instance()->AddMatcher(info);
    }
    static std::size_t Shown(const std::vector<std::unique_ptr<ILMatcherView>>& views)
    {
        std::size_t n = 0;
        for (const auto& view : views)
        {
            n += view->root && view->root->ActiveSelf() ? 1 : 0;
        }
        return n;
    }
    static std::string Name(const ILMatcherView& view)
    {
        return view.txt_player_name ? view.txt_player_name->text : "<none>";
    }
    void Picture(const std::string& name) { dm::tests::Picture(h, DM_MATCH_PICTURES, name, "en"); }

    LogCapture logs;
    LobbyHarness h;
    ILMatchCfg room;
};

// A room with teams opens the team page with half its places per side (a room of 7 as one of 6); one
// without teams opens the solo page with a slot per place.
TEST_F(MatchingWindow, ARoomOpensThePageOfItsKindWithASlotPerPlace)
{
    const struct
    {
        std::int32_t places;
        std::int32_t teams;
        std::size_t blue;
        std::size_t red;
        std::size_t solo;
    } cases[] = {{6, 2, 3, 3, 0}, {7, 2, 3, 3, 0}, {4, 0, 0, 0, 4}, {8, 0, 0, 0, 8}};
    for (const auto& c : cases)
    {
        ILMatchingUI* window = Open(c.places, c.teams);
        ASSERT_NE(window, nullptr);
        if (c.teams >= 1)
        {
            auto* page = dynamic_cast<ILTeamMatchingUI*>(window->currentModule.get());
            ASSERT_NE(page, nullptr) << c.places;
            EXPECT_EQ(Shown(page->players_view_blue), c.blue) << c.places;
            EXPECT_EQ(Shown(page->players_view_red), c.red) << c.places;
        }
        else
        {
            auto* page = dynamic_cast<ILSoloMatchingUI*>(window->currentModule.get());
            ASSERT_NE(page, nullptr) << c.places;
            EXPECT_EQ(Shown(page->players_view), c.solo) << c.places;
        }
        WindowManager::CloseWindow(kMatching, WindowType::Window, false);
        h.RunFrames(1);
    }
}

// In a solo room the local player takes serial 1, the bots the next slots, each with its name (a bot's
// translated) and the local player alone marked; a serial without a slot is not shown.
TEST_F(MatchingWindow, ASoloRoomPutsTheLocalPlayerFirstAndNamesEveryMember)
{
    ILMatchingUI* window = Open(4, 0);
    ASSERT_NE(window, nullptr);
    const std::int64_t me = Quillmere::UI::ILPlayerSystem::RoleID();
    Announce(me, 1, 0, "Rowan");
    Announce(-1, 2, 0, "HERO_BRAM");
    Announce(-2, 3, 0, "HERO_BRAM 2");
    Announce(-3, 9, 0, "HERO_ASH");
    h.RunFrames(2);
    auto* page = dynamic_cast<ILSoloMatchingUI*>(window->currentModule.get());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->players_view.size(), 4U);
    const struct
    {
        const char* name;
        bool me;
        IlMatchingCharacterState state;
    } slots[] = {{"Rowan", true, IlMatchingCharacterState::Fill},
                 {"Bram", false, IlMatchingCharacterState::Fill},
                 {"Bram 2", false, IlMatchingCharacterState::Fill},
                 {"", false, IlMatchingCharacterState::None}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        const ILMatcherView& view = *page->players_view[i];
        EXPECT_EQ(Name(view), slots[i].name) << i;
        EXPECT_EQ(view.state(), slots[i].state) << i;
        EXPECT_EQ(view.obj_lockPlayer->ActiveSelf(), slots[i].me) << i;
        EXPECT_EQ(view.waiting->ActiveSelf(), slots[i].state == IlMatchingCharacterState::None) << i;
    }
    // A slot keeps the first member placed in it.
    Announce(-4, 2, 0, "HERO_ASH");
    EXPECT_EQ(Name(*page->players_view[1]), "Bram");
    Picture("matching-solo");
}

// A team room places Blue members in the blue column and the others in the red one by their serials.
TEST_F(MatchingWindow, ATeamRoomPlacesEachSideInItsColumn)
{
    ILMatchingUI* window = Open(6, 2);
    ASSERT_NE(window, nullptr);
    const std::int64_t me = Quillmere::UI::ILPlayerSystem::RoleID();
    Announce(me, 1, 1, "Rowan");
    Announce(-1, 2, 1, "HERO_ASH");
    Announce(-2, 1, 2, "HERO_BRAM");
    h.RunFrames(2);
    auto* page = dynamic_cast<ILTeamMatchingUI*>(window->currentModule.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Name(*page->players_view_blue[0]), "Rowan");
    EXPECT_EQ(Name(*page->players_view_blue[1]), "Ash");
    EXPECT_EQ(Name(*page->players_view_red[0]), "Bram");
    EXPECT_EQ(page->players_view_red[1]->state(), IlMatchingCharacterState::None);
    Picture("matching-team");
}

// The tip changes after 5 s; a click shows a tip at once and starts the 5 s again. The exit button shows
// once cancelling has been allowed for a second, and the cancel event hides it.
TEST_F(MatchingWindow, ATipClickResetsTheCountAndTheExitButtonFollowsTheCancelState)
{
    ILMatchingSystem::Instance()->canCancelMatch = true;
    ILMatchingUI* window = Open(6, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->didntShowTipsId.empty());
    EXPECT_FALSE(window->btn_matchTips.Get() == nullptr);
    ASSERT_NE(window->txt_matchTips.Get(), nullptr);
    EXPECT_FALSE(window->txt_matchTips->text.empty()) << "the first tip shows at once";
    h.RunSeconds(3.0);
    EXPECT_GT(window->matchTipsTimer, 2.5F);
    window->OnClickTipsBtn();
    EXPECT_EQ(window->matchTipsTimer, 0.0F);
    h.RunSeconds(3.0);
    EXPECT_LT(window->matchTipsTimer, 3.5F) << "counted from the click";
    ASSERT_NE(window->btn_exit.Get(), nullptr);
    EXPECT_TRUE(window->showCancelBtn);
    EXPECT_TRUE(window->btn_exit->GetGameObject().ActiveSelf());
    auto hide = std::make_shared<Quillmere::Core::EventData>();
    hide->type = std::string(ILMatchingSystem::UI_MATCHING_CANCEL_BTN);
    hide->booldata = false;
    Quillmere::Core::EventsManager::Publish(hide);
    EXPECT_FALSE(window->btn_exit->GetGameObject().ActiveSelf());
    EXPECT_FALSE(window->AbleCancelClose());
}

}  // namespace
}  // namespace dm::tests
