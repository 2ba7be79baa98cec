#include "engine/platform/HeadlessDevice.h"

#include "battle/hud/core/HudServices.h"

#include "app/cli/HudDesktop.h"
#include "app/cli/PlaySounds.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace dm::app
{
namespace
{

// The battle HUD's top bar shows the device's battery: a machine's own level as its power supplies
// give it, full where there is no battery to read.
TEST(HudDesktop, TheHudBatteryIsTheDevicesAndFullWhereItCannotTell)
{
    struct Case
    {
        const char* what;
        std::optional<std::string> capacity;  ///< no battery when empty
        float shown;
    };
    const Case cases[] = {
        {"no battery", std::nullopt, 1.0f},
        {"37 %", "37\n", 0.37f},
        {"garbage", "abc\n", 1.0f},
        {"over 100", "150\n", 1.0f},
    };
    Role::GameOptions options;
    PlaySounds sounds({}, {});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const dm::tests::TempFolder folder("dm_hud_power");
        if (c.capacity)
        {
            folder.Write("BAT0/type", "Battery\n");
            folder.Write("BAT0/capacity", *c.capacity);
        }
        engine::platform::HeadlessDeviceDef def;
        def.powerSupplies = folder.Root();
        engine::platform::HeadlessDevice device(def);
        // A device that cannot tell at all reads as full too.
        device.SetBatteryLevel(std::nanf(""));
        Quillmere::UI::HudServices services;
        FillHudServices(services, options, sounds, device);
        EXPECT_NEAR(services.BatteryLevel(), c.shown, 1e-6f);
    }
}

}  // namespace
}  // namespace dm::app
