#pragma once

#include "battle/player/Player.h"

#include "tests/battle/player/scenario/HeroArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace hero_test
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using GamePlay::InputData;
using hero_scenario::HeroArena;
using hero_scenario::HeroArenaDef;

inline FixedVector2 V(double x, double y)
{
    return {Fixed::FromDouble(x), Fixed::FromDouble(y)};
}

inline double Dist(FixedVector2 a, FixedVector2 b)
{
    return (a - b).Magnitude().ToDouble();
}

/// Loads the scenario tables once for the suite.
class HeroSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { HeroArena::LoadTables(); }
};

/// Runs a scenario on a fresh arena twice: its checks hold in both runs, and the world hash at its end
/// is the same.
inline void Twice(const HeroArenaDef& def, const std::function<void(HeroArena&)>& body)
{
    std::uint64_t first = 0;
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run == 0 ? "first run" : "second run");
        HeroArena arena(def);
        body(arena);
        const std::uint64_t hash = arena.Hash();
        if (run == 0)
        {
            first = hash;
        }
        else
        {
            EXPECT_EQ(hash, first) << "the second run reproduces the world hash";
        }
    }
}

/// A script giving the frame at one world frame only.
inline std::function<std::optional<InputData>(std::int32_t)> At(std::int32_t frame, InputData d)
{
    return [frame, d](std::int32_t f) -> std::optional<InputData>
    {
        if (f == frame)
        {
            return d;
        }
        return std::nullopt;
    };
}

inline InputData Press(bool InputData::*button)
{
    InputData d;
    d.*button = true;
    return d;
}

inline InputData Move(double x, double y)
{
    InputData d;
    d.ts_move(V(x, y));
    return d;
}

}  // namespace hero_test
