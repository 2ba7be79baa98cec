#include "lobby/player/ILDeviceAccess.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using Quillmere::UI::ILDeviceAccess;
using Runtime = ILDeviceAccess::RuntimePlatform;

// The platform account the log-in offers is the phone's own: Google Play (2) on Android, Apple (4) on
// an iPhone; a desktop has none, so its log-in window offers only the guest and the social buttons.
TEST(ILDeviceAccess, ThePlatformLogInTypeIsThePhonesOwnAccount)
{
    const std::pair<Runtime, std::optional<std::int32_t>> cases[] = {
        {Runtime::LinuxPlayer, std::nullopt}, {Runtime::WindowsPlayer, std::nullopt},
        {Runtime::OSXPlayer, std::nullopt},   {Runtime::Android, 2},
        {Runtime::IPhonePlayer, 4},
    };
    for (const auto& [runtime, type] : cases)
    {
        SCOPED_TRACE(static_cast<int>(runtime));
        ILDeviceAccess::Bind({.runtime = runtime});
        EXPECT_EQ(ILDeviceAccess::PlatformLoginType(), type);
    }
    ILDeviceAccess::Bind({});
    EXPECT_EQ(ILDeviceAccess::Runtime(), Runtime::LinuxPlayer) << "this build runs on Linux";
}

}  // namespace
