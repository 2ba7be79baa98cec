#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

#include "battle/hud/input/BattleTouchInput.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace hud_test
{
namespace
{

using Quillmere::UI::BattleTouchInput;
using Quillmere::UI::TouchEvent;
using Kind = TouchEvent::Kind;

struct Fed
{
    TouchEvent event;
    bool taken;
};

// Each bad event is dropped with one log line and changes nothing of the pointers' state; the good ones
// around it go through.
TEST(BattleTouchInput, DropsEventsOutOfRangeOrOutOfOrderWithOneLineEach)
{
    dm::engine::scene::World world;
    dm::engine::ui::UiSystem ui(world, 960, 720);
    dm::engine::ui::EventSystem events(ui);
    BattleTouchInput touches(events, 960, 720);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Fed> script = {
        {{Kind::Move, 0, {10, 10}, 0.10}, false},   // not down
        {{Kind::Up, 0, {10, 10}, 0.10}, false},     // not down
        {{Kind::Down, 40, {10, 10}, 0.10}, false},  // id out of range
        {{Kind::Down, -4, {10, 10}, 0.10}, false},  // below the mouse buttons
        {{Kind::Down, 0, {nan, 10}, 0.10}, false},  // not a number
        {{Kind::Down, 0, {961, 10}, 0.10}, false},  // a press off the screen
        {{Kind::Down, 0, {100, 100}, 0.20}, true},
        {{Kind::Down, 0, {120, 100}, 0.21}, false},   // already down
        {{Kind::Move, 0, {130, 100}, 0.19}, false},   // earlier than the last
        {{Kind::Move, 0, {5000, 100}, 0.30}, false},  // far off the screen
        {{Kind::Move, 0, {1100, 100}, 0.30}, true},   // off the screen, but near: a drag may leave it
        {{Kind::Up, 0, {1100, 100}, std::numeric_limits<double>::infinity()}, false},
        {{Kind::Up, 0, {1100, 100}, 0.31}, true},
        {{Kind::Down, -1, {5, 5}, 0.40}, true},  // the left mouse button
    };
    dm::tests::LogCapture log;
    log.Expect(dm::engine::platform::LogType::Warning, "BattleTouchInput:");
    std::size_t dropped = 0;
    for (std::size_t i = 0; i < script.size(); ++i)
    {
        EXPECT_EQ(touches.Feed(script[i].event), script[i].taken) << "event " << i;
        dropped += script[i].taken ? 0 : 1;
    }
    EXPECT_EQ(touches.Dropped(), static_cast<std::int64_t>(dropped));
    std::size_t lines = 0;
    for (const auto& entry : log.Entries())
    {
        lines += entry.text.find("BattleTouchInput:") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, dropped);
    EXPECT_FALSE(touches.IsDown(0));
    EXPECT_TRUE(touches.IsDown(-1));
    touches.ReleaseAll(0.5);
    EXPECT_FALSE(touches.IsDown(-1));
}

}  // namespace
}  // namespace hud_test
