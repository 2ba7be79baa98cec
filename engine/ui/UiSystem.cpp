#include "engine/ui/UiSystem.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <type_traits>

namespace dm::engine::ui
{

UiSystem::UiSystem(scene::World& world, int screenWidth, int screenHeight)
    : world_(world), width_(std::max(screenWidth, 1)), height_(std::max(screenHeight, 1))
{
}

void UiSystem::SetScreenSize(int width, int height)
{
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

namespace
{

enum Kind : std::uint16_t
{
    kCanvas = 1 << 0,
    kCanvasGroup = 1 << 1,
    kRectMask = 1 << 2,
    kRectTransform = 1 << 3,
    kGraphic = 1 << 4,
    kText = 1 << 5,
    kFitter = 1 << 6,
    kList = 1 << 7,
    kLayoutGroup = 1 << 8,
};

template <class T>
std::uint16_t KindIf(const scene::Component& c, Kind kind)
{
    return dynamic_cast<const T*>(&c) != nullptr ? kind : 0;
}

}  // namespace

UiSystem::Parts UiSystem::PartsOf(const scene::GameObject& go) const
{
    Parts parts;
    for (const auto& owned : go.Components())
    {
        scene::Component* c = owned.get();
        const std::type_info* type = &typeid(*c);
        auto found = kinds_.find(type);
        if (found == kinds_.end())
        {
            const auto kinds = static_cast<std::uint16_t>(
                KindIf<Canvas>(*c, kCanvas) | KindIf<CanvasGroup>(*c, kCanvasGroup) |
                KindIf<RectMask2D>(*c, kRectMask) | KindIf<RectTransform>(*c, kRectTransform) |
                KindIf<Graphic>(*c, kGraphic) | KindIf<Text>(*c, kText) |
                KindIf<ContentSizeFitter>(*c, kFitter) | KindIf<RecyclingListView>(*c, kList) |
                KindIf<LayoutGroup>(*c, kLayoutGroup));
            found = kinds_.emplace(type, kinds).first;
        }
        const std::uint16_t kinds = found->second;
        if (kinds == 0)
        {
            continue;
        }
        // The class is of these kinds, so the casts down are sound; the first of each kind counts, as
        // GetComponent finds it.
        const auto take = [&](auto*& slot, Kind kind)
        {
            using T = std::remove_pointer_t<std::remove_reference_t<decltype(slot)>>;
            if (slot == nullptr && (kinds & kind) != 0)
            {
                slot = static_cast<T*>(c);
            }
        };
        take(parts.canvas, kCanvas);
        take(parts.group, kCanvasGroup);
        take(parts.mask, kRectMask);
        take(parts.rect, kRectTransform);
        take(parts.graphic, kGraphic);
        take(parts.text, kText);
        take(parts.fitter, kFitter);
        take(parts.list, kList);
        take(parts.layout, kLayoutGroup);
    }
    return parts;
}

void UiSystem::LayoutTree(scene::GameObject& go)
{
    if (!go.ActiveSelf())
    {
        return;
    }
    const Parts parts = PartsOf(go);
    // Root canvases were laid over the screen; a nested canvas (its own sorting) is laid out in its parent.
    const Canvas* canvas = parts.canvas;
    if (auto* rt = parts.rect; rt != nullptr && (canvas == nullptr || !canvas->IsRootCanvas()))
    {
        rt->Layout();
        if (auto* fitter = parts.fitter; fitter != nullptr && fitter->Enabled())
        {
            fitter->Fit();
            rt->Layout();
        }
    }
    // A list places its rows once its own rect is known.
    if (auto* list = parts.list; list != nullptr && list->IsActiveAndEnabled())
    {
        list->Refresh();
    }
    if (auto* group = parts.layout; group != nullptr && group->Enabled())
    {
        group->Arrange();
    }
    if (auto* text = parts.text; text != nullptr && !text->term.empty() && localization_ != nullptr)
    {
        text->TranslateTerm(localization_->Revision(),
                            [&] { return localization_->Translate(text->term, {}, text->termParams); });
    }
    for (scene::Transform* child : go.GetTransform().Children())
    {
        LayoutTree(child->GetGameObject());
    }
}

UiSystem::Entry& UiSystem::NextEntry()
{
    if (used_ == entries_.size())
    {
        entries_.emplace_back();
    }
    return entries_[used_++];
}

void UiSystem::Rebuild()
{
    used_ = 0;
    world_.FindObjectsOfType(canvases_);
    roots_.clear();
    for (Canvas* c : canvases_)
    {
        if (c->IsRootCanvas())
        {
            roots_.push_back(c);
        }
    }
    // Insertion sort: stable, in place, and there are only a few root canvases.
    for (std::size_t i = 1; i < roots_.size(); ++i)
    {
        for (std::size_t k = i; k > 0 && roots_[k]->sortingOrder < roots_[k - 1]->sortingOrder; --k)
        {
            std::swap(roots_[k], roots_[k - 1]);
        }
    }
    auto& roots = roots_;
    for (Canvas* canvas : roots)
    {
        scene::GameObject& go = canvas->GetGameObject();
        float scale = 1.0f;
        if (auto* scaler = go.GetComponent<CanvasScaler>(); scaler != nullptr && scaler->Enabled())
        {
            scale = scaler->ScaleFor(width_, height_);
        }
        canvas->SetScaleFactor(scale);
        auto& rt = go.GetOrAddComponent<RectTransform>();
        if (canvas->renderMode != RenderMode::WorldSpace)
        {
            rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
            rt.pivot = {0.5f, 0.5f};
            rt.anchoredPosition = {};
            rt.sizeDelta = {static_cast<float>(width_) / scale, static_cast<float>(height_) / scale};
            rt.SetSizeWithCurrentAnchors(0, rt.sizeDelta.x);
            rt.SetSizeWithCurrentAnchors(1, rt.sizeDelta.y);
            auto& t = go.GetTransform();
            t.SetLocalPosition({static_cast<float>(width_) * 0.5f, static_cast<float>(height_) * 0.5f, 0.0f});
            t.SetLocalRotation({});
            t.SetLocalScale({scale, scale, 1.0f});
        }
        LayoutTree(go);
    }
    for (Canvas* canvas : roots)
    {
        scene::GameObject& go = canvas->GetGameObject();
        if (go.ActiveInHierarchy())
        {
            Collect(go, canvas->sortingOrder, std::nullopt, 1.0f, false);
        }
    }
    drawOrder_.resize(used_);
    for (std::size_t i = 0; i < used_; ++i)
    {
        drawOrder_[i] = static_cast<std::uint32_t>(i);
    }
    std::sort(
        drawOrder_.begin(), drawOrder_.end(),
        [this](std::uint32_t a, std::uint32_t b)
        { return entries_[a].order != entries_[b].order ? entries_[a].order < entries_[b].order : a < b; });
}

void UiSystem::Collect(scene::GameObject& go, int order, std::optional<render::Rect> clip, float alpha,
                       bool blocked)
{
    if (!go.ActiveSelf())
    {
        return;
    }
    const Parts parts = PartsOf(go);
    if (auto* canvas = parts.canvas; canvas != nullptr && canvas->Enabled())
    {
        order = canvas->EffectiveSortingOrder();
    }
    if (auto* group = parts.group; group != nullptr && group->Enabled())
    {
        alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
        blocked = group->ignoreParentGroups ? !group->blocksRaycasts : (blocked || !group->blocksRaycasts);
    }
    auto* mask = parts.mask;
    std::optional<render::Rect> childClip = clip;
    if (mask != nullptr && mask->Enabled())
    {
        if (auto* rt = parts.rect)
        {
            render::Rect r = rt->WorldRect();
            childClip = clip ? render::Rect::Intersect(*clip, r) : r;
        }
    }
    auto* graphic = parts.graphic;
    bool hideOwn = mask != nullptr && mask->Enabled() && !mask->showMaskGraphic;
    if (graphic != nullptr && graphic->Enabled())
    {
        scratch_.Clear();
        graphic->Rebuild(scratch_);
        Entry& e = NextEntry();
        e.graphic = graphic;
        e.id = graphic->Id();
        e.order = order;
        e.clip = graphic->maskable ? clip : std::nullopt;
        e.alpha = alpha;
        e.raycastBlocked = blocked;
        e.vertices.clear();
        e.indices.clear();
        e.segments.clear();
        if (!hideOwn)
        {
            // The chain of transforms is affine: found once, it places every vertex with a few sums.
            const auto& t = go.GetTransform();
            const scene::Vector3 origin = t.TransformPoint({0.0f, 0.0f, 0.0f});
            const scene::Vector3 ex = t.TransformPoint({1.0f, 0.0f, 0.0f}) - origin;
            const scene::Vector3 ey = t.TransformPoint({0.0f, 1.0f, 0.0f}) - origin;
            const scene::Vector3 ez = t.TransformPoint({0.0f, 0.0f, 1.0f}) - origin;
            e.vertices.assign(scratch_.Vertices().begin(), scratch_.Vertices().end());
            for (auto& v : e.vertices)
            {
                const scene::Vector3 p = v.position;
                v.position = origin + ex * p.x + ey * p.y + ez * p.z;
                v.color.a *= alpha;
            }
            e.indices.assign(scratch_.Indices().begin(), scratch_.Indices().end());
            e.segments.assign(scratch_.Segments().begin(), scratch_.Segments().end());
        }
    }
    for (scene::Transform* child : go.GetTransform().Children())
    {
        Collect(child->GetGameObject(), order, childClip, alpha, blocked);
    }
}

Graphic* UiSystem::Live(const Entry& e) const
{
    const scene::Object* live = world_.Resolve(e.id);
    return live != nullptr && live == static_cast<const scene::Object*>(e.graphic) ? e.graphic : nullptr;
}

void UiSystem::AppendDrawItems(render::DrawList& out, const render::ShaderLibrary& shaders) const
{
    render::ShadeContext context{nullptr, width_, height_};
    for (std::uint32_t index : drawOrder_)
    {
        const Entry& e = entries_[index];
        if (e.indices.empty() || Live(e) == nullptr)
        {
            continue;
        }
        const auto& material = e.graphic->DrawMaterial();
        // Without a segment at the start, the graphic's own texture covers the indices before the first.
        const bool lead = e.segments.empty() || e.segments.front().firstIndex != 0;
        const std::size_t count = e.segments.size() + (lead ? 1 : 0);
        for (std::size_t s = 0; s < count; ++s)
        {
            const VertexHelper::Segment* segment =
                lead ? (s == 0 ? nullptr : &e.segments[s - 1]) : &e.segments[s];
            const VertexHelper::Segment* after =
                lead ? (s < e.segments.size() ? &e.segments[s] : nullptr)
                     : (s + 1 < e.segments.size() ? &e.segments[s + 1] : nullptr);
            std::size_t begin = segment != nullptr ? segment->firstIndex : 0;
            std::size_t end = after != nullptr ? after->firstIndex : e.indices.size();
            if (end <= begin)
            {
                continue;
            }
            render::DrawItem& item = out.Next();
            item.source = e.graphic->GetGameObject().Name();
            item.camera = "CameraUI";
            item.cameraDepth = 0.0f;
            item.pass = render::DrawPass::Canvas;
            item.sortingOrder = e.order;
            item.renderQueue = material->RenderQueue();
            item.distance = 0.0f;
            item.material = material;
            item.properties = *material;
            if (segment == nullptr)
            {
                item.texture = e.graphic->MainTexture();
            }
            else
            {
                item.texture = segment->texture ? segment->texture : render::Texture::White();
            }
            item.vertices.assign(e.vertices.begin(), e.vertices.end());
            item.indices.assign(e.indices.begin() + static_cast<std::ptrdiff_t>(begin),
                                e.indices.begin() + static_cast<std::ptrdiff_t>(end));
            item.clip = e.clip;
            shaders.Apply(item, context);
        }
    }
}

std::vector<Graphic*> UiSystem::RaycastAll(render::Vector2 screen) const
{
    std::vector<Graphic*> hits;
    for (auto at = drawOrder_.rbegin(); at != drawOrder_.rend(); ++at)
    {
        const Entry* it = &entries_[*at];
        Graphic* g = Live(*it);
        if (g == nullptr || !g->raycastTarget || it->raycastBlocked || !g->IsActiveAndEnabled())
        {
            continue;
        }
        if (it->clip && !it->clip->Contains(screen))
        {
            continue;
        }
        const auto* rt = g->GetGameObject().GetComponent<RectTransform>();
        if (rt != nullptr && rt->ContainsWorldPoint(screen))
        {
            hits.push_back(g);
        }
    }
    return hits;
}

}  // namespace dm::engine::ui
