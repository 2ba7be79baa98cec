#include "battle/view/effects/ParticleManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "core/log/BDebug.h"

#include "battle/view/core/ViewServices.h"
#include "battle/view/effects/EffectTable.h"

#include <algorithm>

namespace GamePlay
{

using dm::engine::render::ParticleSystem;
using dm::engine::scene::Color;
using dm::engine::scene::GameObject;
using dm::engine::scene::Quaternion;
using dm::engine::scene::Transform;
using dm::engine::scene::Vector3;

namespace
{

// Reads a loaded copy's settings; none when it carries no ParticleEffectBind.
std::optional<EffectTemplate> ReadTemplate(GameObject& copy, std::string name)
{
    const auto* bind = copy.GetComponent<ParticleEffectBind>();
    if (bind == nullptr)
    {
        return std::nullopt;
    }
    EffectTemplate t;
    t.name = std::move(name);
    t.type = bind->type;
    t.quantity = std::max(bind->quantity, 0);
    t.offset = bind->offset;
    t.recolorChildren = bind->recolorChildren;
    t.pfxColor = bind->pfxColor;
    t.localScale = copy.GetTransform().LocalScale();
    t.rotation = copy.GetTransform().LocalRotation();
    if (const auto* system = bind->particlePFX())
    {
        t.loop = system->main.loop;
        t.duration = system->main.duration;
    }
    return t;
}

}  // namespace

ParticleManager* ParticleManager::Find()
{
    ViewServices* views = ViewServices::Find();
    return views != nullptr ? views->particles : nullptr;
}

ViewServices* ParticleManager::Services() const
{
    return services != nullptr ? services : ViewServices::Find();
}

void ParticleManager::Setup()
{
    for (PFXType type : advanceLoad)
    {
        GetAsset(type);
    }
    active_.clear();
}

const EffectTemplate* ParticleManager::GetAsset(PFXType type)
{
    if (const auto it = effectListr_.find(type); it != effectListr_.end())
    {
        return it->second ? &*it->second : nullptr;
    }
    std::optional<EffectTemplate> loaded;
    const std::string_view file = EffectFileOf(type);
    ViewServices* views = Services();
    if (!file.empty() && views != nullptr)
    {
        if (const auto named = named_.find(file); named != named_.end())
        {
            loaded = named->second;
        }
        else if (views->Art().FindTemplate(file) != nullptr)
        {
            // The first copy tells the settings; the pool is then filled to the template's quantity.
            std::vector<GameObject*> made;
            if (GameObject* first = views->Spawn(file, nullptr, {}))
            {
                loaded = ReadTemplate(*first, std::string(file));
                made.push_back(first);
                for (std::int32_t i = 1; loaded && i < loaded->quantity; ++i)
                {
                    if (GameObject* more = views->Spawn(file, nullptr, {}))
                    {
                        made.push_back(more);
                    }
                }
            }
            for (GameObject* go : made)
            {
                views->Recycle(go);
            }
            named_[std::string(file)] = loaded;
        }
    }
    auto& entry = effectListr_[type];
    entry = std::move(loaded);
    return entry ? &*entry : nullptr;
}

ParticleEffectBind* ParticleManager::SpawnPFX(const EffectTemplate* effect, Vector3 position,
                                              Transform* parent, Quaternion rotation)
{
    ViewServices* views = Services();
    if (effect == nullptr || views == nullptr)
    {
        return nullptr;
    }
    GameObject* go = views->Spawn(effect->name, nullptr, effect->offset + position);
    auto* bind = go != nullptr ? go->GetComponent<ParticleEffectBind>() : nullptr;
    if (bind == nullptr)
    {
        if (go != nullptr)
        {
            views->Recycle(go);
        }
        return nullptr;
    }
    Transform& t = go->GetTransform();
    t.SetRotation(rotation);
    if (parent != nullptr)
    {
        t.SetParent(parent, true);
        t.SetLocalRotation(rotation);
    }
    t.SetLocalScale(effect->localScale);
    // A copy spawned again restarts, so its colour is the template's until it is tinted.
    for (auto* emitter : go->GetComponentsInChildren<ParticleEmitter>(true))
    {
        emitter->Play();
    }
    bind->handle = ++spawned_;
    active_.emplace_back(bind);
    if (!effect->loop)
    {
        StartFinish(*bind, effect->duration);
    }
    return bind;
}

void ParticleManager::StartFinish(ParticleEffectBind& effect, float duration)
{
    finishes_.push_back(
        {Ref(&effect), GetGameObject().GetWorld().Time().time + static_cast<double>(duration)});
}

ParticleEffectBind* ParticleManager::PlayPFX(PFXType type, Vector3 position, Transform* parent)
{
    const EffectTemplate* t = GetAsset(type);
    return PlayPFX(type, position, parent, t != nullptr ? t->rotation : Quaternion{});
}

ParticleEffectBind* ParticleManager::PlayPFX(PFXType type, Vector3 position, Transform* parent,
                                             Quaternion rotation)
{
    const EffectTemplate* t = GetAsset(type);
    ParticleEffectBind* bind = SpawnPFX(t, position, parent, rotation);
    if (bind == nullptr || t->pfxColor != PFXColor::Dust || !dustColor)
    {
        // Water has no colour source: its effects keep the template's colours.
        return bind;
    }
    if (const auto colour = dustColor(t->offset + position))
    {
        Tint(*bind, *colour, t->recolorChildren);
    }
    return bind;
}

ParticleEffectBind* ParticleManager::PlayPFX(PFXType type, Vector3 position, Color color, Transform* parent,
                                             Quaternion rotation)
{
    ParticleEffectBind* bind = SpawnPFX(GetAsset(type), position, parent, rotation);
    if (bind != nullptr)
    {
        Tint(*bind, color, bind->recolorChildren);
    }
    return bind;
}

ImpactLine* ParticleManager::PlayImpactLine(Vector3 position, float angle)
{
    ParticleEffectBind* effect = PlayNamed("ImpactLine", position, nullptr);
    ImpactLine* line = effect != nullptr ? effect->GetGameObject().GetComponent<ImpactLine>() : nullptr;
    if (line == nullptr)
    {
        return nullptr;
    }
    effect->GetTransform().SetRotation(dm::engine::scene::Quaternion::Euler({0.0f, 0.0f, angle}));
    line->Play({0.0f, 0.0f, 0.0f, 0.0f});
    return line;
}

ParticleEffectBind* ParticleManager::PlayNamed(std::string_view name, Vector3 position, Transform* parent)
{
    if (const auto type = EffectTypeNamed(name))
    {
        return PlayPFX(*type, position, parent);
    }
    auto it = named_.find(name);
    if (it == named_.end())
    {
        std::optional<EffectTemplate> loaded;
        ViewServices* views = Services();
        if (views != nullptr && views->Art().FindTemplate(name) != nullptr)
        {
            if (GameObject* first = views->Spawn(name, nullptr, {}))
            {
                loaded = ReadTemplate(*first, ViewArt::KeyOf(name));
                views->Recycle(first);
            }
        }
        if (!loaded)
        {
            BDebug::LogWarning("battle effects: no effect \"" + std::string(name) + "\"; it shows nothing");
        }
        it = named_.emplace(std::string(name), std::move(loaded)).first;
    }
    if (!it->second)
    {
        return nullptr;
    }
    return SpawnPFX(&*it->second, position, parent, it->second->rotation);
}

void ParticleManager::Tint(ParticleEffectBind& effect, Color color, bool children)
{
    if (children)
    {
        for (auto* system : effect.GetGameObject().GetComponentsInChildren<ParticleSystem>(true))
        {
            system->main.startColor = color;
        }
    }
    else if (auto* root = effect.particlePFX())
    {
        root->main.startColor = color;
    }
}

void ParticleManager::Remove(const ParticleEffectBind* effect)
{
    std::erase_if(active_, [effect](const Ref& r) { return r.Get() == effect || r.IsDestroyed(); });
}

void ParticleManager::StopPFXAndRecycle(ParticleEffectBind* effect)
{
    if (effect == nullptr)
    {
        return;
    }
    for (auto* emitter : effect->GetGameObject().GetComponentsInChildren<ParticleEmitter>(true))
    {
        emitter->StopEmitting();
    }
    Remove(effect);
    std::erase_if(finishes_, [effect](const Finish& f) { return f.effect.Get() == effect; });
    if (effect->GetGameObject().ActiveInHierarchy())
    {
        if (ViewServices* views = Services())
        {
            views->Recycle(&effect->GetGameObject());
        }
    }
}

void ParticleManager::StopPFXAndRecycleDelay(ParticleEffectBind* effect)
{
    if (effect == nullptr)
    {
        return;
    }
    for (auto* emitter : effect->GetGameObject().GetComponentsInChildren<ParticleEmitter>(true))
    {
        emitter->StopEmitting();
    }
    const auto* system = effect->particlePFX();
    StartFinish(*effect, system != nullptr ? system->main.duration : 0.0f);
}

void ParticleManager::DelatRecyclePFX(ParticleSystem* system)
{
    if (system == nullptr || system->main.loop)
    {
        return;
    }
    delayed_.push_back({&system->GetGameObject(),
                        GetGameObject().GetWorld().Time().time + static_cast<double>(system->main.duration)});
}

void ParticleManager::PlayPFX(ParticleSystem* system, std::function<void()> callback)
{
    if (system == nullptr)
    {
        return;
    }
    system->GetGameObject().SetActive(true);
    for (auto* emitter : system->GetGameObject().GetComponentsInChildren<ParticleEmitter>(true))
    {
        emitter->Play();
    }
    if (!system->main.loop)
    {
        callbacks_.push_back({GetGameObject().GetWorld().Time().realtimeSinceStartup +
                                  static_cast<double>(system->main.duration),
                              std::move(callback)});
    }
}

void ParticleManager::PlayPFX(GameObject* object, std::function<void()> callback)
{
    if (object == nullptr)
    {
        return;
    }
    const auto systems = object->GetComponentsInChildren<ParticleSystem>(true);
    PlayPFX(systems.empty() ? nullptr : systems.front(), std::move(callback));
}

void ParticleManager::CleanUpParticles()
{
    finishes_.clear();
    ViewServices* views = Services();
    for (const Ref& r : active_)
    {
        ParticleEffectBind* effect = r.Get();
        if (effect == nullptr)
        {
            BDebug::Log("battle effects: a pooled effect was destroyed behind the pool's back");
            continue;
        }
        if (views != nullptr)
        {
            views->Recycle(&effect->GetGameObject());
        }
    }
    active_.clear();
}

ParticleEffectBind* ParticleManager::ByHandle(std::uint64_t handle) const
{
    if (handle == 0)
    {
        return nullptr;
    }
    for (const Ref& r : active_)
    {
        if (ParticleEffectBind* effect = r.Get(); effect != nullptr && effect->handle == handle)
        {
            return effect;
        }
    }
    return nullptr;
}

std::uint64_t ParticleManager::HandleOf(const ParticleEffectBind* effect)
{
    return effect != nullptr ? effect->handle : 0;
}

void ParticleManager::Update()
{
    const auto& time = GetGameObject().GetWorld().Time();
    ViewServices* views = Services();
    // Finishing: the copies whose duration ran out go back (when they are still out).
    for (std::size_t i = 0; i < finishes_.size();)
    {
        if (finishes_[i].due > time.time)
        {
            ++i;
            continue;
        }
        ParticleEffectBind* effect = finishes_[i].effect.Get();
        finishes_.erase(finishes_.begin() + static_cast<std::ptrdiff_t>(i));
        if (effect == nullptr)
        {
            continue;
        }
        Remove(effect);
        if (views != nullptr && effect->GetGameObject().ActiveInHierarchy())
        {
            views->Recycle(&effect->GetGameObject());
        }
    }
    for (std::size_t i = 0; i < delayed_.size();)
    {
        if (delayed_[i].due > time.time)
        {
            ++i;
            continue;
        }
        GameObject* go = delayed_[i].object.Get();
        delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
        if (go != nullptr && go->ActiveInHierarchy() && views != nullptr)
        {
            views->Recycle(go);
        }
    }
    for (std::size_t i = 0; i < callbacks_.size();)
    {
        if (callbacks_[i].due > time.realtimeSinceStartup)
        {
            ++i;
            continue;
        }
        auto call = std::move(callbacks_[i].call);
        callbacks_.erase(callbacks_.begin() + static_cast<std::ptrdiff_t>(i));
        if (call)
        {
            call();
        }
    }
}

}  // namespace GamePlay
