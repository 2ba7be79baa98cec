#include "battle/player/CF_Easing.h"

#include "engine/fixmath/FloatMath.h"

#include <cmath>

namespace GamePlay
{

namespace
{

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kBack = 1.70158f;

// 2^x from its whole part (exact scaling) and a polynomial of the fraction, IEEE operations only.
float Exp2(float x)
{
    if (!(x > -126.0f))
    {
        return 0.0f;
    }
    const float whole = std::floor(x);
    const double f = static_cast<double>(x - whole);
    // Taylor series of e^(f ln 2) to the 9th power: error below 1e-9 on [0, 1).
    const double z = f * 0.6931471805599453;
    double term = 1.0;
    double sum = 1.0;
    for (int i = 1; i <= 9; ++i)
    {
        term *= z / static_cast<double>(i);
        sum += term;
    }
    return static_cast<float>(std::ldexp(sum, static_cast<int>(whole)));
}

float BounceOut(float t)
{
    if (t < 1.0f / 2.75f)
    {
        return 7.5625f * t * t;
    }
    if (t < 2.0f / 2.75f)
    {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f)
    {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float Power(float t, int n)
{
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
    {
        r *= t;
    }
    return r;
}

float In(float t, int n)
{
    return Power(t, n);
}

float Out(float t, int n)
{
    const float r = Power(1.0f - t, n);
    return 1.0f - r;
}

float InOut(float t, int n)
{
    return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(-2.0f * t + 2.0f, n) * 0.5f;
}

}  // namespace

float EaseIn(float t)
{
    return 1.0f - dm::engine::fixmath::CosF(t * kHalfPi);
}

float CF_Easing::Evaluate(float t, CFEase ease)
{
    using dm::engine::fixmath::CosF;
    using dm::engine::fixmath::SinF;
    switch (ease)
    {
        case CFEase::InQuad:
            return In(t, 2);
        case CFEase::OutQuad:
            return Out(t, 2);
        case CFEase::InOutQuad:
            return InOut(t, 2);
        case CFEase::InCubic:
            return t * t * t;
        case CFEase::OutCubic:
            return Out(t, 3);
        case CFEase::InOutCubic:
            return InOut(t, 3);
        case CFEase::InQuart:
            return In(t, 4);
        case CFEase::OutQuart:
            return Out(t, 4);
        case CFEase::InOutQuart:
            return InOut(t, 4);
        case CFEase::InQuint:
            return In(t, 5);
        case CFEase::OutQuint:
            return Out(t, 5);
        case CFEase::InOutQuint:
            return InOut(t, 5);
        case CFEase::InSine:
            return 1.0f - CosF(t * kHalfPi);
        case CFEase::OutSine:
            return SinF(t * kHalfPi);
        case CFEase::InOutSine:
            return -(CosF(kPi * t) - 1.0f) * 0.5f;
        case CFEase::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case CFEase::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case CFEase::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
        case CFEase::InBack:
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case CFEase::OutBack:
        {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case CFEase::InOutBack:
        {
            const float c = kBack * 1.525f;
            return t < 0.5f ? (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) * 0.5f
                            : ((2.0f * t - 2.0f) * (2.0f * t - 2.0f) * ((c + 1.0f) * (2.0f * t - 2.0f) + c) +
                               2.0f) *
                                  0.5f;
        }
        case CFEase::InBounce:
            return 1.0f - BounceOut(1.0f - t);
        case CFEase::OutBounce:
            return BounceOut(t);
        case CFEase::InOutBounce:
            return t < 0.5f ? (1.0f - BounceOut(1.0f - 2.0f * t)) * 0.5f
                            : (1.0f + BounceOut(2.0f * t - 1.0f)) * 0.5f;
        case CFEase::InExpo:
            return t == 0.0f ? 0.0f : Exp2(10.0f * t - 10.0f);
        case CFEase::OutExpo:
            return t == 1.0f ? 1.0f : 1.0f - Exp2(-10.0f * t);
        case CFEase::InOutExpo:
            if (t == 0.0f || t == 1.0f)
            {
                return t;
            }
            return t < 0.5f ? Exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - Exp2(-20.0f * t + 10.0f)) * 0.5f;
        case CFEase::InElastic:
            if (t == 0.0f || t == 1.0f)
            {
                return t;
            }
            return -Exp2(10.0f * t - 10.0f) * SinF((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
        case CFEase::OutElastic:
            if (t == 0.0f || t == 1.0f)
            {
                return t;
            }
            return Exp2(-10.0f * t) * SinF((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
        case CFEase::InOutElastic:
        {
            if (t == 0.0f || t == 1.0f)
            {
                return t;
            }
            const float s = SinF((20.0f * t - 11.125f) * (2.0f * kPi / 4.5f));
            return t < 0.5f ? -(Exp2(20.0f * t - 10.0f) * s) * 0.5f
                            : Exp2(-20.0f * t + 10.0f) * s * 0.5f + 1.0f;
        }
        case CFEase::None:
        case CFEase::Linear:
        default:
            return t;
    }
}

dm::engine::fixmath::Fixed CF_Easing::Get(dm::engine::fixmath::Fixed t, CFEase ease)
{
    return dm::engine::fixmath::Fixed::FromFloat(Evaluate(t.ToFloat(), ease));
}

}  // namespace GamePlay
