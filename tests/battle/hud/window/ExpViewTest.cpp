#include "battle/hud/window/ExpView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace
{

using Quillmere::UI::ExpView;

// The experience reads as a stream writes the float: six significant digits, no trailing zeros, an
// exponent only for the very large and the very small.
TEST(ExpView, ExperienceReadsAsAStreamWritesIt)
{
    struct Case
    {
        float exp;
        std::int32_t next;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, 40, "0/40"},
        {12.0f, 40, "12/40"},
        {12.5f, 40, "12.5/40"},
        {0.1f, 10, "0.1/10"},
        {1.0f / 3.0f, 3, "0.333333/3"},
        {123456.0f, 200000, "123456/200000"},
        {1234567.0f, 2000000, "1.23457e+06/2000000"},
        {0.0001f, 1, "0.0001/1"},
        {0.00001f, 1, "1e-05/1"},
        {-2.25f, 0, "-2.25/0"},
        {99.99f, 100, "99.99/100"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ExpView::ExpText(c.exp, c.next), c.text) << c.exp;
    }
    // Every value of a long run, and the odd ones, as the stream has it.
    const auto streamed = [](float v, std::int32_t next)
    {
        std::ostringstream text;
        text << v << "/" << next;
        return text.str();
    };
    for (float v : {std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                    std::numeric_limits<float>::denorm_min(), -0.0f, std::numeric_limits<float>::infinity()})
    {
        EXPECT_EQ(ExpView::ExpText(v, 7), streamed(v, 7)) << v;
    }
    for (int i = 0; i < 20000; ++i)
    {
        const float v = std::ldexp(static_cast<float>(i * 7919 % 100003) / 997.0f, i % 41 - 20);
        ASSERT_EQ(ExpView::ExpText(v, i), streamed(v, i)) << v;
    }
}

}  // namespace
