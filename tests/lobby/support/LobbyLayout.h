#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <optional>
#include <string>

namespace dm::tests
{

/// The world rectangle of the node at `path` below `root`, or nothing when it is missing or hidden.
inline std::optional<dm::engine::render::Rect> ShownRect(dm::engine::scene::Transform& root,
                                                         const std::string& path)
{
    auto* node = root.Find(path);
    if (node == nullptr || !node->GetGameObject().ActiveInHierarchy())
    {
        return std::nullopt;
    }
    const auto* rect = node->GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    return rect != nullptr ? std::optional(rect->WorldRect()) : std::nullopt;
}

/// Whether two rectangles share an area; edges that only touch do not.
inline bool Overlap(const dm::engine::render::Rect& a, const dm::engine::render::Rect& b)
{
    const auto both = dm::engine::render::Rect::Intersect(a, b);
    return both.width > 0.5f && both.height > 0.5f;
}

/// Whether `inner` lies within `outer` (to half a unit).
inline bool Within(const dm::engine::render::Rect& inner, const dm::engine::render::Rect& outer)
{
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.XMax() <= outer.XMax() + 0.5f &&
           inner.YMax() <= outer.YMax() + 0.5f;
}

}  // namespace dm::tests
