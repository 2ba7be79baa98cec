/*
 * Checks how the hero badges react to events: a test changes held items, owned heroes or trial
 * statuses, publishes an event and reads the numbers back from the badge tree. Root 11 is expected
 * to hold the sum of 1101, the heroes whose next step is affordable, and 1103, a pending trial. A
 * new item count or status shows up in the tree only after a publish, so the data is set first.
 * The fixture's provider must be registered with the manager before any of this works.
 */
#include "core/events/EventsManager.h"

#include "ui/system/ReddotManager.h"

#include "lobby/heroes/ILCharacterReddot.h"
#include "lobby/heroes/ILHeroEvents.h"
#include "tests/lobby/heroes/HeroFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace dm::tests::heroes;
using Quillmere::Core::EventsManager;
using Quillmere::UI::ILCharacterReddot;
using Quillmere::UI::ReddotManager;
namespace Events = Quillmere::UI::HeroEvents;

class HeroReddot : public HeroTest
{
protected:
    void SetUp() override
    {
        HeroTest::SetUp();
        // Registration comes before CreateTree so that the provider's nodes 11, 1101 and 1103 are
        // known when the tree is built.
        ReddotManager::RegisterIReddot({provider});
        ReddotManager::CreateTree();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the provider lets go while the manager still stands, and the
        // base fixture goes last.
        provider->Destroy();
        ReddotManager::Destroy();
        HeroTest::TearDown();
    }
    static int Count(int id) { return ReddotManager::GetReddotNum(id); }
    void SetTrial(std::int32_t model, std::int32_t status)
    {
        Msg::SubCharacterTrialAwardStatusInfo info;
        info.SetCharacterModelId(model);
        info.SetAwardStatus(status);
        Roster().ReciveCharacterTrialData(&info);
    }

    std::shared_ptr<ILCharacterReddot> provider = std::make_shared<ILCharacterReddot>();
};

TEST_F(HeroReddot, CountsTheHeroesWhoseNextStepIsAffordable)
{
    EXPECT_EQ(provider->GetTree(), (std::vector<int>{11, 1101, 1103}));
    EXPECT_EQ(provider->GetEventName(), "UpdateCharacterReddot");
    const ILCharacterData& ash = *Roster().GetCharacterData(1);
    const ILCharacterData& bram = *Roster().GetCharacterData(2);
    // Cole is not owned and costs nothing to make: he always counts while below his last level.
    struct Case
    {
        const char* what;
        std::int32_t ashLevelId;  // 0: not owned
        std::map<std::int32_t, std::int32_t> items;
        int count;
        // Expected GetCharacterDebrisState: 0 in the rows where Ash is among those counted, 2
        // where he is not.
        std::int32_t ashState;
    };
    const Case cases[] = {
        {"nothing held", 0, {}, 1, 2},
        {"Ash's synthesis held", 0, {{kGold, 10}, {kAshPiece, 30}}, 2, 0},
        {"Bram's pieces held too", 0, {{kGold, 10}, {kAshPiece, 30}, {kBramPiece, 10}}, 3, 0},
        {"owned Ash is judged by his level-up cost", 1001, {{kGold, 10}, {kAshPiece, 30}}, 1, 2},
        {"which he holds now", 1001, {{kGold, 100}}, 2, 0},
        {"never at his last level", 1003, {{kGold, 100000}, {kAshPiece, 100000}}, 1, 2},
    };
    // The rows share one roster and Ash stays owned once a row has made him so, which is why the
    // rows with level id 0 come first.
    for (const Case& c : cases)
    {
        if (c.ashLevelId != 0)
        {
            Own({Info(11, 1, c.ashLevelId)});
        }
        neighbours.items = c.items;
        EventsManager::Publish(Events::ItemDataChange);
        EXPECT_EQ(Count(1101), c.count) << c.what;
        EXPECT_EQ(Count(11), c.count) << c.what;  // the trial badge is still 0
        EXPECT_EQ(ILCharacterReddot::GetCharacterDebrisState(ash), c.ashState) << c.what;
    }
    // The last row holds gold and Ash's pieces but none of Bram's, so Bram, counted in the third
    // row, is back at 2.
    EXPECT_EQ(ILCharacterReddot::GetCharacterDebrisState(bram), 2);
}

