/*
 * Carries out scene and UI changes that need several steps in a fixed order: cloning list
 * children, moving rects between parents, swapping sprites and locking a button for a time. The
 * sprite loader and the debug line target are function statics set from outside; sprite, texture
 * and box calls go through them, and while they are unset loads find nothing and boxes are not
 * drawn. Both child-by-index lookups fall back on CopyAsLastChild when the index has no child.
 */
#include "core/util/KernoExt.h"

#include "engine/loop/TweenManager.h"
#include "engine/scene/LoadError.h"
#include "engine/scene/Ref.h"

#include "core/log/BDebug.h"
#include "core/pools/SceneWorld.h"
#include "core/time/TimeUtility.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include <algorithm>

using dm::engine::scene::GameObject;
using dm::engine::scene::Transform;
using dm::engine::scene::Vector2;
using dm::engine::scene::Vector3;

// Find runs on the parent before any descent, so a direct child wins over a deeper one. Below
// that, the first child's whole subtree is searched before the second's: with A/B/Icon and C/Icon,
// a search for "Icon" answers the one under A although it lies deeper.
Transform* KernoExt::FindChildDeep(Transform& aParent, std::string_view aName)
{
    if (Transform* found = aParent.Find(aName))
    {
        return found;
    }
    for (Transform* child : aParent.Children())
    {
        if (Transform* found = FindChildDeep(*child, aName))
        {
            return found;
        }
    }
    return nullptr;
}

Vector2 KernoExt::Round(Vector2 V, int digits)
{
    // The rounded double is narrowed again, so the result is the float nearest to the decimal, not
    // always the decimal itself.
    return {static_cast<float>(Util::RoundDoubleDigits(static_cast<double>(V.x), digits)),
            static_cast<float>(Util::RoundDoubleDigits(static_cast<double>(V.y), digits))};
}

Vector3 KernoExt::Round(Vector3 V, int digits)
{
    return {static_cast<float>(Util::RoundDoubleDigits(static_cast<double>(V.x), digits)),
            static_cast<float>(Util::RoundDoubleDigits(static_cast<double>(V.y), digits)),
            static_cast<float>(Util::RoundDoubleDigits(static_cast<double>(V.z), digits))};
}

bool KernoExt::IsUniformScale(const Transform& tf)
{
    const Vector3 s = tf.LocalScale();
    return s.x == s.y && s.y == s.z;
}

GameObject* KernoExt::CopyAsLastChild(Transform& parent, const GameObject& original,
                                      dm::engine::scene::Instantiator& instantiator)
{
    dm::engine::scene::LoadError error;
    GameObject* copy = instantiator.Instantiate(original, &parent, error);
    if (!copy)
    {
        BDebug::LogError("cannot copy " + original.Name() + ": " + error.message);
        return nullptr;
    }
    // The placement is written out after parenting, so it matches the original's local values
    // however the instantiator placed the copy.
    const Transform& from = original.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetAsLastSibling();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    return copy;
}

Transform* KernoExt::GetOrInstantiateChild(Transform& parent, int index,
                                           dm::engine::scene::Instantiator& instantiator)
{
    // Must come before the copy below, which takes child 0 as its template.
    if (parent.ChildCount() == 0)
    {
        BDebug::Log("childCount is zero");
        return nullptr;
    }
    if (index >= 0 && static_cast<std::size_t>(index) < parent.ChildCount())
    {
        return parent.GetChild(static_cast<std::size_t>(index));
    }
    // One copy is added however far off the index is: with 3 children, index 7 gives a new child
    // number 3, and so does -1. Asking for indexes in rising order keeps child numbers and indexes
    // equal.
    GameObject* copy = CopyAsLastChild(parent, parent.GetChild(0)->GetGameObject(), instantiator);
    return copy ? &copy->GetTransform() : nullptr;
}

namespace
{

KernoExt::SpriteLoader& Loader()
{
    static KernoExt::SpriteLoader loader;
    return loader;
}

dm::engine::render::DebugLines*& Lines()
{
    static dm::engine::render::DebugLines* lines = nullptr;
    return lines;
}

std::shared_ptr<dm::engine::render::Sprite> LoadSprite(std::string_view name, bool fullPath)
{
    // Calling an empty std::function throws, so an unset loader is answered with null here.
    return Loader() ? Loader()(name, fullPath) : nullptr;
}

}  // namespace

const KernoExt::SpriteLoader& KernoExt::CurrentSpriteLoader()
{
    return Loader();
}

void KernoExt::SetSpriteLoader(SpriteLoader loader)
{
    Loader() = std::move(loader);
}

void KernoExt::SetDebugLines(dm::engine::render::DebugLines* lines)
{
    Lines() = lines;
}

void KernoExt::SetAlpha(dm::engine::ui::Graphic& gra, float alpha)
{
    gra.color.a = alpha;
    // The colour is written straight to the field, so the graphic has to be told separately to
    // rebuild its vertices.
    gra.SetVerticesDirty();
}

void KernoExt::SetSprite(dm::engine::ui::Image& gra, std::string_view name)
{
    if (name.empty())
    {
        gra.sprite = nullptr;
        gra.SetVerticesDirty();
        return;
    }
    if (auto sprite = LoadSprite(name, false))
    {
        gra.sprite = std::move(sprite);
        gra.SetVerticesDirty();
    }
    MonoUtils::SetActive(&gra, true);
}

