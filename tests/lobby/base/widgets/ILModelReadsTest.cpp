#include "lobby/base/views/ILModelReads.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/parts/ILPartSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LobbyReset.h"

#include "generated/lobby/tables/ILConstCfg.h"

#include <gtest/gtest.h>

namespace dm::tests
{
namespace
{

using Quillmere::UI::ILHeroReads;
using Quillmere::UI::ILItemReads;
using Quillmere::UI::ILPartReads;

class ModelReads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ILHeroReads::Bind(nullptr);
        ILItemReads::Bind(nullptr);
        ILPartReads::Bind(nullptr);
    }
    void TearDown() override { dm::tests::ResetLobbySingletons(); }

    LobbyHarness h;
};

// A model that forgot to bind would leave every shared cell showing nothing held and no names.
TEST_F(ModelReads, EachModelBindsItsReadsWhenMade)
{
    EXPECT_FALSE(ILItemReads::IsBound());
    Quillmere::UI::ILItemSystem::Instance()->Init();
    ASSERT_TRUE(ILItemReads::IsBound());
    Quillmere::UI::ILCurrencySystem::Instance()->ReciveCurrency(18, 250);
    EXPECT_EQ(ILItemReads::Get().CurrencyCount(18), 250);
    EXPECT_TRUE(ILItemReads::Get().IsLinkedDrop(ILConstCfg::partType()));
    EXPECT_FALSE(ILItemReads::Get().IsLinkedDrop(0));

    EXPECT_FALSE(ILHeroReads::IsBound());
    Quillmere::UI::ILPowerupSystem::Instance();
    ASSERT_TRUE(ILHeroReads::IsBound());
    EXPECT_NE(ILHeroReads::Get().LeagueRow(0), nullptr);

    EXPECT_FALSE(ILPartReads::IsBound());
    Quillmere::UI::ILPartSystem::Instance();
    EXPECT_TRUE(ILPartReads::IsBound());
}

// A read before the start made the models is a fault of the start: it stops there, not with empty cells.
TEST_F(ModelReads, AReadWithNoModelBoundStops)
{
    EXPECT_DEATH(ILItemReads::Get().CurrencyCount(18), "ILItemReads: read with none bound");
    EXPECT_DEATH(ILHeroReads::Get().LeagueRow(0), "ILHeroReads: read with none bound");
    EXPECT_DEATH(ILPartReads::Get().WornOfSet(1), "ILPartReads: read with none bound");
}

}  // namespace
}  // namespace dm::tests
