/*
 * Computes eased progress from t with closed formulas that keep no state, so calls are independent
 * and may come in any order. Where an InOut curve is written in two branches, the branches meet at
 * t = 0.5 with the value 0.5, which a change to one branch has to preserve.
 */
#include "core/util/Easing.h"

#include <cmath>

namespace
{

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

}  // namespace

float Easing::SmoothInOut(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

float Easing::SmoothOutIn(float t)
{
    // This is 2t minus SmoothInOut(t), the same curve mirrored about the line y = t: at 0.25 it
    // gives 0.5 - 0.15625 = 0.34375.
    return (t - t * t * (3.0f - 2.0f * t)) + t;
}

float Easing::SubtleOutIn(float t)
{
    // The weights 2.85 and 7.15 add up to 10, so the factor 0.1 brings the blend back to 1 at t =
    // 1.
    return (SmoothInOut(t) * 2.85f + t * 7.15f) * 0.1f;
}

float Easing::EaseIn(float t)
{
    return 1.0f - std::cos(t * kHalfPi);
}

float Easing::EaseOut(float t)
{
    return std::sin(t * kHalfPi);
}

float Easing::EaseInOut(float t)
{
    return (1.0f - std::cos(t * kPi)) * 0.5f;
}

float Easing::SineInOut(float t)
{
    return 0.5f - std::cos(t * kPi) * 0.5f;
}

float Easing::CubicIn(float t)
{
    return t * t * t;
}

float Easing::CubicOut(float t)
{
    const float v = t - 1.0f;
    return 1.0f + v * v * v;
}

float Easing::CubicInOut(float t)
{
    const float u = 2.0f * t;
    if (u < 1.0f)
    {
        return 0.5f * u * u * u;
    }
    const float v = u - 2.0f;
    return (v * v * v + 2.0f) * 0.5f;
}

float Easing::QuartIn(float t)
{
    return t * t * t * t;
}

float Easing::QuartOut(float t)
{
    const float v = t - 1.0f;
    return 1.0f - v * v * v * v;
}

float Easing::QuartInOut(float t)
{
    if (t < 0.5f)
    {
        return 8.0f * t * t * t * t;
    }
    const float v = t - 1.0f;
    return 1.0f - 8.0f * v * v * v * v;
}

float Easing::ExpoIn(float t)
{
    // The power alone would give 1/1024 at t = 0, so the exact test makes the curve start at 0.
    return t == 0.0f ? 0.0f : std::pow(1024.0f, t - 1.0f);
}

float Easing::ExpoOut(float t)
{
    return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}

float Easing::ExpoInOut(float t)
{
    if (t == 0.0f)
    {
        return 0.0f;
    }
    if (t == 1.0f)
    {
        return 1.0f;
    }
    const float u = 2.0f * t;
    if (u < 1.0f)
    {
        return 0.5f * std::pow(1024.0f, u - 1.0f);
    }
    return (2.0f - std::pow(2.0f, -10.0f * (u - 1.0f))) * 0.5f;
}

float Easing::CircIn(float t)
{
    // Beyond -1 to 1 the root's argument is negative and the result is NaN.
    return 1.0f - std::sqrt(1.0f - t * t);
}

float Easing::CircOut(float t)
{
    const float v = t - 1.0f;
    return std::sqrt(1.0f - v * v);
}

float Easing::CircInOut(float t)
{
    const float u = 2.0f * t;
    if (u < 1.0f)
    {
        return (std::sqrt(1.0f - u * u) - 1.0f) * -0.5f;
    }
    const float v = u - 2.0f;
    return (std::sqrt(1.0f - v * v) + 1.0f) * 0.5f;
}

float Easing::ElasticIn(float t)
{
    if (t == 0.0f)
    {
        return 0.0f;
    }
    if (t == 1.0f)
    {
        return 1.0f;
    }
    const float v = t - 1.0f;
    // The shift of 0.1 is a quarter of the 0.4 period, so at v = 0 the sine is -1 and the curve
    // arrives at 1. Before that it swings below 0.
    return -(std::pow(2.0f, 10.0f * v) * std::sin((v - 0.1f) * kTwoPi / 0.4f));
}

float Easing::ElasticOut(float t)
{
    if (t == 0.0f)
    {
        return 0.0f;
    }
    if (t == 1.0f)
    {
        return 1.0f;
    }
    return 1.0f + std::pow(2.0f, -10.0f * t) * std::sin((t - 0.075f) * kTwoPi / 0.3f);
}

float Easing::ElasticInOut(float t)
{
    const float u = 2.0f * t;
    const float v = u - 1.0f;
    if (u < 1.0f)
    {
        return -0.5f * std::pow(2.0f, 10.0f * v) * std::sin((v - 0.1f) * kTwoPi / 0.4f);
    }
    return 1.0f + 0.5f * std::pow(2.0f, -10.0f * v) * std::sin((v - 0.1f) * kTwoPi / 0.4f);
}
