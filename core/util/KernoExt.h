#pragma once

#include "engine/render/DebugLines.h"
#include "engine/render/Renderers.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

/// Scene-graph chores done the same way everywhere: deep child lookup, reuse of list children,
/// rounding, get-or-add of components. Main thread.
class KernoExt
{
public:
    /// The resource facade's sprite load by name (short or full path); null when nothing is found.
    using SpriteLoader =
        std::function<std::shared_ptr<dm::engine::render::Sprite>(std::string_view name, bool isFullPath)>;
    /// Set by the host once the resource facade is up; without one every sprite load finds nothing.
    static void SetSpriteLoader(SpriteLoader loader);
    static const SpriteLoader& CurrentSpriteLoader();
    /// Where DrawBox draws (not owned; null: nowhere).
    static void SetDebugLines(dm::engine::render::DebugLines* lines);

    /// Keeps red, green and blue.
    static void SetAlpha(dm::engine::ui::Graphic& gra, float alpha);
    /// An empty name clears the sprite and leaves the object alone; otherwise the sprite loaded by
    /// short name (the old one stays when none is found) and the object switched on.
    static void SetSprite(dm::engine::ui::Image& gra, std::string_view name);
    static void SetSprite(dm::engine::render::SpriteRenderer& gra, std::string_view name);
    /// The whole texture the named sprite lies on; an empty name clears it, a name that finds nothing
    /// keeps it. The object's active flag is never touched.
    static void SetTexture(dm::engine::ui::RawImage& gra, std::string_view name, bool fullPath);
    /// The box's four edges at z 0, left, top, right, bottom in that order, kept for `duration`
    /// seconds of real time.
    static void DrawBox(dm::engine::scene::Vector2 c, dm::engine::scene::Vector2 s,
                        dm::engine::scene::Color color, float duration);
    /// Each present child under parent at unit scale, keeping its size and anchored position; its
    /// rotation too when keepRotation, else the one that keeps its world rotation.
    static void SetParent(dm::engine::ui::RectTransform& parent, bool keepRotation,
                          const std::vector<dm::engine::ui::RectTransform*>& children);
    /// The rect form with keepRotation false over the children's rect transforms (children without one
    /// are skipped).
    static void SetParent(dm::engine::scene::Transform& parent,
                          const std::vector<dm::engine::scene::Transform*>& children);
    /// Not interactable now; interactable again after `delayed` seconds of real time (nothing when the
    /// button is gone by then). Needs the frame's tweens (SceneWorld::BindLoop); without them the
    /// button is switched back at once and the miss logged.
    static void DelayedEanbleClick(dm::engine::ui::Selectable& btn, float delayed);

    /// The child of that name (or relative path) at each level before descending, depth first in
    /// child order; null when there is none.
    static dm::engine::scene::Transform* FindChildDeep(dm::engine::scene::Transform& aParent,
                                                       std::string_view aName);
    /// Each component rounded to digits (0 to 15) decimals, halves to even, in double precision.
    static dm::engine::scene::Vector2 Round(dm::engine::scene::Vector2 V, int digits);
    static dm::engine::scene::Vector3 Round(dm::engine::scene::Vector3 V, int digits);
    /// Exact comparison of the local scale's components.
    static bool IsUniformScale(const dm::engine::scene::Transform& tf);

    /// Child number index when there is one (reused), else a copy of child 0 added last with child 0's
    /// local placement. Logs "childCount is zero" and answers null for a parent without children.
    static dm::engine::scene::Transform* GetOrInstantiateChild(dm::engine::scene::Transform& parent,
                                                               int index,
                                                               dm::engine::scene::Instantiator& instantiator);
    /// The T of child number index when there is one, else of a new copy of the template's object
    /// added last with the template's local placement; null when that object has no T.
    template <typename T>
    static T* GetChild(dm::engine::scene::Transform& parent, int index, const T& templateComponent,
                       dm::engine::scene::Instantiator& instantiator)
    {
        if (index >= 0 && static_cast<std::size_t>(index) < parent.ChildCount())
        {
            return parent.GetChild(static_cast<std::size_t>(index))
                ->GetGameObject()
                .template GetComponent<T>();
        }
        auto* copy = CopyAsLastChild(parent, templateComponent.GetGameObject(), instantiator);
        return copy ? copy->template GetComponent<T>() : nullptr;
    }

    template <typename T>
    static T& GetOrAddComponent(dm::engine::scene::GameObject& obj)
    {
        return obj.GetOrAddComponent<T>();
    }
    template <typename T>
    static T& GetOrAddComponent(const dm::engine::scene::Component& obj)
    {
        return obj.GetGameObject().GetOrAddComponent<T>();
    }

private:
    static dm::engine::scene::GameObject* CopyAsLastChild(dm::engine::scene::Transform& parent,
                                                          const dm::engine::scene::GameObject& original,
                                                          dm::engine::scene::Instantiator& instantiator);
};
