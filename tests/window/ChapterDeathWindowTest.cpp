#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include "core/storage/LocalData.h"

#include "battle/combat/DamageExt.h"
#include "battle/entity/BattleUtil.h"
#include "battle/frames/MatchSnapshot.h"
#include "battle/hud/dialogs/RespawnUI.h"
#include "battle/hud/host/BattleHud.h"
#include "battle/hud/window/BattleBaseUI.h"
#include "battle/match/LocalMatch.h"
#include "battle/scenario/MatchContent.h"
#include "battle/view/effects/ParticleEffects.h"
#include "battle/view/entity/PlayerAppear.h"
#include "battle/view/scene/BattleView.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include "app/cli/HudDesktop.h"
#include "tests/battle/ai/scenario/BotArena.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace
{

using Quillmere::UI::RespawnUI;
using Clock = std::chrono::steady_clock;

// Frames as `drakmoor play` gives them: each 1/60 s of battle time, paced by the real clock.
class RealFrames
{
public:
    static constexpr double kFrame = 1.0 / 60.0;

    std::optional<double> Next()
    {
        given_ += kFrame;
        const auto due =
            start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(given_));
        std::this_thread::sleep_until(due);
        return kFrame;
    }
    double Now() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

private:
    Clock::time_point start_ = Clock::now();
    double given_ = 0.0;
};

// The centre of the object at `path` below the battle window's root, in screen pixels.
std::optional<dm::engine::render::Vector2> ScreenOf(std::string_view path)
{
    auto* window = dynamic_cast<Quillmere::UI::BattleBaseUI*>(GamePlay::BattleUtil::battleUI());
    auto* root = window != nullptr ? window->root.Get() : nullptr;
    auto* t = root != nullptr ? root->GetTransform().Find(path) : nullptr;
    const auto* rect =
        t != nullptr ? t->GetGameObject().GetComponent<dm::engine::ui::RectTransform>() : nullptr;
    if (rect == nullptr)
    {
        return std::nullopt;
    }
    return rect->WorldRect().Center();
}

bool SkullShown(GamePlay::Actor& hero)
{
    auto* view = hero.Appearance<GamePlay::PlayerAppear>();
    auto* skull = view != nullptr ? view->skullPFX.Get() : nullptr;
    auto* emitter =
        skull != nullptr ? skull->GetGameObject().GetComponent<GamePlay::ParticleEmitter>() : nullptr;
    return emitter != nullptr && emitter->LiveCount() > 0;
}

