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

void UiSystem::LayoutTree(scene::GameObject& go)
{
    if (!go.ActiveSelf())
    {
        return;
    }
    if (auto* rt = go.GetComponent<RectTransform>(); rt != nullptr && go.GetComponent<Canvas>() == nullptr)
    {
        rt->Layout();
        if (auto* fitter = go.GetComponent<ContentSizeFitter>(); fitter != nullptr && fitter->Enabled())
        {
            fitter->Fit();
            rt->Layout();
        }
    }
    // A list places its rows once its own rect is known.
    if (auto* list = go.GetComponent<RecyclingListView>(); list != nullptr && list->IsActiveAndEnabled())
    {
        list->Refresh();
    }
    if (auto* group = go.GetComponent<LayoutGroup>(); group != nullptr && group->Enabled())
    {
        group->Arrange();
    }
    if (auto* text = go.GetComponent<Text>();
        text != nullptr && !text->term.empty() && localization_ != nullptr)
    {
        text->SetText(localization_->Translate(text->term, {}, text->termParams));
    }
    for (scene::Transform* child : go.GetTransform().Children())
    {
        LayoutTree(child->GetGameObject());
    }
}

void UiSystem::Rebuild()
{
    entries_.clear();
    std::vector<Canvas*> roots;
    for (Canvas* c : world_.FindObjectsOfType<Canvas>())
    {
        if (c->IsRootCanvas())
        {
            roots.push_back(c);
        }
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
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
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

void UiSystem::Collect(scene::GameObject& go, int order, std::optional<render::Rect> clip, float alpha,
                       bool blocked)
{
    if (!go.ActiveSelf())
    {
        return;
    }
    if (auto* canvas = go.GetComponent<Canvas>(); canvas != nullptr && canvas->Enabled())
    {
        order = canvas->EffectiveSortingOrder();
    }
    if (auto* group = go.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled())
    {
        alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
        blocked = group->ignoreParentGroups ? !group->blocksRaycasts : (blocked || !group->blocksRaycasts);
    }
    auto* mask = go.GetComponent<RectMask2D>();
    std::optional<render::Rect> childClip = clip;
    if (mask != nullptr && mask->Enabled())
    {
        if (auto* rt = go.GetComponent<RectTransform>())
        {
            render::Rect r = rt->WorldRect();
            childClip = clip ? render::Rect::Intersect(*clip, r) : r;
        }
    }
    auto* graphic = go.GetComponent<Graphic>();
    bool hideOwn = mask != nullptr && mask->Enabled() && !mask->showMaskGraphic;
    if (graphic != nullptr && graphic->Enabled())
    {
        scratch_.Clear();
        graphic->Rebuild(scratch_);
        Entry e;
        e.graphic = graphic;
        e.order = order;
        e.clip = graphic->maskable ? clip : std::nullopt;
        e.alpha = alpha;
        e.raycastBlocked = blocked;
        if (!hideOwn)
        {
            const auto& t = go.GetTransform();
            e.vertices = scratch_.Vertices();
            for (auto& v : e.vertices)
            {
                v.position = t.TransformPoint(v.position);
                v.color.a *= alpha;
            }
            e.indices = scratch_.Indices();
            e.segments = scratch_.Segments();
        }
        entries_.push_back(std::move(e));
    }
    for (scene::Transform* child : go.GetTransform().Children())
    {
        Collect(child->GetGameObject(), order, childClip, alpha, blocked);
    }
}

void UiSystem::AppendDrawItems(render::DrawList& out, const render::ShaderLibrary& shaders) const
{
    render::ShadeContext context{nullptr, width_, height_};
    for (const Entry& e : entries_)
    {
        if (e.indices.empty())
        {
            continue;
        }
        auto material = e.graphic->DrawMaterial();
        std::vector<VertexHelper::Segment> segments = e.segments;
        if (segments.empty() || segments.front().firstIndex != 0)
        {
            segments.insert(segments.begin(), {e.graphic->MainTexture(), 0});
        }
        for (std::size_t s = 0; s < segments.size(); ++s)
        {
            std::size_t begin = segments[s].firstIndex;
            std::size_t end = s + 1 < segments.size() ? segments[s + 1].firstIndex : e.indices.size();
            if (end <= begin)
            {
                continue;
            }
            render::DrawItem item;
            item.source = e.graphic->GetGameObject().Name();
            item.camera = "CameraUI";
            item.pass = render::DrawPass::Canvas;
            item.sortingOrder = e.order;
            item.renderQueue = material->RenderQueue();
            item.material = material;
            item.properties = *material;
            item.texture = segments[s].texture ? segments[s].texture : render::Texture::White();
            item.vertices = e.vertices;
            item.indices.assign(e.indices.begin() + static_cast<std::ptrdiff_t>(begin),
                                e.indices.begin() + static_cast<std::ptrdiff_t>(end));
            item.clip = e.clip;
            shaders.Apply(item, context);
            out.Add(std::move(item));
        }
    }
}

std::vector<Graphic*> UiSystem::RaycastAll(render::Vector2 screen) const
{
    std::vector<Graphic*> hits;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    {
        Graphic* g = it->graphic;
        if (!g->raycastTarget || it->raycastBlocked || !g->IsActiveAndEnabled())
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
