/*
 * Carries floor marks from a pool, through a timed grow, stay and shrink, and back to the pool.
 * The manager spawns an object, turns it, ties it to a moving floor and lists it as active; from
 * then on the element's own Update drives the visual's scale and asks the manager to take the
 * object back. Enabling resets the timer and state, because the same objects are used again and
 * again. Anything that depends on a spawn, such as floor, tint or a changed transition time,
 * therefore has to be set after enabling.
 */
#include "battle/view/decals/Decals.h"

#include "engine/scene/World.h"

#include "battle/level/LevelObjects.h"
#include "battle/view/core/ViewServices.h"

#include <algorithm>
#include <cmath>

namespace GamePlay
{

using dm::engine::scene::ComponentRegistry;
using dm::engine::scene::FieldReadContext;
using dm::engine::scene::GameObject;
using dm::engine::scene::Quaternion;
using dm::engine::scene::Vector3;
using nlohmann::json;

namespace
{

// Builds a field reader for a float member. The reader returns an empty string on success and a
// message on failure, in which case the member keeps its value.
template <class T>
auto NonNegative(float T::*member)
{
    return [member](T& target, const json& j, FieldReadContext&) -> std::string
    {
        // The range test is written as a negated "inside" check so that NaN, which fails both
        // comparisons, is refused as well.
        if (!j.is_number() || !(j.get<double>() >= 0.0 && j.get<double>() <= 1e6))
        {
            return "expected a number from 0 to 1000000";
        }
        target.*member = static_cast<float>(j.get<double>());
        return {};
    };
}

void Tint(GameObject* visual, dm::engine::scene::Color color)
{
    if (visual == nullptr)
    {
        return;
    }
    for (auto* sprite : visual->GetComponentsInChildren<dm::engine::render::SpriteRenderer>(true))
    {
        sprite->color = color;
    }
}

}  // namespace

// DecalElement.

void DecalElement::Awake()
{
    // A visual that is already set is kept; otherwise the first child is taken, and with no
    // children the reference stays empty and the scale and tint calls do nothing.
    const auto& children = GetTransform().Children();
    if (!children.empty() && decal.Get() == nullptr)
    {
        decal = &children.front()->GetGameObject();
    }
}

// Without view services the result is the middle of the range, so Random(-30, 30) gives 0 and
// Random(0.9, 1.2) gives 1.05.
float DecalElement::Random(float from, float to)
{
    ViewServices* views = ViewServices::Find();
    return views != nullptr ? views->Random().Range(from, to) : (from + to) * 0.5f;
}

void DecalElement::SetVisualScale(Vector3 scale)
{
    if (GameObject* visual = decal.Get())
    {
        visual->GetTransform().SetLocalScale(scale);
    }
}

void DecalElement::Init()
{
    SetVisualScale(originalScale);
}

void DecalElement::SetRotation(Quaternion rotation)
{
    // The random turn is the right-hand factor, which makes it a turn about the mark's own Z axis
    // after the given rotation.
    GetTransform().SetRotation(rotation * Quaternion::Euler({0.0f, 0.0f, Random(-30.0f, 30.0f)}));
}

// Changes only the running transition, with a spread of -10 to +20 percent. Enable overwrites
// transitionDuration, so a call made before enabling is lost.
void DecalElement::SetScaleInDuration(float duration)
{
    transitionDuration = duration * Random(0.9f, 1.2f);
}

void DecalElement::Enable()
{
    const float size = Random(minSize, maxSize);
    // Update animates x and y towards this size, while z stays 3 during the animation.
    originalScale = {size, size, 3.0f};
    timeElapsed = 0.0f;
    splatState = SplatState::TransitionIn;
    transitionDuration = scaleInDuration;
    GetTransform().SetLocalRotation(GetTransform().LocalRotation() *
                                    Quaternion::Euler({0.0f, 0.0f, Random(-90.0f, 90.0f)}));
    // ScaleIn(0) is 0, so the visual starts with no width instead of showing one frame at the full
    // or last used size.
    SetVisualScale({size * ScaleIn(0.0f), size * ScaleIn(0.0f), 3.0f});
}

void DecalElement::OnEnable()
{
    Enable();
}

// Steps through TransitionIn, Playing, TransitionOut and Stopped, with timeElapsed shared by the
// timed states and zeroed at each change. The change comes one update after the time is used up:
// with a shrink of 0.5 s and steps of 0.2 s the scale factor goes 0.6, 0.2, 0, and the fourth
// update ends the state.
void DecalElement::Update()
{
    const float dt = GetGameObject().GetWorld().Time().deltaTime;
    switch (splatState)
    {
        case SplatState::TransitionIn:
        case SplatState::TransitionOut:
        {
            const bool in = splatState == SplatState::TransitionIn;
            const auto curve = in ? &DecalElement::ScaleIn : &DecalElement::ScaleOut;
            if (timeElapsed < transitionDuration)
            {
                timeElapsed += dt;
                const float f = curve(std::min(timeElapsed / std::max(transitionDuration, 1e-6f), 1.0f));
                SetVisualScale({originalScale.x * f, originalScale.y * f, originalScale.z});
                break;
            }
            timeElapsed = 0.0f;
            SetVisualScale(originalScale * curve(1.0f));
            if (in)
            {
                // A lifetime of 0 leaves the mark at full size with no timer running, until the
                // manager removes it.
                splatState = lifetime > 0.0f ? SplatState::Playing : SplatState::Stopped;
                break;
            }
            // The state is set before the request, so a decal the manager does not list simply
            // rests here and does not ask again on later updates.
            splatState = SplatState::Stopped;
            if (DecalManager* decals = DecalManager::Find())
            {
                decals->RecycleDecal(&GetGameObject());
            }
            break;
        }
        case SplatState::Playing:
            if (timeElapsed < lifetime)
            {
                timeElapsed += dt;
                break;
            }
            timeElapsed = 0.0f;
            transitionDuration = scaleOutDuration;
            splatState = SplatState::TransitionOut;
            break;
        case SplatState::Stopped:
            break;
    }
}

// SplatDecal.

void SplatDecal::SetColor(dm::engine::scene::Color targetColor)
{
    color = targetColor;
    Tint(decal.Get(), color);
}

void SplatDecal::RideFloor(MovingFloor* movingFloor)
{
    // The mark's present position is stored in the floor's frame, so it must already be placed
    // when this is called. A null floor leaves it where it is.
    floor = movingFloor;
    if (movingFloor != nullptr)
    {
        onFloor = movingFloor->GetInverseTransformPoint(GetTransform().Position());
    }
}

void SplatDecal::OnEnable()
{
    // Drops the floor of the previous use; otherwise LateUpdate would drag the reused splat back
    // onto it.
    floor = nullptr;
    Enable();
    // Enable has just set transitionDuration, so the spread has to come after it: a grow time of 1
    // s becomes 0.9 to 1.2 s.
    transitionDuration *= Random(0.9f, 1.2f);
}

void SplatDecal::LateUpdate()
{
    // A splat printed on a moving floor rides along with it.
    if (const MovingFloor* f = floor.Get())
    {
        GetTransform().SetPosition(f->GetTransformPoint(onFloor));
    }
}

// Replaces the splat's enabling instead of extending it, so the grow time gets no random spread
// here.
void IceDecal::OnEnable()
{
    floor = nullptr;
    Enable();
    SetColor({1.0f, 1.0f, 1.0f, 1.0f});
}

// DecalManager.

DecalManager* DecalManager::Find()
{
    ViewServices* views = ViewServices::Find();
    return views != nullptr ? views->decals : nullptr;
}

void DecalManager::Setup()
{
    ViewServices* views = ViewServices::Find();
    if (views == nullptr)
    {
        return;
    }
    for (const auto& [name, count] : {std::pair{"SplatDecal", 16}, {"IceDecal", 256}, {"ToxiDecal", 128}})
    {
        // A missing template is skipped, and a pool that already holds enough idle objects is left
        // alone, so a repeated set-up adds nothing.
        if (views->Art().FindTemplate(name) == nullptr ||
            views->IdleCount(name) >= static_cast<std::size_t>(count))
        {
            continue;
        }
        // All objects are taken out before the first goes back. Recycling inside the spawn loop
        // would let the next spawn reuse the same object, and the pool would stay at one.
        std::vector<GameObject*> made;
        for (int i = 0; i < count; ++i)
        {
            if (GameObject* go = views->Spawn(name, nullptr, {}))
            {
                made.push_back(go);
            }
        }
        for (GameObject* go : made)
        {
            views->Recycle(go);
        }
    }
}

DecalElement* DecalManager::Spawn(std::string_view name, MovingFloor* floor, Vector3 position,
                                  Quaternion rotation)
{
    ViewServices* views = ViewServices::Find();
    if (views == nullptr)
    {
        return nullptr;
    }
    GameObject* go = views->Spawn(name, nullptr, position);
    auto* element = go != nullptr ? go->GetComponent<DecalElement>() : nullptr;
    if (element == nullptr)
    {
        // An object without a decal component goes straight back, since it would never be listed
        // and so never be recycled.
        if (go != nullptr)
        {
            views->Recycle(go);
        }
        return nullptr;
    }
    // The given rotation goes in front of the object's present one, which keeps the random turn
    // made on enabling.
    go->GetTransform().SetRotation(rotation * go->GetTransform().Rotation());
    if (auto* splat = dynamic_cast<SplatDecal*>(element))
    {
        // This has to follow the enabling, which clears the floor, and the placing, from which the
        // position on the floor is taken.
        splat->RideFloor(floor);
    }
    active_.emplace_back(go);
    return element;
}

DecalElement* DecalManager::SpawnToxiDecal(MovingFloor* floor, Vector3 position, Quaternion rotation)
{
    return Spawn("ToxiDecal", floor, position, rotation);
}

DecalElement* DecalManager::SpawnIceDecal(MovingFloor* floor, Vector3 position, Quaternion rotation)
{
    return Spawn("IceDecal", floor, position, rotation);
}

SplatDecal* DecalManager::SpawnSplatDecal(MovingFloor* floor, Vector3 position, Quaternion rotation,
                                          dm::engine::scene::Color targetColor)
{
    // With no hasFloor function set, the splat is accepted at any position.
    if (hasFloor && !hasFloor(position.x, position.y))
    {
        return nullptr;
    }
    auto* splat = dynamic_cast<SplatDecal*>(Spawn("SplatDecal", floor, position, rotation));
    if (splat != nullptr)
    {
        splat->SetColor(targetColor);
    }
    return splat;
}

void DecalManager::RecycleDecal(GameObject* object)
{
    if (object == nullptr)
    {
        return;
    }
    const auto it =
        std::find_if(active_.begin(), active_.end(), [object](const auto& r) { return r.Get() == object; });
    if (it == active_.end())
    {
        return;
    }
    // The entry leaves the list before the object is recycled, so a second request for the same
    // object finds nothing and returns.
    active_.erase(it);
    if (ViewServices* views = ViewServices::Find())
    {
        views->Recycle(object);
    }
}

void DecalManager::CleanUpDecals()
{
    ViewServices* views = ViewServices::Find();
    for (const auto& r : active_)
    {
        // A reference whose object is gone yields null and is skipped. The pool is called directly
        // because RecycleDecal would erase from the list this loop is walking.
        if (GameObject* go = r.Get(); go != nullptr && views != nullptr)
        {
            views->Recycle(go);
        }
    }
    active_.clear();
}

void DecalManager::RemoveDecalsInside(float minX, float minY, float maxX, float maxY)
{
    // Matches are gathered first, since RecycleDecal erases from active_ and would invalidate the
    // iteration. The box edges count as inside and z is ignored.
    std::vector<GameObject*> inside;
    for (const auto& r : active_)
    {
        if (GameObject* go = r.Get())
        {
            const Vector3 p = go->GetTransform().Position();
            if (p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY)
            {
                inside.push_back(go);
            }
        }
    }
    for (GameObject* go : inside)
    {
        RecycleDecal(go);
    }
}

template <class T>
void DecalFields(ComponentRegistry::TypeBuilder<T> b)
{
    // T is named explicitly because the members belong to DecalElement: deduction would yield a
    // reader for the base type, while the named T converts the member pointer to the registered
    // type.
    b.Custom("minSize", NonNegative<T>(&T::minSize))
        .Custom("maxSize", NonNegative<T>(&T::maxSize))
        .Custom("scaleInDuration", NonNegative<T>(&T::scaleInDuration))
        .Custom("lifetime", NonNegative<T>(&T::lifetime))
        .Custom("scaleOutDuration", NonNegative<T>(&T::scaleOutDuration));
}

void RegisterDecalComponents(ComponentRegistry& registry)
{
    DecalFields(registry.Register<DecalElement>("DecalElement"));
    DecalFields(registry.Register<SplatDecal>("SplatDecal"));
    DecalFields(registry.Register<IceDecal>("IceDecal"));
}

}  // namespace GamePlay
