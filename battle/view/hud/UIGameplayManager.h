#pragma once

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector2.h"

#include "battle/view/hud/Huds.h"
#include "ui/effects/EffectTrigger.h"
#include "ui/widgets/UICircleWipe.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace GamePlay
{

class Entity;

/// Everything drawn over the world and tied to one entity: the HUD of every hero and monster, the
/// damage numbers of every actor and the off-screen pointers, keyed by the entity; and the two circle
/// wipes of round ends, level loads and the match's end (each a UICircleWipe on a child object, shown
/// while it covers the screen), and the victory flash of its template. A component on the view scene
/// (ViewServices::huds). HUD objects are pooled by kind.
class UIGameplayManager : public dm::engine::scene::Component
{
public:
    static UIGameplayManager* Find();

    dm::engine::scene::Ref<UICircleWipe> transitionCircleWipe;
    dm::engine::scene::Ref<UICircleWipe> victoryCircleWipe;
    /// The victory flash: the tweens of the template's child "victoryFilsh" (its opacity), restarted
    /// together; none when the manager was not made from its template.
    dm::engine::scene::Ref<Framework::TweenTrigger> victoryFilsh;
    bool screenTransitionCanvas = false;
    bool hudCanvas = true;
    int victoryFlashes = 0;

    /// Makes the two wipes (once) and resets them.
    void Setup();
    void Reset();
    /// A wipe is closing, covering or opening the screen.
    bool Wiping() const;
    /// Every HUD hides (damage numbers and pointers are left alone).
    void HidAllBars();
    /// The entity's HUD; another one it had goes straight back to the pool.
    void AddHud(UIHud& hud, const Entity& entity);
    /// The entity's pointer, unless it has one: then the new one is cleaned up at once.
    void AddScreenPointer(OffscreenPointer& pointer, const Entity& entity);
    UIHud* GetHud(const Entity& entity) const;
    void HideHud(const Entity& entity);
    /// Drops the entity's HUD, damage numbers and pointer, in that order.
    void UnSubscribHud(const Entity& entity);
    /// One hit's numbers over the actor; its damage HUD is made on the first hit (or again when its
    /// object was destroyed).
    void PlayDamage(std::vector<DamageData> damages, Actor& actor);
    UIDamageHud* GetDamageHud(const Entity& entity) const;
    OffscreenPointer* GetPointer(const Entity& entity) const;
    /// Starts the victory flash over from its beginning.
    void PlayVictoryFilsh();
    /// The flash's strength now, as its tween has it (1 as it starts, fading to 0 at its end).
    float VictoryFlash() const;

    /// Makes, registers and binds a hero's HUD and pointer (local: the local hero's root).
    UIPlayerHUD* CreatHud(Actor& player, bool local);
    /// The same for a monster; a boss gets the boss HUD.
    UIMonsterHud* CreatMonsterHud(Actor& monster, bool boss);
    /// Whether the monster gets the boss HUD.
    static bool IsBoss(const Actor& monster);

    /// The wipes, on real time: closing on the focus their rules pick, or opening.
    dm::engine::loop::Routine IE_InterludeIn();
    dm::engine::loop::Routine IE_VictoryIn();
    dm::engine::loop::Routine IE_InterludeOut();
    /// Who the interlude (victory false) or victory wipe closes on: the local hero while it lives;
    /// for the victory also the last one standing when one side is left; else none (the centre).
    static Actor* WipeFocus(bool victory);

    /// Every registered HUD and damage HUD, for drawing, in the order they were registered: overlapping
    /// bars and numbers then stack the same way on every run, whatever the entities' addresses.
    std::vector<std::pair<const Entity*, UIHud*>> Huds() const { return InOrder(huds_); }
    std::vector<std::pair<const Entity*, UIDamageHud*>> DamageHuds() const { return InOrder(dhuds_); }

    /// A HUD object back to its kind's pool.
    void GiveBack(dm::engine::scene::GameObject& object);
    std::size_t PooledCount() const { return pool_.size(); }

private:
    dm::engine::scene::GameObject& Take(const std::string& kind);

    /// A registered object with when it was registered (the key's address says nothing about that).
    template <typename T>
    struct Entry
    {
        dm::engine::scene::Ref<T> ref;
        std::uint64_t since = 0;
    };
    template <typename T>
    static std::vector<std::pair<const Entity*, T*>> InOrder(const std::map<const Entity*, Entry<T>>& all)
    {
        std::vector<const std::pair<const Entity* const, Entry<T>>*> rows;
        rows.reserve(all.size());
        for (const auto& row : all)
        {
            rows.push_back(&row);
        }
        std::sort(rows.begin(), rows.end(),
                  [](const auto* a, const auto* b) { return a->second.since < b->second.since; });
        std::vector<std::pair<const Entity*, T*>> out;
        out.reserve(rows.size());
        for (const auto* row : rows)
        {
            out.emplace_back(row->first, row->second.ref.Get());
        }
        return out;
    }

    std::map<const Entity*, Entry<UIHud>> huds_;
    std::map<const Entity*, Entry<UIDamageHud>> dhuds_;
    std::uint64_t registered_ = 0;
    std::map<const Entity*, dm::engine::scene::Ref<OffscreenPointer>> offscreenpoint_;
    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> pool_;
};

}  // namespace GamePlay
