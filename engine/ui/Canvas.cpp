/*
 * Finds the canvas that decides a nested canvas's sorting order by walking up the parent canvases,
 * and turns a screen size into a UI scale factor.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace dm::engine::ui
{

namespace
{

const Canvas* ParentCanvas(const Canvas& c)
{
    // The search starts at the parent so that it cannot return this canvas itself, which would
    // keep EffectiveSortingOrder looping.
    const scene::Transform* p = c.GetTransform().Parent();
    return p != nullptr ? p->GetGameObject().GetComponentInParent<Canvas>(true) : nullptr;
}

}  // namespace

bool Canvas::IsRootCanvas() const
{
    return ParentCanvas(*this) == nullptr;
}

int Canvas::EffectiveSortingOrder() const
{
    const Canvas* c = this;
    while (!c->overrideSorting)
    {
        const Canvas* parent = ParentCanvas(*c);
        if (parent == nullptr)
        {
            break;
        }
        c = parent;
    }
    return c->sortingOrder;
}

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const
{
    if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f)
    {
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    }
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Sizes below 1 count as 1, which keeps the logarithm finite. A 3840x1080 screen against
    // 1920x1080 with a match of 0.5 gives lw 1, lh 0 and a scale of about 1.41.
    float lw = std::log2(static_cast<float>(std::max(screenWidth, 1)) / referenceResolution.x);
    float lh = std::log2(static_cast<float>(std::max(screenHeight, 1)) / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * m);
}

}  // namespace dm::engine::ui
