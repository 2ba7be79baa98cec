#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedQuaternion.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FixedVector3.h"
#include "engine/fixmath/FloatVector3.h"

#include "battle/entity/CollisionBehaviour.h"
#include "battle/entity/EventMgr.h"
#include "battle/entity/IBattlePresentation.h"
#include "battle/entity/IEntity.h"
#include "battle/entity/IEntityWorld.h"
#include "battle/entity/IGameobject.h"
#include "battle/entity/StateHasher.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace GamePlay
{

class Actor;

/// Every battle object: fixed-point state, an event hub and ordered components. The world steps it,
/// it steps its components last added first.
class Entity : public CollisionBehaviour, public IGameobject, public IEntity
{
public:
    using Fixed = dm::engine::fixmath::Fixed;

    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    ~Entity() override = default;

    /// The battle world new entities of the calling thread's battle context join on Init; none outside
    /// a battle.
    static void SetBattleWorld(IEntityWorld* world);
    static IEntityWorld* BattleWorld();

    std::int64_t guid = 0;
    std::int32_t modelId = 0;
    bool enable = false;
    std::string appearPath;
    bool isPause = false;
    Fixed timeScale = Fixed::One();
    IStiffBuff* _stffbuff = nullptr;
    Fixed height;

    IEntityWorld* m_world() const override { return m_world_; }

    bool active() const override { return sceneActive_; }
    /// Nothing when the state already matches; the appearance follows the scene object.
    void active(bool value) override;
    /// False once the scene object went back to its pool.
    bool sceneObjectExists() const { return sceneExists_; }

    ComponentList& compList() override { return compList_; }
    ComponentMap& comps() override { return comps_; }

    void Init() override;
    void Simulate(Fixed dt) override;
    void LateSimulate(Fixed dt);
    void DoUpdate(Fixed dt) override;
    virtual void Reset();
    virtual void Pause(bool pause);
    virtual void Dispose();
    /// Puts a disposed entity's state back to a new entity's, for a pooled one made again before its
    /// Init (guid, flags, pose, scale and height; the kept event hub stays kept). Subclasses that pool
    /// reset their own fields after calling the base.
    virtual void Renew();
    /// How many times Renew made the entity again: a holder of an entity that may be pooled keeps it
    /// with its pointer to tell the new life from the one it saw.
    std::uint32_t generation() const { return generation_; }
    /// Makes the event hub its first Init would make, ahead of it, and room for `components` in the
    /// component list (an entity pooled before play then allocates nothing at that Init).
    void PrepareEvents(std::size_t components);

    void SetHight(Fixed h) { height = h; }
    /// The view from appearPath (none when the battle is not drawn or the path is empty), snapped to the
    /// entity's pose.
    virtual void LoadAppearance();
    /// The view's model; the second form then sets the model's local scale and place. Not virtual: the
    /// pickups have a model operation of their own by that name.
    void LoadModel(std::string_view path, bool getfullpath);
    void LoadModel(std::string_view path, bool getfullpath, dm::engine::fixmath::FloatVector3 scale,
                   dm::engine::fixmath::FloatVector3 pos);

    /// This entity as an actor, or none: what dynamic_cast<Actor*> answers, without its cost on the
    /// step's hot paths.
    virtual Actor* AsActor() { return nullptr; }
    virtual const Actor* AsActor() const { return nullptr; }
    Entity* AsEntity() final { return this; }

    /// Lives exactly as long as the entity: a holder that may outlive it keeps a weak copy (ActorRef).
    std::shared_ptr<const void> LifeToken() const { return life_; }

    /// Folds what the world state hash covers of this entity: guid, enabled and active flags, the raw
    /// fixed-point position and height. Subclasses add their own state after calling the base.
    virtual void FoldState(StateHasher& hasher) const;

    IAppearance* mAppear() const { return mAppear_.get(); }
    void mAppear(std::shared_ptr<IAppearance> appear) { mAppear_ = std::move(appear); }
    /// The view as T, or none.
    template <typename T>
    T* Appearance() const
    {
        return dynamic_cast<T*>(mAppear_.get());
    }
    /// The head-up display the battle presentation holds for this entity, as T, or none.
    template <typename T>
    T* GetHud()
    {
        return dynamic_cast<T*>(Hud());
    }

    dm::engine::fixmath::FloatVector3 position() const { return position_; }
    void position(dm::engine::fixmath::FloatVector3 p) { position_ = p; }
    // Inline: the step reads the position on every query and movement.
    dm::engine::fixmath::FixedVector2 TS_Position() const
    {
        return {Fixed::FromFloat(position_.x), Fixed::FromFloat(position_.y)};
    }
    /// Always puts z to 0.
    void TS_Position(dm::engine::fixmath::FixedVector2 p)
    {
        position_ = {p.x.ToFloat(), p.y.ToFloat(), 0.0f};
    }

    dm::engine::fixmath::FixedQuaternion TS_Rotation() const { return rotation_; }
    void TS_Rotation(dm::engine::fixmath::FixedQuaternion q) { rotation_ = q; }
    /// The scale the entity is drawn at (the simulation reads its own sizes); (1, 1, 1) until set.
    dm::engine::fixmath::FixedVector3 TS_LocalScale() const { return scale_; }
    void TS_LocalScale(dm::engine::fixmath::FixedVector3 s) { scale_ = s; }
    /// The facing (the rotation's up axis) and the rotation's right axis, as floats.
    dm::engine::fixmath::FloatVector3 up() const;
    dm::engine::fixmath::FloatVector3 right() const;

    EventMgr* eventComp() const { return eventComp_.get(); }
    void Register(std::string_view eventStr, const EventMgr::Handler& callBack);
    void UnRegister(std::string_view eventStr, const EventMgr::Handler& callBack);
    template <typename... Args>
    void Send(std::string_view str, Args&&... args)
    {
        if (eventComp_)
        {
            eventComp_->Send(str, std::forward<Args>(args)...);
        }
    }

protected:
    IEntityHud* Hud();
    virtual void OnSimulate(Fixed dt);
    virtual void OnLateSimulate(Fixed dt);
    virtual void OnUpdate(Fixed dt);

private:
    IEntityWorld* m_world_ = nullptr;
    std::shared_ptr<IAppearance> mAppear_;
    std::shared_ptr<EventMgr> eventComp_;
    ComponentList compList_;
    ComponentMap comps_;
    dm::engine::fixmath::FloatVector3 position_;
    dm::engine::fixmath::FixedQuaternion rotation_;
    dm::engine::fixmath::FixedVector3 scale_ = dm::engine::fixmath::FixedVector3::One();
    bool sceneActive_ = true;
    bool sceneExists_ = true;
    bool disposing_ = false;
    // The event hub of the last life with its place in comps_, taken up again by the next Init (pooled
    // entities come back often; a new hub is three allocations).
    ComponentMap::node_type spareEvents_;
    std::uint32_t generation_ = 0;
    std::shared_ptr<const void> life_ = std::make_shared<const char>(0);
};

}  // namespace GamePlay
