#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dm::engine::render
{

enum class CameraRenderType : std::uint8_t
{
    Base,
    Overlay,  ///< drawn only through a base camera's overlay stack, right after it
};

/// Looks down its object's forward (+z) axis. Viewport points are 0..1 over the camera's viewport rect,
/// screen points are pixels from the bottom-left; z is the distance in front of the camera.
class Camera : public scene::Component
{
public:
    bool orthographic = false;
    float orthographicSize = 5.0f;  ///< half the view height in world units
    float fieldOfView = 60.0f;      ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    std::uint32_t cullingMask = 0xFFFFFFFFu;  ///< bit per object layer
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};        ///< viewport on the target, 0..1
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    CameraRenderType renderType = CameraRenderType::Base;
    std::vector<scene::Ref<Camera>> overlayStack;

    /// The render target size; the frame's renderer sets it.
    void SetTargetSize(int width, int height);
    Rect PixelRect() const;
    int ScaledPixelWidth() const;
    int ScaledPixelHeight() const;
    float Aspect() const;
    bool SeesLayer(int layer) const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;

private:
    int targetWidth_ = 1080;
    int targetHeight_ = 1920;
};

}  // namespace dm::engine::render
