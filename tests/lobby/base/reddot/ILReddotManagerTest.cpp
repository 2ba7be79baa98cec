/*
 * Drives the red-dot tree through its static calls and checks the counts, events and badges that
 * come out. The fixture subscribes one handler under the event name of each provider, and that
 * handler writes type and number into a shared list of strings. Updates change counts at once but
 * are announced on the second tick, which a case fires by hand. The tree and the badge pool
 * outlive a single case, so the lobby singletons are reset after each one.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include "core/events/EventsManager.h"
#include "core/time/SecondTicker.h"

#include "ui/system/ReddotManager.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/reddot/ILReddotManager.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;
using Quillmere::UI::ILReddotManager;

class Reddots : public ::testing::Test
{
protected:
    // Init runs before the loop because the event names are taken from the providers it leaves in
    // place.
    void SetUp() override
    {
        logs.SilenceAll();
        ILReddotManager::Instance()->Init();
        for (const auto& provider : ILReddotManager::Instance()->Providers())
        {
            EventsManager::Subscrib(provider->GetEventName(), Heard());
        }
    }
    void TearDown() override
    {
        for (const auto& provider : ILReddotManager::Instance()->Providers())
        {
            EventsManager::UnSubscrib(provider->GetEventName(), Heard());
        }
        dm::tests::ResetLobbySingletons();
    }
    // Subscribing and unsubscribing each build a new handler, and two lambdas cannot be compared,
    // so the this pointer passed as owner is what the two have in common.
    EventsManager::EventHandler Heard()
    {
        return EventsManager::EventHandler::From(
            this, [this](EventData& e) { published.push_back(e.type + " " + std::to_string(e.intdata)); });
    }

    LogCapture logs;
    LobbyHarness h;
    std::vector<std::string> published;
};

// The cases run in order on one tree and build on each other. The first leaves 1802 at 2 and 1803
// at 1, so root 18 holds 3; the third sets 1802 to 2 again, which changes nothing and publishes
// nothing.
TEST_F(Reddots, CountsClimbToTheirRootWhichIsPublishedOnceAtTheNextSecond)
{
    struct Case
    {
        std::vector<std::pair<int, int>> set;
        std::vector<std::pair<int, int>> counts;
        std::vector<std::string> published;
    };
    const std::vector<Case> cases{
        {{{1802, 2}, {1803, 1}}, {{18, 3}, {1802, 2}}, {"UpdateShopRedDot 18"}},
        {{{210101, 1}, {2102, 2}}, {{2101, 1}, {21, 3}}, {"UpdateActivityRedDot 21"}},
        {{{1802, 2}}, {{18, 3}}, {}},                         // unchanged: nothing to tell
        {{{99, 1}, {1903, 4}}, {{99, 0}, {19, 0}}, {}},       // ids no provider declared
        {{{13, 5}}, {{13, 5}}, {"UPDATE_LEAGUE_REDDOT 13"}},  // a root without children
    };
    for (const Case& c : cases)
    {
        published.clear();
        for (const auto& [id, count] : c.set)
        {
            ILReddotManager::UpdateReddot(id, count);
        }
        EXPECT_TRUE(published.empty()) << "not before the second";
        // Two updates under one root, such as 210101 and 2102 under 21, give a single event here,
        // carrying the sum 1 + 2 = 3 at the root.
        SecondTicker::SecondTick();
        for (const auto& [id, count] : c.counts)
        {
            EXPECT_EQ(ILReddotManager::GetReddotNum(id), count) << id;
        }
        EXPECT_EQ(published, c.published);
    }
}

TEST_F(Reddots, ABadgeShowsItsNumberUpToNinetyNineAndHidesAtZeroOrWhenForced)
{
    auto& parent = h.UiRoot();
    ILReddotManager::Register(1802, &parent, Quillmere::UI::ReddotPositionMode::GreenButton);
    // The badge just registered is taken to be the last child of the parent.
    auto* badge = parent.Children().back();
    auto* number = badge->Find("num");
    ASSERT_NE(number, nullptr);
    struct Case
    {
        int count;
        bool showNumber;
        bool forceHide;
        bool shown;
        std::string text;
    };
    for (const Case& c :
         {Case{100, true, false, true, "···"}, Case{99, true, false, true, "99"},
          Case{3, false, false, true, ""}, Case{0, true, false, false, ""}, Case{5, true, true, false, ""}})
    {
        ILReddotManager::UpdateReddot(1802, c.count);
        ILReddotManager::UpdateReddotShow(1802, c.showNumber, c.forceHide);
        EXPECT_EQ(badge->GetGameObject().ActiveSelf(), c.shown) << c.count;
        // An empty text means the label is not compared, as for a hidden badge or one shown
        // without its number.
        if (!c.text.empty())
        {
            EXPECT_EQ(number->GetGameObject().GetComponent<engine::ui::Text>()->text, c.text) << c.count;
        }
    }
}

TEST_F(Reddots, ASecondBadgeForAnIdReturnsTheFirstToThePool)
{
    auto& parent = h.UiRoot();
    const std::size_t pooled = Quillmere::UI::ReddotManager::PoolCount();
    ILReddotManager::Register(1501, &parent, Quillmere::UI::ReddotPositionMode::GreenButton);
    EXPECT_EQ(Quillmere::UI::ReddotManager::PoolCount(), pooled - 1);
    ILReddotManager::Register(1501, &parent, 10.0f, 10.0f);
    // The second call takes one badge out and gives the first one back, so the pool stays one
    // short instead of two.
    EXPECT_EQ(Quillmere::UI::ReddotManager::PoolCount(), pooled - 1);
}

TEST_F(Reddots, ARebuiltTreeStartsFromZeroUntilItsProvidersCountAgain)
{
    ILReddotManager::UpdateReddot(1101, 2);
    EXPECT_EQ(ILReddotManager::GetReddotNum(11), 2);
    ILReddotManager::Instance()->Destroy();
    EXPECT_EQ(ILReddotManager::GetReddotNum(11), 0);
    ILReddotManager::UpdateReddot(1101, 2);
    EXPECT_EQ(ILReddotManager::GetReddotNum(11), 0) << "no tree: ignored";
    ILReddotManager::Instance()->Init();
    // The update made while there was no tree is dropped, not kept for later, so the new tree
    // reads 0 and not 2.
    EXPECT_EQ(ILReddotManager::GetReddotNum(1101), 0);
    EXPECT_EQ(ILReddotManager::Instance()->Providers().size(), 13u);
}

}  // namespace
}  // namespace dm::tests