// The local hero of a chapter falls in a battle played as `drakmoor play` plays it: the window host's HUD
// (the player answers) over the battle's views, frames on the real clock. Presses of the dead hero give off
// its skull; 1.5 s later the revive offer shows 5, 4 a second later, and refuses itself 5 s of real time
// after it opened; four taps on its backdrop refuse it after about one. Refused, the chapter is lost.
TEST(ChapterDeathWindow, TheReviveOfferCountsDownInRealTimeAndTheBackdropHurriesIt)
{
    struct Case
    {
        const char* name;
        int taps;
        double closesAfter;  // real seconds after it opened
    };
    const Case cases[] = {{"no taps", 0, 5.0}, {"four taps", 4, 1.0}};
    bot_scenario::BotArena::LoadSampleTables();
    std::vector<std::string> problems;
    const auto art =
        GamePlay::LoadBattleArt(std::filesystem::path(DM_BUILD_CONTENT_DIR) / "Bundles", problems);
    ASSERT_TRUE(problems.empty()) << problems.front();
    // One folder for both: a match's records are written behind it.
    dm::tests::TempFolder storage{"chapter-death"};
    Quillmere::Core::LocalData::SetPersistentDataPath(storage.Root());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Quillmere::UI::BattleHud hud(dm::app::WindowHudDef(DM_SOURCE_UI_DIR, 960, 720, "en"));
        GamePlay::World::LocalMatchDef def{.match = MatchDefinition::Breakthrough, .seed = 3};
        def.autopilot = false;
        GamePlay::Scenario::PlayOnContent(def, {.levels = DM_SOURCE_LEVELS_DIR, .texts = DM_SOURCE_TEXT_DIR});
        def.installers.push_back(GamePlay::World::MatchSnapshot().Installer(art));
        def.installers.push_back(hud.Installer());
        RealFrames frames;
        def.nextFrame = [&frames] { return frames.Next(); };
        GamePlay::World::LocalMatch match(std::move(def));
        std::string error;
        ASSERT_TRUE(match.Prepare(error)) << error;

        GamePlay::Actor* hero = nullptr;
        std::int64_t frame = 0;
        bool skull = false;
        std::optional<double> opened;
        std::optional<double> closed;
        std::string first;
        std::string afterASecond;
        const std::string respawn(RespawnUI::UINAME);
        hud.afterFrame = [&]
        {
            ++frame;
            auto& driver = hud.Driver();
            if (hero == nullptr)
            {
                GamePlay::World::GameWorld* world = BattleManager::world();
                if (frame > 30 && world != nullptr && world->mPlayer() != nullptr &&
                    BattleManager::instance()->IsState(GamePlay::BattleState::Playing) &&
                    ScreenOf("InputView"))
                {
                    hero = world->mPlayer();
                    GamePlay::DamageExt::TakeDamage(
                        hero, hero->HpLimit() * dm::engine::fixmath::Fixed::FromInt(10),
                        GamePlay::DamageType::DefaultDamage, GamePlay::DamegeSource::explosion, 0, false);
                }
                return;
            }
            if (!opened && driver.FindShown(respawn) == nullptr)
            {
                // Dead, before the offer: the player presses the melee button now and then.
                skull = skull || SkullShown(*hero);
                if (frame % 10 == 0)
                {
                    if (const auto at = ScreenOf("InputView/MeleeButton"))
                    {
                        const double t = frames.Now();
                        hud.Touch({.kind = Quillmere::UI::TouchEvent::Kind::Down,
                                   .pointerId = 0,
                                   .position = *at,
                                   .time = t});
                        hud.Touch({.kind = Quillmere::UI::TouchEvent::Kind::Up,
                                   .pointerId = 0,
                                   .position = *at,
                                   .time = t + 0.001});
                    }
                }
                return;
            }
            if (!opened)
            {
                opened = frames.Now();
                first = driver.ReadLabel(respawn, "root/countdown").value_or("");
                for (int i = 0; i < c.taps; ++i)
                {
                    EXPECT_TRUE(hud.Press(RespawnUI::UINAME, "bg"));
                }
                return;
            }
            if (closed)
            {
                return;
            }
            if (driver.FindShown(respawn) == nullptr)
            {
                closed = frames.Now();
                return;
            }
            if (afterASecond.empty() && frames.Now() - *opened >= 1.1)
            {
                afterASecond = driver.ReadLabel(respawn, "root/countdown").value_or("");
            }
        };
        const GamePlay::World::LocalMatchResult result = match.Run(std::function<void(std::int32_t)>{});
        hud.afterFrame = {};
        ASSERT_NE(hero, nullptr) << "the chapter never played";
        ASSERT_TRUE(opened.has_value()) << "no revive offer";
        ASSERT_TRUE(closed.has_value()) << "the offer never closed";
        EXPECT_TRUE(skull) << "the dead hero's presses gave off no skull";
        EXPECT_EQ(first, "5");
        if (c.taps == 0)
        {
            EXPECT_EQ(afterASecond, "4");
        }
        EXPECT_NEAR(*closed - *opened, c.closesAfter, 0.35);
        // Refused: the hero stays down and the chapter is lost.
        EXPECT_TRUE(result.ended) << result.error;
        EXPECT_EQ(result.resultType, -1);
    }
}

}  // namespace
