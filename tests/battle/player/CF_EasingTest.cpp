/*
 * Compares the easing curves with a table of values worked out separately, pins their special
 * cases and checks that the fixed-point entry repeats itself bit for bit. Evaluate works on floats
 * and is given a tolerance where rounding may show, while Get works on Fixed and is compared
 * exactly. A new curve needs a row in the table and a higher expected number of curves.
 */
#include "battle/player/CF_Easing.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

namespace
{

using dm::engine::fixmath::Fixed;
using GamePlay::CF_Easing;
using GamePlay::CFEase;

// The times mirror each other around 0.5, so the table can be checked against itself: an Out row
// is 1 minus its In row read backwards. InBack is -0.0299 at 0.1 and OutBack is 1.0299 at 0.9.
// Changing a time means working out its column again in every row.
constexpr std::array<float, 9> kTimes = {0.0f, 0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 1.0f};

// values[i] belongs to kTimes[i], so the two arrays must keep the same length and order.
struct Row
{
    CFEase ease;
    std::array<double, 9> values;
};

// The normalised easing equations of the public easing collections, evaluated independently in double
// precision (Python's math module) at the times above.
const Row kReference[] = {
    {CFEase::Linear, {0, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 1}},
    {CFEase::InBack,
     {0, -0.0299016994, -0.161151695, -0.316422607, -0.375, -0.35463391, -0.108455086, 0.450884705, 1}},
    {CFEase::InBounce,
     {-1.77635684e-15, -1.77635684e-15, 0.0411357341, 0.273, 0.28125, 0.108, 0.52734375, 0.924375, 1}},
    {CFEase::InCirc,
     {0, 0.00501256289, 0.0317541634, 0.083484861, 0.133974596, 0.2, 0.338562172, 0.564110106, 1}},
    {CFEase::InCubic, {0, 0.001, 0.015625, 0.064, 0.125, 0.216, 0.421875, 0.729, 1}},
    {CFEase::InElastic,
     {0, 0.00174024712, -0.00510376158, 0.0148602581, -0.0220970869, -0.0193135621, 0.0676495125, -0.22699525,
      1}},
    {CFEase::InExpo, {0, 0.001953125, 0.00552427173, 0.015625, 0.03125, 0.0625, 0.176776695, 0.5, 1}},
    {CFEase::InQuad, {0, 0.01, 0.0625, 0.16, 0.25, 0.36, 0.5625, 0.81, 1}},
    {CFEase::InQuart, {0, 0.0001, 0.00390625, 0.0256, 0.0625, 0.1296, 0.31640625, 0.6561, 1}},
    {CFEase::InQuint, {0, 1e-05, 0.0009765625, 0.01024, 0.03125, 0.07776, 0.237304688, 0.59049, 1}},
    {CFEase::InSine,
     {0, 0.0123116594, 0.0761204675, 0.190983006, 0.292893219, 0.412214748, 0.617316568, 0.843565535, 1}},
    {CFEase::OutBack,
     {1.11022302e-16, 0.549115295, 1.10845509, 1.35463391, 1.375, 1.31642261, 1.1611517, 1.0299017, 1}},
    {CFEase::OutBounce, {0, 0.075625, 0.47265625, 0.892, 0.71875, 0.727, 0.958864266, 1, 1}},
    {CFEase::OutCirc,
     {0, 0.435889894, 0.661437828, 0.8, 0.866025404, 0.916515139, 0.968245837, 0.994987437, 1}},
    {CFEase::OutCubic, {0, 0.271, 0.578125, 0.784, 0.875, 0.936, 0.984375, 0.999, 1}},
    {CFEase::OutElastic,
     {0, 1.22699525, 0.932350487, 1.01931356, 1.02209709, 0.985139742, 1.00510376, 0.998259753, 1}},
    {CFEase::OutExpo, {0, 0.5, 0.823223305, 0.9375, 0.96875, 0.984375, 0.994475728, 0.998046875, 1}},
    {CFEase::OutQuad, {0, 0.19, 0.4375, 0.64, 0.75, 0.84, 0.9375, 0.99, 1}},
    {CFEase::OutQuart, {0, 0.3439, 0.68359375, 0.8704, 0.9375, 0.9744, 0.99609375, 0.9999, 1}},
    {CFEase::OutQuint, {0, 0.40951, 0.762695312, 0.92224, 0.96875, 0.98976, 0.999023438, 0.99999, 1}},
    {CFEase::OutSine,
     {0, 0.156434465, 0.382683432, 0.587785252, 0.707106781, 0.809016994, 0.923879533, 0.987688341, 1}},
    {CFEase::InOutBack, {0, -0.0547785252, -0.1875, 0.0208858991, 0.5, 0.979114101, 1.1875, 1.05477853, 1}},
    {CFEase::InOutBounce,
     {-8.8817842e-16, 0.0438781163, 0.140625, 0.34875, 0.5, 0.65125, 0.859375, 0.956121884, 1}},
    {CFEase::InOutCirc, {0, 0.0101020514, 0.0669872981, 0.2, 0.5, 0.8, 0.933012702, 0.989897949, 1}},
    {CFEase::InOutCubic, {0, 0.004, 0.0625, 0.256, 0.5, 0.744, 0.9375, 0.996, 1}},
    {CFEase::InOutElastic,
     {0, -0.00158011132, -0.0110485435, -0.0734731565, 0.5, 1.07347316, 1.01104854, 1.00158011, 1}},
    {CFEase::InOutExpo, {0, 0.001953125, 0.015625, 0.125, 0.5, 0.875, 0.984375, 0.998046875, 1}},
    {CFEase::InOutQuad, {0, 0.02, 0.125, 0.32, 0.5, 0.68, 0.875, 0.98, 1}},
    {CFEase::InOutQuart, {0, 0.0008, 0.03125, 0.2048, 0.5, 0.7952, 0.96875, 0.9992, 1}},
    {CFEase::InOutQuint, {0, 0.00016, 0.015625, 0.16384, 0.5, 0.83616, 0.984375, 0.99984, 1}},
    {CFEase::InOutSine,
     {0, 0.0244717419, 0.146446609, 0.345491503, 0.5, 0.654508497, 0.853553391, 0.975528258, 1}},
};

TEST(CF_Easing, EveryCurveMatchesTheIndependentTable)
{
    std::set<int> covered;
    for (const Row& row : kReference)
    {
        covered.insert(static_cast<int>(row.ease));
        for (std::size_t i = 0; i < kTimes.size(); ++i)
        {
            SCOPED_TRACE(static_cast<int>(row.ease));
            SCOPED_TRACE(kTimes[i]);
            const double got = static_cast<double>(CF_Easing::Evaluate(kTimes[i], row.ease));
            // The absolute part covers values at or near zero, where a relative tolerance
            // vanishes, and absorbs rounding remains in the table such as -1.8e-15 for InBounce at
            // 0. For a value of 1 the limit is 1.2e-5.
            EXPECT_NEAR(got, row.values[i], 2e-6 + 1e-5 * std::abs(row.values[i]));
        }
    }
    // The set drops repeats, so a curve entered twice cannot make up for a missing one.
    EXPECT_EQ(covered.size(), 31u);
}

TEST(CF_Easing, TheEdgesOfTheCurvesAsTheRulesCallThem)
{
    // None and numbers outside 1..31 give nothing.
    EXPECT_EQ(CF_Easing::Evaluate(0.7f, CFEase::None), 0.0f);
    EXPECT_EQ(CF_Easing::Evaluate(0.7f, static_cast<CFEase>(32)), 0.0f);
    EXPECT_EQ(CF_Easing::Evaluate(0.5f, CFEase::InOutQuad), 0.5f);
    // The formula 1 - 2^(-10t) gives only about 0.99902 at t = 1, so the exact 1 is a special
    // case. At 0.999 the formula still holds, which leaves a jump of about 0.001 at the end.
    EXPECT_EQ(CF_Easing::Evaluate(1.0f, CFEase::OutExpo), 1.0f);
    EXPECT_NEAR(CF_Easing::Evaluate(0.999f, CFEase::OutExpo), 1.0 - std::pow(2.0, -9.99), 1e-6);
    EXPECT_EQ(CF_Easing::Evaluate(0.0f, CFEase::InElastic), 0.0f);
    // InBack first dips below zero, so callers cannot take 0 to 1 as the range of the results.
    EXPECT_NEAR(CF_Easing::Evaluate(0.25f, CFEase::InBack), -0.161, 1e-3);
    // The bounce's arcs meet where they change.
    for (const float edge : {4.0f / 11.0f, 8.0f / 11.0f, 0.9f})
    {
        // nextafter gives the largest float below the edge, so the two calls fall on either side
        // of the switch and a gap between the arcs would show.
        EXPECT_NEAR(CF_Easing::Evaluate(std::nextafter(edge, 0.0f), CFEase::OutBounce),
                    CF_Easing::Evaluate(edge, CFEase::OutBounce), 1e-5);
    }
    // Nothing is clamped: the circular curves have no value outside their domain.
    EXPECT_TRUE(std::isnan(CF_Easing::Evaluate(1.5f, CFEase::InCirc)));
    // Past 1 the parabola simply carries on, 2 squared being 4. InCirc at 1.5 needs the root of 1
    // - 2.25, which is negative and yields NaN.
    EXPECT_NEAR(CF_Easing::Evaluate(2.0f, CFEase::InQuad), 4.0f, 1e-6);
}

TEST(CF_Easing, TheFixedPointEntryGivesTheSameBitsEveryTime)
{
    // 0.5 cubed is 0.125, and the result must match it without any tolerance.
    EXPECT_EQ(CF_Easing::Get(Fixed::FromRatio(1, 2), CFEase::InCubic), Fixed::FromRatio(1, 8));
    for (int ease = 0; ease <= 31; ++ease)
    {
        // Takes 21 times from 0 to 1 for each number from 0 to 31, None included. Comparing Raw
        // makes a difference in even the last bit fail.
        for (int k = 0; k <= 20; ++k)
        {
            const Fixed t = Fixed::FromRatio(k, 20);
            EXPECT_EQ(CF_Easing::Get(t, static_cast<CFEase>(ease)).Raw(),
                      CF_Easing::Get(t, static_cast<CFEase>(ease)).Raw());
        }
    }
}

}  // namespace
