#include "core/storage/LocalData.h"

#include "battle/entity/BattleContext.h"
#include "battle/hud/DeviceInputView.h"
#include "battle/match/LocalMatch.h"
#include "battle/match/MatchBotsInstall.h"
#include "battle/player/InputMgr.h"
#include "battle/player/Player.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include "tests/battle/ai/scenario/BotArena.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Quillmere::UI
{
namespace
{

// A frame of the device's input reaches the hero in the very next logic step of a live six-hero battle,
// and a frame with the stick let go stands the hero still in the step after it.
TEST(DeviceInputView, AFrameReachesTheHerosInputInTheNextLogicStep)
{
    bot_scenario::BotArena::LoadSampleTables();
    const dm::tests::TempFolder storage("device-input-match");
    Quillmere::Core::LocalData::SetPersistentDataPath(storage.Root());
    GamePlay::World::LocalMatchDef def{
        .match = MatchDefinition::KingOfTheHill, .seed = 7, .levelFolder = DM_CONTENT_LEVELS_DIR};
    // The local hero is the player's, as in `drakmoor play`; the five bots fight with their brains.
    def.autopilot = false;
    def.installers.push_back([](GamePlay::BattleContext& context) { GamePlay::InstallMatchBots(context); });
    DeviceInputView view;
    bool checked = false;
    def.nextFrame = [&]() -> std::optional<double>
    {
        GamePlay::World::GameWorld* world = BattleManager::world();
        if (checked || world == nullptr)
        {
            return checked ? std::nullopt : std::optional<double>(1.0 / 15.0);
        }
        if (world->frame() < 30)
        {
            return 1.0 / 15.0;
        }
        checked = true;
        auto* hero = dynamic_cast<GamePlay::Player*>(world->mPlayer());
        dm::engine::loop::FrameLoop* loop =
            GamePlay::BattleContext::Current().Slot<GamePlay::World::BattleEngine>().loop;
        EXPECT_NE(hero, nullptr);
        EXPECT_NE(loop, nullptr);
        if (hero == nullptr || loop == nullptr)
        {
            return std::nullopt;
        }
        const auto step = world->frame();
        view.Tick(hero, DeviceSticks{.move = {1.0f, 0.0f}}, 1.0f / 15.0f);
        loop->Frame();
        EXPECT_EQ(world->frame(), step + 1);
        EXPECT_EQ(hero->playerInput->curInput.move_x, 10000);
        view.Tick(hero, DeviceSticks{}, 1.0f / 15.0f);
        loop->Frame();
        EXPECT_EQ(hero->playerInput->curInput.move_x, 0);
        return std::nullopt;
    };
    GamePlay::World::LocalMatch match(def);
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    match.Run(std::function<void(std::int32_t)>{});
    EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace Quillmere::UI
