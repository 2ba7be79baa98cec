/*
 * Computes easing curves: a progress value goes in and the eased share comes out. Evaluate picks
 * the formula and works in float, with small helpers for powers, bounce, back and powers of two;
 * Get wraps it for fixed-point callers. Progress is not clamped, so callers keep it within 0 to 1;
 * beyond that the circular curves can take the root of a negative number.
 */
#include "battle/player/CF_Easing.h"

#include "engine/fixmath/FloatMath.h"

#include <algorithm>
#include <cmath>

namespace GamePlay
{

namespace
{

using dm::engine::fixmath::CosF;
using dm::engine::fixmath::SinF;

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
// 13π/2: the elastic curves' angular rate.
constexpr float kElastic = 20.420353f;

// 2^x from its whole part (exact scaling) and a polynomial of the fraction, IEEE operations only.
float Exp2(float x)
{
    // Written as a negation so that NaN also gives 0. Below this exponent a float would lose
    // precision as a subnormal, so the result is cut to zero.
    if (!(x > -126.0f))
    {
        return 0.0f;
    }
    // Rounds down, so the fraction is never negative: -2.5 splits into -3 and 0.5, giving 1.41421
    // / 8 = 0.17678.
    const float whole = std::floor(x);
    const double f = static_cast<double>(x - whole);
    // Taylor series of e^(f ln 2) to the 9th power: error below 1e-9 on [0, 1).
    const double z = f * 0.6931471805599453;
    double term = 1.0;
    double sum = 1.0;
    for (int i = 1; i <= 9; ++i)
    {
        // Each pass turns the previous term into the next, z^i / i!, without computing a power or
        // a factorial.
        term *= z / static_cast<double>(i);
        sum += term;
    }
    return static_cast<float>(std::ldexp(sum, static_cast<int>(whole)));
}

// |a − b| within a millionth of the larger, or of eight times the smallest float.
bool Approximately(float a, float b)
{
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8.0f * 1.401298e-45f);
}

float P2(float x)
{
    return x * x;
}
float P3(float x)
{
    return x * x * x;
}
float P4(float x)
{
    return x * x * x * x;
}
float P5(float x)
{
    return x * x * x * x * x;
}

// Four parabolas that meet at the value 1, at about 4/11, 8/11 and 0.9. Between those points the
// curve dips to 0.7, then 0.91, then 0.973. A changed coefficient breaks the joins.
float OutBounce(float t)
{
    if (t < 0.36363637f)
    {
        return 121.0f * t * t * 0.0625f;
    }
    if (t < 0.72727275f)
    {
        return 9.075f * t * t - 9.9f * t + 3.4f;
    }
    if (t < 0.9f)
    {
        return 12.066482f * t * t - 19.635458f * t + 8.898061f;
    }
    return 10.8f * t * t - 20.52f * t + 10.72f;
}

float InBounce(float t)
{
    return 1.0f - OutBounce(1.0f - t);
}

// Runs below zero before it rises: at 0.5 it is 0.125 - 0.5 = -0.375. OutBack mirrors this and
// reaches 1.375 there, so users must accept values outside 0 to 1.
float InBack(float t)
{
    return P3(t) - t * SinF(t * kPi);
}

float OutBack(float t)
{
    return 1.0f - InBack(1.0f - t);
}

}  // namespace

// The same curve as CFEase::InSine, written with a cosine: 0.5 gives about 0.293.
float EaseIn(float t)
{
    return 1.0f - CosF(t * kHalfPi);
}

