/*
 * Checks which windows a reward opens, in what order, which rows they carry and when the caller's
 * close action runs. ReciveDropItem applies a reward and ShowDropUI presents it, so most tests
 * here call the second alone. Displays wait in a queue: one window is open at a time, and closing
 * it through CloseOldest brings up the next. PendingDisplays has to be back at 0 once the last
 * window is gone.
 */
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "tests/lobby/shop/ShopFixture.h"

#include "generated/lobby/tables/ILConstCfg.h"

#include <gtest/gtest.h>

namespace
{

using namespace dm::tests::shop;
using Quillmere::UI::ILDropData;
using Quillmere::UI::ILItemDropModuleType;
using Quillmere::UI::ILItemSystem;

class RewardDisplay : public ShopTest
{
protected:
    ILItemSystem& items() { return *ILItemSystem::Instance(); }
    // A hero has both an id and a model, and the heroes window lists models: id 11 with model 1
    // shows up as 1.
    static Msg::SubCharacterInfo Hero(std::int64_t id, std::int32_t model)
    {
        Msg::SubCharacterInfo hero;
        hero.SetID(id);
        hero.SetModelID(model);
        return hero;
    }
};

TEST_F(RewardDisplay, RowsStackPerKeyInTheCommonWindowAndNotInTheLottoReveal)
{
    // Two gold entries, one that did not grow, week vitality, a chest and a zero item: one gold row and
    // one piece row in the common window, though every entry is still applied.
    const auto reward =
        Reward({Resource(2, 10, 110), Resource(2, 5, 115), Resource(3, 0, 9), Resource(kWeekVitality, 4, 4)},
               {Item(kAshPiece, 2), Item(kChest, 1), Item(kGem, 0), Item(kAshPiece, 3)});
    items().ReciveDropItem(reward.get());
    EXPECT_EQ(Quillmere::UI::ILCurrencySystem::Instance()->GetResCount(kWeekVitality), 4);
    EXPECT_EQ(items().ItemCount(kChest), 1);

    items().ShowDropUI(reward.get(), ILItemDropModuleType::General);
    ASSERT_EQ(lobby.open.size(), 1u);
    // Rows are keyed by type and id and sum the changes, not the balances: gold 10 + 5 = 15,
    // pieces 2 + 3 = 5. Resource 3 and the gem changed by 0, so neither gets a row.
    EXPECT_EQ(lobby.open[0].rows, (std::vector<ILDropData>{{kResourceType, 2, 15}, {0, kAshPiece, 5}}));

    ASSERT_TRUE(lobby.CloseOldest());
    items().ShowDropUI(reward.get(), ILItemDropModuleType::DrawLotto);
    ASSERT_EQ(lobby.open.size(), 1u);
    EXPECT_EQ(lobby.open[0].kind, "lotto");
    EXPECT_EQ(lobby.open[0].rows,
              (std::vector<ILDropData>{
                  {kResourceType, 2, 10}, {kResourceType, 2, 5}, {0, kAshPiece, 2}, {0, kAshPiece, 3}}));
}

TEST_F(RewardDisplay, ASecondRewardBeforeTheFirstWindowClosedKeepsBothRowsAndBothCloseActions)
{
    std::vector<std::string> closed;
    const auto first = Reward({Resource(2, 10, 10)}, {});
    const auto second = Reward({}, {Item(kAshPiece, 1)});
    items().ShowDropUI(first.get(), ILItemDropModuleType::General, [&] { closed.emplace_back("first"); });
    items().ShowDropUI(second.get(), ILItemDropModuleType::General, [&] { closed.emplace_back("second"); });
    ASSERT_EQ(lobby.open.size(), 1u);  // one window at a time
    EXPECT_EQ(lobby.open[0].rows.front().itemId, 2);

    // Closing the first window runs its own action and not the second one's, then opens the second
    // window from the queue.
    ASSERT_TRUE(lobby.CloseOldest());
    EXPECT_EQ(closed, std::vector<std::string>{"first"});
    ASSERT_EQ(lobby.open.size(), 1u);
    EXPECT_EQ(lobby.open[0].rows.front().itemId, kAshPiece);
    ASSERT_TRUE(lobby.CloseOldest());
    EXPECT_EQ(closed, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(items().PendingDisplays(), 0u);
}

TEST_F(RewardDisplay, NewHeroesComeFirstAndTheCloseActionWaitsForTheRewardWindow)
{
    struct Case
    {
        const char* name;
        bool withItems;
        std::vector<std::string> windows;
        int closes;
    };
    for (const Case& c :
         {Case{"heroes only", false, {"heroes"}, 0}, Case{"heroes and items", true, {"heroes", "reward"}, 1}})
    {
        SCOPED_TRACE(c.name);
        lobby.opened.clear();
        auto reward = Reward({}, {});
        reward->Characters().push_back(Hero(11, 1));
        if (c.withItems)
        {
            reward->Items().push_back(Item(kAshPiece, 2).ToMsg());
            reward->Items().push_back(Item(kGem, 1).ToMsg());
        }
        int closes = 0;
        items().ShowDropUI(reward.get(), ILItemDropModuleType::General, [&] { ++closes; });
        ASSERT_FALSE(lobby.open.empty());
        EXPECT_EQ(lobby.open[0].heroes, std::vector<std::int32_t>{1});
        // Closing a window can open the next one, so the loop runs until nothing is left to close.
        while (lobby.CloseOldest())
        {
        }
        EXPECT_EQ(lobby.opened, c.windows);
        // With heroes alone no reward window opens and the close action is not run at all, so a
        // caller cannot count on it for such a reward.
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(items().PendingDisplays(), 0u);
    }
}

TEST_F(RewardDisplay, HeroesOfALottoRevealAreShownThereAndNeverLingerIntoALaterReward)
{
    auto lotto = Reward({}, {Item(kGem, 1)});
    lotto->Characters().push_back(Hero(12, 1));
    items().ShowDropUI(lotto.get(), ILItemDropModuleType::DrawLotto);
    while (lobby.CloseOldest())
    {
    }
    EXPECT_EQ(lobby.opened, (std::vector<std::string>{"heroes", "lotto"}));

    lobby.opened.clear();
    // The hero of the lotto reveal, were it still kept, would open a heroes window ahead of this
    // reward's.
    const auto later = Reward({}, {Item(kGem, 1)});
    items().ShowDropUI(later.get(), ILItemDropModuleType::General);
    EXPECT_EQ(lobby.opened, std::vector<std::string>{"reward"});
}

TEST_F(RewardDisplay, AWindowClosingAfterALogOutTouchesNothing)
{
    const auto reward = Reward({Resource(2, 1, 1)}, {});
    bool ran = false;
    items().ShowDropUI(reward.get(), ILItemDropModuleType::General, [&] { ran = true; });
    // The reset comes while the window is still open: its display and its close action are
    // dropped, so the later close finds nothing to run.
    items().Destroy();
    ASSERT_TRUE(lobby.CloseOldest());
    EXPECT_FALSE(ran);
    EXPECT_EQ(items().PendingDisplays(), 0u);
}

}  // namespace
