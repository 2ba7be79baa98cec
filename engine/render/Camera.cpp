#include "engine/render/Camera.h"

#include "engine/scene/GameObject.h"

#include <cmath>
#include <numbers>

namespace dm::engine::render
{

namespace
{

float HalfHeightAt(const Camera& c, float z)
{
    if (c.orthographic)
    {
        return c.orthographicSize;
    }
    return z * std::tan(c.fieldOfView * std::numbers::pi_v<float> / 360.0f);
}

}  // namespace

void Camera::SetTargetSize(int width, int height)
{
    targetWidth_ = width > 0 ? width : 1;
    targetHeight_ = height > 0 ? height : 1;
}

Rect Camera::PixelRect() const
{
    auto w = static_cast<float>(targetWidth_);
    auto h = static_cast<float>(targetHeight_);
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

int Camera::ScaledPixelWidth() const
{
    return static_cast<int>(std::lround(PixelRect().width));
}
int Camera::ScaledPixelHeight() const
{
    return static_cast<int>(std::lround(PixelRect().height));
}

float Camera::Aspect() const
{
    Rect r = PixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

bool Camera::SeesLayer(int layer) const
{
    return layer >= 0 && layer < 32 && (cullingMask & (1u << static_cast<unsigned>(layer))) != 0;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const
{
    const auto& t = GetTransform();
    Vector3 view = t.Rotation().Inverse() * (world - t.Position());
    float halfH = HalfHeightAt(*this, view.z);
    if (halfH == 0.0f)
    {
        return {0.5f, 0.5f, view.z};
    }
    float halfW = halfH * Aspect();
    return {view.x / (2.0f * halfW) + 0.5f, view.y / (2.0f * halfH) + 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const
{
    float halfH = HalfHeightAt(*this, viewport.z);
    float halfW = halfH * Aspect();
    Vector3 view{(viewport.x - 0.5f) * 2.0f * halfW, (viewport.y - 0.5f) * 2.0f * halfH, viewport.z};
    const auto& t = GetTransform();
    return t.Position() + t.Rotation() * view;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const
{
    Rect r = PixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const
{
    Rect r = PixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f,
            r.height > 0 ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace dm::engine::render