float CF_Easing::Evaluate(float t, CFEase ease)
{
    switch (ease)
    {
        case CFEase::Linear:
            return t;
        case CFEase::InQuad:
            return P2(t);
        case CFEase::OutQuad:
            // −(t − 2)·t, evaluated as 1 − (1 − t)², the form the battle's recorded jumps were made with.
            return 1.0f - P2(1.0f - t);
        case CFEase::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : -2.0f * t * t + 4.0f * t - 1.0f;
        case CFEase::InCubic:
            return P3(t);
        case CFEase::OutCubic:
            return P3(t - 1.0f) + 1.0f;
        case CFEase::InOutCubic:
            return t < 0.5f ? 4.0f * P3(t) : 0.5f * P3(2.0f * t - 2.0f) + 1.0f;
        case CFEase::InQuart:
            return P4(t);
        case CFEase::OutQuart:
            // Equals 1 - (1 - t)^4; the flipped last factor supplies the minus sign that an even
            // power would lose. At 0.5 it gives 0.9375.
            return P3(t - 1.0f) * (1.0f - t) + 1.0f;
        case CFEase::InOutQuart:
            return t < 0.5f ? 8.0f * P4(t) : 1.0f - 8.0f * P4(t - 1.0f);
        case CFEase::InQuint:
            return P5(t);
        case CFEase::OutQuint:
            return P5(t - 1.0f) + 1.0f;
        case CFEase::InOutQuint:
            return t < 0.5f ? 16.0f * P5(t) : 0.5f * P5(2.0f * t - 2.0f) + 1.0f;
        case CFEase::InSine:
            return SinF((t - 1.0f) * kHalfPi) + 1.0f;
        case CFEase::OutSine:
            return SinF(t * kHalfPi);
        case CFEase::InOutSine:
            return 0.5f * (1.0f - CosF(t * kPi));
        case CFEase::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case CFEase::OutCirc:
            return std::sqrt((2.0f - t) * t);
        case CFEase::InOutCirc:
            // The second root is 1 - (2t - 2)^2 in factored form: 0.75 gives the root of 0.75, so
            // about 0.933 in all.
            return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                            : 0.5f * (std::sqrt(-(2.0f * t - 3.0f) * (2.0f * t - 1.0f)) + 1.0f);
        case CFEase::InExpo:
            // At 0 the formula would give 2^-10, about 0.001, so the end point is returned as it
            // is; OutExpo does the same at 1.
            return Approximately(t, 0.0f) ? t : Exp2(10.0f * (t - 1.0f));
        case CFEase::OutExpo:
            return Approximately(t, 1.0f) ? t : 1.0f - Exp2(-10.0f * t);
        case CFEase::InOutExpo:
            if (Approximately(t, 0.0f) || Approximately(t, 1.0f))
            {
                return t;
            }
            return t < 0.5f ? 0.5f * Exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * Exp2(10.0f - 20.0f * t);
        case CFEase::InElastic:
            // Needs no end test: the sine is 0 at the start and 1 at the end, where the power is 1
            // too.
            return SinF(kElastic * t) * Exp2(10.0f * (t - 1.0f));
        case CFEase::OutElastic:
            return SinF(-kElastic * (t + 1.0f)) * Exp2(-10.0f * t) + 1.0f;
        case CFEase::InOutElastic:
        {
            // Progress rescaled to run from -1 to 1, with 0 at the middle where the two halves
            // meet.
            const float u = 2.0f * t - 1.0f;
            return t < 0.5f ? 0.5f * SinF(kElastic * 2.0f * t) * Exp2(10.0f * u)
                            : 0.5f * (SinF(-kElastic * (u + 1.0f)) * Exp2(-10.0f * u) + 2.0f);
        }
        case CFEase::InBack:
            return InBack(t);
        case CFEase::OutBack:
            return OutBack(t);
        case CFEase::InOutBack:
            return t < 0.5f ? 0.5f * InBack(2.0f * t) : 0.5f * OutBack(2.0f * t - 1.0f) + 0.5f;
        case CFEase::InBounce:
            return InBounce(t);
        case CFEase::OutBounce:
            return OutBounce(t);
        case CFEase::InOutBounce:
            // Each half is a full curve at half size: 0.75 reads OutBounce at 0.5, which is
            // 0.71875, and gives 0.859375.
            return t < 0.5f ? 0.5f * InBounce(2.0f * t) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case CFEase::None:
        default:
            return 0.0f;
    }
}

dm::engine::fixmath::Fixed CF_Easing::Get(dm::engine::fixmath::Fixed t, CFEase ease)
{
    // The result passes through float both ways, so it carries float precision even where the
    // fixed type could hold more.
    return dm::engine::fixmath::Fixed::FromFloat(Evaluate(t.ToFloat(), ease));
}

}  // namespace GamePlay
