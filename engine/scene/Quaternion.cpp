#include "engine/scene/Quaternion.h"

#include <cmath>
#include <numbers>

namespace dm::engine::scene
{

namespace
{

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float degrees)
{
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f)
    {
        d += 360.0f;
    }
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis)
{
    Vector3 n = axis.Normalized();
    if (n == Vector3::Zero())
    {
        return Identity();
    }
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees)
{
    return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
           AngleAxis(zDegrees, Vector3::Forward());
}

Vector3 Quaternion::EulerAngles() const
{
    // Inverse of R = Ry * Rx * Rz: the matrix element m12 = -sin(x).
    float sinX = 2.0f * (w * x - y * z);
    float ex;
    float ey;
    float ez;
    if (std::fabs(sinX) >= 0.9999f)
    {
        // Gimbal lock: put the whole turn on y.
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (x * y - w * z), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        ez = 0.0f;
        if (sinX < 0.0f)
        {
            ey = -ey;
        }
    }
    else
    {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quaternion Quaternion::Normalized() const
{
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-8f)
    {
        return Identity();
    }
    return {x / m, y / m, z / m, w / m};
}

}  // namespace dm::engine::scene