TEST_F(HeroReddot, FlagsAPendingTrialOfAHeroThatHasOne)
{
    struct Case
    {
        std::int32_t bram, ash;
        int flag;
    };
    // Only Bram's row opens a trial; statuses 0 (never won) and 1 (reward waiting) are pending.
    const Case cases[] = {{0, 0, 1}, {1, 2, 1}, {2, 0, 0}, {3, 1, 0}, {-1, 0, 0}};
    // In {3, 1, 0} Ash has a reward waiting and the flag still stays 0, because only a hero with a
    // trial of his own can raise it.
    for (const Case& c : cases)
    {
        SetTrial(2, c.bram);
        SetTrial(1, c.ash);
        EventsManager::Publish(Events::CharacterTrialStatusChange);
        EXPECT_EQ(Count(1103), c.flag) << "Bram " << c.bram << ", Ash " << c.ash;
    }
}

TEST_F(HeroReddot, EachEventRecountsItsOwnBadgeAndTheRootSumsThem)
{
    struct Case
    {
        std::string_view event;
        int affordable, trial;
    };
    // Items for Ash's synthesis and Bram's trial never won: each event recounts what it concerns.
    const Case cases[] = {{Events::CharacterTrialStatusChange, 0, 1},
                          {Events::ItemResourceDataChange, 2, 0},
                          {Events::ReciveAllPreData, 2, 1},
                          {Events::ModuleToUnlock, 2, 1}};
    for (const Case& c : cases)
    {
        // Both badges are zeroed by hand, so one that the event does not recount stays at 0. After
        // CharacterTrialStatusChange, for example, 1101 reads 0 although two heroes are
        // affordable, and the root reads 0 + 1.
        ReddotManager::UpdateReddot(1101, 0);
        ReddotManager::UpdateReddot(1103, 0);
        neighbours.items = {{kGold, 10}, {kAshPiece, 30}};
        EventsManager::Publish(c.event);
        EXPECT_EQ(Count(1101), c.affordable) << c.event;
        EXPECT_EQ(Count(1103), c.trial) << c.event;
        EXPECT_EQ(Count(11), c.affordable + c.trial) << c.event;
    }
    const auto& pending = ReddotManager::PendingRoots();
    EXPECT_NE(std::find(pending.begin(), pending.end(), 11), pending.end());
}

TEST_F(HeroReddot, ChangesNothingWhileTheHeroModuleIsLocked)
{
    neighbours.heroModuleOpen = false;
    neighbours.items = {{kGold, 10}, {kAshPiece, 30}};
    for (std::string_view event : {Events::ReciveAllPreData, Events::ModuleToUnlock, Events::ItemDataChange,
                                   Events::ItemResourceDataChange, Events::CharacterTrialStatusChange})
    {
        EventsManager::Publish(event);
        EXPECT_EQ(Count(11), 0) << event;
    }
    neighbours.heroModuleOpen = true;
    EventsManager::Publish(Events::ModuleToUnlock);
    // Two affordable heroes, Cole and Ash, plus Bram's trial.
    EXPECT_EQ(Count(11), 3);
}

TEST_F(HeroReddot, DestroyForgetsTheStatesAndStopsListening)
{
    neighbours.items = {{kGold, 10}, {kAshPiece, 30}};
    EventsManager::Publish(Events::ItemDataChange);
    provider->Destroy();
    EXPECT_EQ(ILCharacterReddot::GetCharacterDebrisState(*Roster().GetCharacterData(1)), 2);
    // With no items left, a recount would give 1, for Cole alone; a count that stays at 2 shows
    // that the event no longer reaches the provider.
    neighbours.items.clear();
    EventsManager::Publish(Events::ItemDataChange);
    EXPECT_EQ(Count(1101), 2);  // no recount after Destroy
    provider->Init();           // the fixture's Destroy pairs with this
}

}  // namespace
