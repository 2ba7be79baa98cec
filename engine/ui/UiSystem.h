#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/scene/ObjectId.h"
#include "engine/ui/VertexHelper.h"

#include <cstdint>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace dm::engine::scene
{
class GameObject;
class World;
}  // namespace dm::engine::scene

namespace dm::engine::ui
{

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class Localization;
class RecyclingListView;
class RectMask2D;
class RectTransform;
class Text;

/// Lays out every active root canvas over the screen, translates localised labels, rebuilds meshes and
/// hands them to the render layer in canvas order; answers raycasts against what it last drew.
class UiSystem
{
public:
    UiSystem(scene::World& world, int screenWidth, int screenHeight);

    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }
    void SetLocalization(const Localization* localization) { localization_ = localization; }

    /// Layout, then meshes. The frame's UI rebuild step.
    void Rebuild();
    /// Adds this frame's canvas draws (after Rebuild).
    void AppendDrawItems(render::DrawList& out,
                         const render::ShaderLibrary& shaders = render::ShaderLibrary::Builtin()) const;
    /// Graphics under a screen point, front-most first: raycast targets that are active, not blocked by a
    /// canvas group and inside their clip rect.
    std::vector<Graphic*> RaycastAll(render::Vector2 screen) const;
    /// Graphics drawn last frame.
    std::size_t GraphicCount() const { return used_; }

private:
    // The entries keep their buffers from frame to frame, so a warm frame allocates nothing.
    struct Entry
    {
        Graphic* graphic = nullptr;
        // The graphic may be destroyed between a rebuild and a later draw or hit test (a log-out tears
        // the windows down mid-frame): its handle tells a live one from a dangling pointer.
        scene::ObjectId id{};
        int order = 0;
        std::optional<render::Rect> clip;
        float alpha = 1.0f;
        bool raycastBlocked = false;
        std::vector<render::Vertex> vertices;
        std::vector<std::uint32_t> indices;
        std::vector<VertexHelper::Segment> segments;
    };

    // An object's first component of each kind the walks read, found in one pass over its components.
    struct Parts
    {
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        RectMask2D* mask = nullptr;
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;
        Text* text = nullptr;
        ContentSizeFitter* fitter = nullptr;
        RecyclingListView* list = nullptr;
        LayoutGroup* layout = nullptr;
    };
    Parts PartsOf(const scene::GameObject& go) const;

    void LayoutTree(scene::GameObject& go);
    void Collect(scene::GameObject& go, int order, std::optional<render::Rect> clip, float alpha,
                 bool blocked);
    Entry& NextEntry();

    /// The entry's graphic while it lives; null once it was destroyed after the rebuild.
    Graphic* Live(const Entry& e) const;
    scene::World& world_;
    int width_;
    int height_;
    const Localization* localization_ = nullptr;
    std::vector<Entry> entries_;
    std::size_t used_ = 0;
    std::vector<std::uint32_t> drawOrder_;  // entries by canvas order, then in the order collected
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> roots_;
    VertexHelper scratch_;
    // The kinds each class of component is of (a bit a kind), so that a walk asks the type system once
    // a class rather than once a component and kind each frame.
    mutable std::unordered_map<const std::type_info*, std::uint16_t> kinds_;
};

}  // namespace dm::engine::ui
