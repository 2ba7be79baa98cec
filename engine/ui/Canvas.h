#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector2.h"

#include <cstdint>

namespace dm::engine::ui
{

enum class RenderMode : std::uint8_t
{
    ScreenSpaceOverlay,
    ScreenSpaceCamera,
    WorldSpace,
};

/// Extra vertex channels a canvas passes to its materials.
enum AdditionalShaderChannels : std::uint8_t
{
    kChannelNone = 0,
    kChannelTexCoord1 = 1,
    kChannelTexCoord2 = 2,
    kChannelTexCoord3 = 4,
    kChannelNormal = 8,
    kChannelTangent = 16,
};

/// The root of a UI tree (or a nested canvas with its own order when `overrideSorting` is set). Screen
/// space canvases are laid out over the screen, y up from the bottom-left, one unit a screen pixel
/// divided by the scale factor.
class Canvas : public scene::Component
{
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    float planeDistance = 100.0f;
    scene::Ref<render::Camera> worldCamera;
    std::uint8_t additionalShaderChannels = kChannelNone;

    bool IsRootCanvas() const;
    /// The order this canvas draws in: its own when it is a root or overrides, else its parent canvas's.
    int EffectiveSortingOrder() const;
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f) { scaleFactor_ = f > 0.0f ? f : 1.0f; }

private:
    float scaleFactor_ = 1.0f;
};

/// How a root canvas scales with the screen: against a reference resolution, matching width (0) or
/// height (1) or in between (on a log scale).
class CanvasScaler : public scene::Component
{
public:
    enum class ScaleMode : std::uint8_t
    {
        ConstantPixelSize,
        ScaleWithScreenSize,
    };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scene::Vector2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 1.0f;
    float scaleFactor = 1.0f;  ///< for ConstantPixelSize

    float ScaleFor(int screenWidth, int screenHeight) const;
};

/// Fades and blocks a whole subtree.
class CanvasGroup : public scene::Component
{
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace dm::engine::ui
