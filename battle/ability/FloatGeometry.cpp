/*
 * Computes lengths, rotations, angles and nearest points on plain float vectors. Both Angle
 * overloads get a cosine from the dot product and pass it through Acos, which rests on the local
 * Atan series; SignedAngle adds a sign to their result. The functions keep no state, and
 * degenerate input such as a zero vector or an empty segment gets a fixed answer instead of a
 * division by zero.
 */
#include "battle/ability/FloatGeometry.h"

#include "engine/fixmath/FloatMath.h"

#include <algorithm>
#include <cmath>

namespace AbilitySystem::geometry
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

// arctan by argument reduction to |z| <= tan(pi/12) and its Taylor series (error below 1e-16).
double Atan(double z)
{
    if (std::isnan(z))
    {
        return z;
    }
    const bool negative = z < 0.0;
    double x = negative ? -z : z;
    double offset = 0.0;
    // Example for z = 2: x becomes 0.5 with offset pi/2, then about -0.0600 with shift pi/6. The
    // series gives -0.0599, adding the shift 0.4636, and pi/2 minus that is 1.1071.
    if (x > 1.0)
    {
        x = 1.0 / x;
        offset = kPi / 2.0;
    }
    bool inverted = offset != 0.0;
    double shift = 0.0;
    constexpr double kTan15 = 0.26794919243112270;
    constexpr double kSqrt3 = 1.7320508075688772;
    if (x > kTan15)
    {
        x = (x * kSqrt3 - 1.0) / (kSqrt3 + x);
        shift = kPi / 6.0;
    }
    const double x2 = x * x;
    double term = x;
    double sum = x;
    // term holds the signed power without its divisor, so each pass needs one multiplication. The
    // pass count is fixed, which is enough only because x is now within 0.268 of zero.
    for (int n = 3; n <= 31; n += 2)
    {
        term *= -x2;
        sum += term / n;
    }
    double result = sum + shift;
    if (inverted)
    {
        result = offset - result;
    }
    return negative ? -result : result;
}

}  // namespace

double Acos(double x)
{
    // Rounding can push a cosine just past 1, where the square root below would be of a negative
    // number.
    x = std::clamp(x, -1.0, 1.0);
    // At -1 the formula below divides by zero.
    if (x == -1.0)
    {
        return kPi;
    }
    // acos(x) = 2 atan(sqrt((1 - x) / (1 + x))).
    return 2.0 * Atan(std::sqrt((1.0 - x) / (1.0 + x)));
}

float Magnitude(FloatVector3 a)
{
    return std::sqrt(SqrMagnitude(a));
}

FloatVector3 Normalized(FloatVector3 a)
{
    const float m = Magnitude(a);
    return m > 1e-5f ? Scale(a, 1.0f / m) : FloatVector3{};
}

FloatVector2 Normalized(FloatVector2 a)
{
    const float m = std::sqrt(a.x * a.x + a.y * a.y);
    return m > 1e-5f ? FloatVector2{a.x / m, a.y / m} : FloatVector2{};
}

FloatVector3 RotateZ(FloatVector3 v, float degrees)
{
    const float radians = degrees * (static_cast<float>(kPi) / 180.0f);
    const float c = dm::engine::fixmath::CosF(radians);
    const float s = dm::engine::fixmath::SinF(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

float Angle(FloatVector2 a, FloatVector2 b)
{
    const float denominator = std::sqrt((a.x * a.x + a.y * a.y) * (b.x * b.x + b.y * b.y));
    // The limit applies to the product of both lengths, not to each one. For (1,0) and (1,1) the
    // product is 1.414, the cosine 0.7071 and the angle 45.
    if (denominator < 1e-15f)
    {
        return 0.0f;
    }
    const float cosine = std::clamp((a.x * b.x + a.y * b.y) / denominator, -1.0f, 1.0f);
    return static_cast<float>(Acos(static_cast<double>(cosine))) * kRadToDeg;
}

float Angle(FloatVector3 a, FloatVector3 b)
{
    const float denominator = std::sqrt(SqrMagnitude(a) * SqrMagnitude(b));
    if (denominator < 1e-15f)
    {
        return 0.0f;
    }
    const float cosine = std::clamp(Dot(a, b) / denominator, -1.0f, 1.0f);
    return static_cast<float>(Acos(static_cast<double>(cosine))) * kRadToDeg;
}

float SignedAngle(FloatVector3 from, FloatVector3 to, FloatVector3 axis)
{
    const float unsignedAngle = Angle(from, to);
    // Only the sign of the dot product counts, so the axis need not be a unit vector. From +x to
    // +y about +z gives 90, the reverse -90; opposite vectors have a zero cross product and give
    // +180.
    return Dot(axis, Cross(from, to)) >= 0.0f ? unsignedAngle : -unsignedAngle;
}

FloatVector3 NearestPointOnSegment(FloatVector3 start, FloatVector3 end, FloatVector3 point)
{
    const FloatVector3 line = Sub(end, start);
    const float length = Magnitude(line);
    if (length <= 0.0f)
    {
        return start;
    }
    const FloatVector3 direction = Scale(line, 1.0f / length);
    // direction has length 1, so t is a distance from start. On a segment from x = 0 to x = 10, a
    // point at x = 4 gives t = 4, and one at x = 12 is held at 10, the end.
    const float t = std::clamp(Dot(Sub(point, start), direction), 0.0f, length);
    return Add(start, Scale(direction, t));
}

}  // namespace AbilitySystem::geometry
