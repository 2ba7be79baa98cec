/*
 * Binds a set of host services, lets a guest HUD be built, run and destroyed beside them, and
 * compares snapshots of the process-wide state at each change of sides. The scope object and the
 * explicit turns both swap the services, so the order is scope, turn in, frames, destroy, turn
 * back. Because that state is static, the test also has to undo it at the end.
 */
#include "engine/scene/World.h"
#include "engine/ui/Localization.h"

#include "core/pools/SceneWorld.h"
#include "core/time/AllUpdate.h"
#include "core/time/TimeManager.h"
#include "core/time/UtilTimer.h"
#include "core/util/AppConfig.h"

#include "battle/hud/host/BattleHud.h"
#include "battle/hud/host/HudHandover.h"
#include "ui/text/UiTerms.h"
#include "ui/windows/WindowManager.h"

#include "tests/battle/hud/support/HudMatch.h"

#include <gtest/gtest.h>

#include <memory>

namespace hud_test
{
namespace
{

using Quillmere::Core::SceneWorld;
using Quillmere::UI::HudHandover;

// An empty update whose address alone matters: it shows whether the host's list is the one in
// place.
struct Ticked final : Quillmere::Core::IUpdate
{
    void Tick() override {}
};

// The host's (a lobby's) services as the test sees them.
struct HostState
{
    dm::engine::scene::World* world = nullptr;
    std::size_t timers = 0;
    bool ticked = false;
    bool windows = false;
    dm::engine::ui::Localization* terms = nullptr;
    int width = 0;
    // Compares field by field, pointers by address. A field added here must also be filled in
    // Seen, or it stays at its default on both sides and checks nothing.
    bool operator==(const HostState&) const = default;
};

// Reads only the globals, so the same call describes whichever side is in at the moment.
HostState Seen(const Ticked& update)
{
    return {.world = SceneWorld::TryGet(),
            .timers = Quillmere::Core::TimeManager::ListedCount(),
            .ticked = AllUpdate::IsListed(&update),
            .windows = Quillmere::UI::WindowManager::IsInited(),
            .terms = Quillmere::UI::UiTerms::Get(),
            .width = Quillmere::Config::AppConfig::APPW};
}

// A guest HUD is made, runs and goes on its own services; the host's stand aside meanwhile and are back,
// whole, between the turns and after the HUD went.
TEST(HudHandover, TheHostsServicesStandAsideForAGuestHudAndComeBackWhole)
{
    dm::engine::scene::World hostWorld;
    dm::engine::ui::Localization hostTerms;
    Ticked update;
    SceneWorld::Bind(&hostWorld);
    Quillmere::UI::UiTerms::Bind(&hostTerms);
    Quillmere::Config::AppConfig::APPW = 1234;
    AllUpdate::AddUpdate(&update);
    int fired = 0;
    // The 60 s delay keeps the timer pending through the test, so it can be counted as listed and
    // must not fire.
    const auto timer = Util::SetTimeout(Quillmere::Core::Action::From(&fired, [&fired] { ++fired; }), 60.0f);
    const HostState host = Seen(update);
    ASSERT_EQ(host.timers, 1u);

    HudHandover handover;
    std::unique_ptr<Quillmere::UI::BattleHud> hud;
    {
        // The guest's side is in for as long as this object lives; the closing brace brings the
        // host's back.
        const HudHandover::HudScope in(handover);
        EXPECT_EQ(Seen(update), HostState{}) << "the guest starts on none of the host's services";
        hud = std::make_unique<Quillmere::UI::BattleHud>(Quillmere::UI::BattleHudDef{.content = SampleUi(),
                                                                                     .width = 960,
                                                                                     .height = 720,
                                                                                     .fonts = false,
                                                                                     .pictures = false,
                                                                                     .guest = true});
        EXPECT_TRUE(Quillmere::UI::WindowManager::IsInited());
    }
    EXPECT_FALSE(handover.HudIn());
    EXPECT_EQ(Seen(update), host);

    // The first turn puts the guest's services in, the second one below puts the host's back.
    handover.Turn();
    const HostState guest = Seen(update);
    EXPECT_EQ(guest.world, &hud->World());
    EXPECT_EQ(guest.terms, &hud->Terms());
    EXPECT_EQ(guest.width, 960);
    EXPECT_TRUE(guest.windows);
    for (int i = 0; i < 5; ++i)
    {
        hud->Frame();
    }
    // The HUD goes while its own services are still in, so its teardown does not touch the host's.
    hud.reset();
    handover.Turn();
    EXPECT_EQ(Seen(update), host);
    EXPECT_EQ(fired, 0);

    // The statics would otherwise keep pointing at locals that end with this test, and the next
    // test would start on them.
    AllUpdate::RemoveUpdate(&update);
    AllUpdate::Reset();
    Quillmere::Core::TimeManager::Reset();
    Quillmere::UI::UiTerms::Bind(nullptr);
    Quillmere::Config::AppConfig::APPW = 0;
    SceneWorld::Bind(nullptr);
}

}  // namespace
}  // namespace hud_test