void KernoExt::SetSprite(dm::engine::render::SpriteRenderer& gra, std::string_view name)
{
    if (name.empty())
    {
        gra.sprite = nullptr;
        return;
    }
    if (auto sprite = LoadSprite(name, false))
    {
        gra.sprite = std::move(sprite);
    }
    MonoUtils::SetActive(&gra, true);
}

void KernoExt::SetTexture(dm::engine::ui::RawImage& gra, std::string_view name, bool fullPath)
{
    if (name.empty())
    {
        gra.texture = nullptr;
        gra.SetVerticesDirty();
        return;
    }
    // A sprite without a texture counts as not found, leaving the old texture and its uvRect
    // together.
    if (auto sprite = LoadSprite(name, fullPath); sprite && sprite->texture)
    {
        gra.texture = sprite->texture;
        // An atlas sprite is a part of its texture: show that part, not the whole sheet.
        const float w = static_cast<float>(std::max(sprite->texture->Width(), 1));
        const float h = static_cast<float>(std::max(sprite->texture->Height(), 1));
        // The sprite's rect is in pixels and uvRect in fractions of the texture: a 128 by 64
        // sprite at (256, 0) on a 1024 by 512 sheet gives (0.25, 0, 0.125, 0.125). The minimum of
        // 1 above keeps a zero size from dividing.
        gra.uvRect = {sprite->rect.x / w, sprite->rect.y / h, sprite->rect.width / w,
                      sprite->rect.height / h};
        gra.SetVerticesDirty();
    }
}

void KernoExt::DrawBox(Vector2 c, Vector2 s, dm::engine::scene::Color color, float duration)
{
    dm::engine::render::DebugLines* lines = Lines();
    if (lines == nullptr)
    {
        return;
    }
    // c is the centre and s the full size: c (2, 1) with s (4, 2) spans x 0 to 4 and y 0 to 2.
    const float l = c.x - s.x * 0.5f;
    const float r = c.x + s.x * 0.5f;
    const float b = c.y - s.y * 0.5f;
    const float t = c.y + s.y * 0.5f;
    // Read once so that the four edges share a start time and run out together.
    const double now = TimeUtility::RealtimeSeconds();
    lines->DrawLine({l, b, 0.0f}, {l, t, 0.0f}, color, duration, now);
    lines->DrawLine({l, t, 0.0f}, {r, t, 0.0f}, color, duration, now);
    lines->DrawLine({r, t, 0.0f}, {r, b, 0.0f}, color, duration, now);
    lines->DrawLine({r, b, 0.0f}, {l, b, 0.0f}, color, duration, now);
}

void KernoExt::SetParent(dm::engine::ui::RectTransform& parent, bool keepRotation,
                         const std::vector<dm::engine::ui::RectTransform*>& children)
{
    for (dm::engine::ui::RectTransform* child : children)
    {
        if (child == nullptr)
        {
            continue;
        }
        Transform& t = child->GetTransform();
        // These values are read before the move, because keeping the world placement under a new
        // parent rewrites the local ones.
        const Vector3 angles = t.LocalEulerAngles();
        const Vector2 anchored = child->anchoredPosition;
        const float z = t.LocalPosition().z;
        const Vector2 size = child->sizeDelta;
        t.SetParent(&parent.GetTransform(), true);
        t.SetLocalScale(Vector3::One());
        child->sizeDelta = size;
        child->anchoredPosition = anchored;
        // Only z is put back here; x and y are passed through as they stand, since the anchored
        // position governs them.
        t.SetLocalPosition({t.LocalPosition().x, t.LocalPosition().y, z});
        child->Layout();
        if (keepRotation)
        {
            // Without this the local rotation absorbs the difference between parents: a child at 0
            // degrees moved from an unturned parent to one turned 90 about z ends at -90, and with
            // it at 0.
            t.SetLocalEulerAngles(angles);
        }
    }
}

void KernoExt::SetParent(Transform& parent, const std::vector<Transform*>& children)
{
    auto* parentRect = parent.GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    if (parentRect == nullptr)
    {
        BDebug::LogError("KernoExt::SetParent: " + parent.GetGameObject().Name() + " has no rect transform");
        return;
    }
    std::vector<dm::engine::ui::RectTransform*> rects;
    rects.reserve(children.size());
    for (Transform* child : children)
    {
        // A null child or one without a rect transform goes in as null, which the rect form skips.
        rects.push_back(child != nullptr
                            ? child->GetGameObject().GetComponent<dm::engine::ui::RectTransform>()
                            : nullptr);
    }
    SetParent(*parentRect, false, rects);
}

void KernoExt::DelayedEanbleClick(dm::engine::ui::Selectable& btn, float delayed)
{
    btn.interactable = false;
    dm::engine::loop::TweenManager* tweens = Quillmere::Core::SceneWorld::Tweens();
    if (tweens == nullptr)
    {
        BDebug::LogError("KernoExt::DelayedEanbleClick: no tweens bound; " + btn.GetGameObject().Name() +
                         " is enabled again at once");
        // With no tween to switch it back later, the button would otherwise stay locked.
        btn.interactable = true;
        return;
    }
    // The callback may outlive the button, so it holds a Ref and asks again when it fires; a raw
    // pointer could dangle by then.
    dm::engine::scene::Ref<dm::engine::ui::Selectable> ref(&btn);
    tweens->DelayedCall(
        delayed,
        [ref]
        {
            if (auto* b = ref.Get())
            {
                b->interactable = true;
            }
        },
        true);
}
