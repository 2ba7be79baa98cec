#include "engine/fixmath/FloatMath.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace dm::engine::fixmath
{

namespace
{

// π/2 split so that k·kPiOver2High is exact for the k a float argument can give.
constexpr double kTwoOverPi = 0.63661977236758134308;
constexpr double kPiOver2High = 1.5707963267341256;
constexpr double kPiOver2Low = 6.077094383272197e-11;

// Taylor polynomials on [-π/4, π/4]; the first neglected terms are below 1e-16.
double SinPoly(double x)
{
    const double x2 = x * x;
    return x * (1.0 + x2 * (-1.0 / 6 +
                            x2 * (1.0 / 120 + x2 * (-1.0 / 5040 + x2 * (1.0 / 362880 +
                                                                        x2 * (-1.0 / 39916800 +
                                                                              x2 * (1.0 / 6227020800.0)))))));
}

double CosPoly(double x)
{
    const double x2 = x * x;
    return 1.0 +
           x2 * (-0.5 + x2 * (1.0 / 24 +
                              x2 * (-1.0 / 720 +
                                    x2 * (1.0 / 40320 + x2 * (-1.0 / 3628800 + x2 * (1.0 / 479001600.0))))));
}

// Sine (phase 0) or cosine (phase 1) through the quadrant of the reduced argument.
float Evaluate(float radians, int phase)
{
    if (!std::isfinite(radians))
    {
        return std::numeric_limits<float>::quiet_NaN();
    }
    const double x = static_cast<double>(radians);
    const double k = std::nearbyint(x * kTwoOverPi);
    const double r = (x - k * kPiOver2High) - k * kPiOver2Low;
    const auto quadrant = static_cast<std::int64_t>(k) + phase;
    double v = 0.0;
    switch (quadrant & 3)
    {
        case 0:
            v = SinPoly(r);
            break;
        case 1:
            v = CosPoly(r);
            break;
        case 2:
            v = -SinPoly(r);
            break;
        default:
            v = -CosPoly(r);
            break;
    }
    return static_cast<float>(v);
}

}  // namespace

float SinF(float radians)
{
    return Evaluate(radians, 0);
}

float CosF(float radians)
{
    return Evaluate(radians, 1);
}

}  // namespace dm::engine::fixmath
