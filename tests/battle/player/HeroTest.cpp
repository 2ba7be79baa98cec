#include "battle/player/IdleState.h"
#include "battle/player/InputMgr.h"
#include "battle/player/MoveState.h"
#include "battle/player/Player.h"

#include "tests/battle/player/scenario/HeroArena.h"

#include <gtest/gtest.h>

namespace
{

using hero_scenario::HeroArena;
using hero_scenario::HeroArenaDef;

class HeroTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { HeroArena::LoadTables(); }
};

TEST_F(HeroTest, SmokeWalks)
{
    HeroArena arena;
    GamePlay::Player& hero = arena.Hero(0);
    const auto start = hero.TS_Position();
    arena.Script(0,
                 [](std::int32_t)
                 {
                     return hero_scenario::Frame(
                         [](GamePlay::InputData& d) {
                             d.ts_move({dm::engine::fixmath::Fixed::One(), {}});
                         });
                 });
    arena.Step(10);
    EXPECT_GT(hero.TS_Position().x, start.x);
    EXPECT_TRUE(hero.fsm()->InState<GamePlay::MoveState>());
}

}  // namespace
