#pragma once

#include "engine/fixmath/FloatVector3.h"
#include "engine/physics/PhysicsHandles.h"

#include "battle/entity/Entity.h"
#include "battle/objects/AreaData.h"
#include "battle/objects/ObjectTemplates.h"
#include "battle/world/BattleScheduler.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace GamePlay
{

class Actor;

/// A short-lived entity on the arena floor that acts on the actors inside its circle: damage, a heal,
/// a statistic or buffs, once or at an interval, then it goes. It carries out the record its creator
/// filled (Install). Stepped with the world's entities; listed in BattleManager::activeAreas while it
/// lives. Fixed point; overlap queries use a fixed buffer of 16 colliders, so at most 16 are
/// considered per collect.
class Area : public Entity
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    using ColliderHandle = dm::engine::physics::ColliderHandle;

    enum class TrapStateEnum : std::int32_t
    {
        None = 0,
        Install = 1,
        Running = 2,
        Execute = 3,
    };

    static constexpr TemplateKind kKind = TemplateKind::Area;
    static constexpr std::size_t kResults = 16;
    static constexpr std::size_t kTramplers = 32;

    /// An area of kind T made from the object template of that short name at a scene point (none
    /// without a world or a template), not yet installed.
    template <class T>
    static T* Spawn(std::string_view shortName, dm::engine::fixmath::FloatVector3 at);

    std::shared_ptr<AreaData> data;
    bool _isVisable = true;
    TrapStateEnum _state = TrapStateEnum::None;
    Fixed timer;
    Fixed leftTimer;
    int attackCount = 0;
    /// Seconds the model's animations run after the last attack (the deferred disposal waits for them).
    float explodeAnimation = 0.0f;

    void Init() override;
    /// The template's disposal delay.
    void ApplyTemplate(const ObjectTemplate& t);
    void Dispose() override;
    void FoldState(StateHasher& hasher) const override;

    virtual bool IsVisable() const { return _isVisable; }
    virtual void IsVisable(bool value);
    virtual void LoadCharacter();
    /// Takes the record (the area owns it from now on) and starts placing.
    virtual void Install(std::shared_ptr<AreaData> record);
    virtual void ChangeState(Fixed dt);
    virtual void OnStartRun();
    virtual void OnRunning() {}
    virtual void OnInterval();
    virtual void OnExecute();
    virtual void Execute();
    virtual void ExecutePro(Actor& target);
    virtual void ExecuteBuff(Actor& target);
    /// Collects the targets in the circle; true when at least one was collected.
    virtual bool Collect(Fixed radius);
    /// Offers one collider; true when its actor was taken.
    virtual bool Collect(ColliderHandle collider);

    /// The actors collected for the coming attack.
    std::size_t tramplerCount() const { return tramplerCount_; }
    Actor* trampler(std::size_t i) const { return _tramplers[i]; }

    /// True when the target lies within radius of the area and no obstacle stands between them.
    bool Linecast(dm::engine::fixmath::FloatVector3 target, Fixed radius) const;

protected:
    void OnSimulate(Fixed dt) override;
    /// The actor of a collider on the actor layer, or none.
    static Actor* ActorOf(ColliderHandle collider);
    void ClearTramplers() { tramplerCount_ = 0; }
    void AddTrampler(Actor& actor);
    /// Offers the colliders of an overlap query, in query order.
    bool CollectFrom(int found);

    std::array<Actor*, kTramplers> _tramplers{};
    std::size_t tramplerCount_ = 0;
    std::array<ColliderHandle, kResults> results{};

private:
    // What a statistic change of the area gave each target; taken back when the area goes.
    struct Given
    {
        std::int64_t target = 0;
        PropertyType type = PropertyType::hp;
        Fixed amount;
    };
    void TakeBackGiven();

    std::vector<Given> given_;
    World::BattleScheduler::CallId deferred_;
    // Counts installs, so a deferred disposal set for one install never ends a later one.
    std::uint32_t installs_ = 0;
};

template <class T>
T* Area::Spawn(std::string_view shortName, dm::engine::fixmath::FloatVector3 at)
{
    return SpawnObject<T>(shortName, T::kKind, at);
}

}  // namespace GamePlay
