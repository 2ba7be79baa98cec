#pragma once

#include "core/events/EventsManager.h"

#include "tests/lobby/shop/ShopFixture.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dm::tests::activity
{

// Resource types and limits of the test tables.
inline constexpr std::int32_t kStrength = 23;
inline constexpr std::int32_t kStrengthCap = 30;
inline constexpr std::int32_t kRecoverMinutes = 5;
inline constexpr std::int32_t kDailyVitality = 25;
inline constexpr std::int32_t kWeekVitality = 26;
inline constexpr std::int32_t kDiamond = 3;
/// The server clock when each test starts (the frame clock stands still in tests).
inline constexpr std::int64_t kNow = 1'800'000'000'000;

/// Daily missions 1 (target 3) and 2 (target 1); chest 1 asks 20 daily vitality, chest 2 100 weekly.
class ActivityTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static void SetNow(std::int64_t ms);
    /// Runs the once-a-second lists (stamina check and time stamps) once.
    static void Tick();
    /// Counts the publications of `name` from now on.
    int& Count(std::string_view name);

    dm::tests::shop::FakeLobby lobby;
    std::unique_ptr<dm::tests::lobby::InProcessGateway> gateway;
    std::unique_ptr<dm::tests::LogCapture> logs;

private:
    struct Heard
    {
        std::string name;
        int count = 0;
        Quillmere::Core::EventsManager::EventHandler handler;
    };
    std::vector<std::unique_ptr<Heard>> heard_;
};

}  // namespace dm::tests::activity
