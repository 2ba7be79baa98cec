/*
 * Carries an entity through its life: Init joins the battle world and sets up the event hub and
 * the view, the step methods pass time on to components and view while the entity is active, and
 * Dispose undoes the set-up. A pooled entity then goes through Renew before its next Init. The
 * event hub's map node is kept in spareEvents_ between lives, and the view is optional, so its
 * uses are guarded by a null test.
 */
#include "battle/entity/Entity.h"

#include "core/log/BDebug.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/IGameobjectHelper.h"

#include <typeindex>
#include <typeinfo>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

void Entity::SetBattleWorld(IEntityWorld* world)
{
    BattleContext::Current().entityWorld = world;
}

IEntityWorld* Entity::BattleWorld()
{
    return BattleContext::Current().entityWorld;
}

void Entity::FoldState(StateHasher& hasher) const
{
    hasher.Fold(guid);
    hasher.Fold(enable);
    hasher.Fold(active());
    hasher.Fold(TS_Position());
    hasher.Fold(height);
}

IEntityHud* Entity::Hud()
{
    IBattlePresentation* screen = BattleUtil::presentation();
    return screen != nullptr ? screen->GetHud(*this) : nullptr;
}

void Entity::active(bool value)
{
    if (value == sceneActive_)
    {
        return;
    }
    sceneActive_ = value;
    if (mAppear_)
    {
        mAppear_->SetActive(value);
    }
}

void Entity::Init()
{
    enable = true;
    sceneExists_ = true;
    // Read once from the calling thread's context and kept, so Dispose leaves the same world that
    // was joined here, even if SetBattleWorld has been called since.
    m_world_ = BattleWorld();
    if (m_world_)
    {
        m_world_->AddEntity(this);
    }
    const std::type_index events(typeid(EventMgr));
    // The kept hub only when nobody else still holds it and none was added since.
    if (!spareEvents_.empty() && spareEvents_.mapped().use_count() == 1 && !comps_.contains(events))
    {
        auto kept = std::dynamic_pointer_cast<EventMgr>(spareEvents_.mapped());
        kept->Init(this);
        // Inserting the extracted node puts the hub back under its type without allocating a map
        // entry. The list and eventComp_ are filled by hand, since this path bypasses AddBComp.
        comps_.insert(std::move(spareEvents_));
        compList_.push_back(kept);
        Listed(*kept);
        eventComp_ = std::move(kept);
    }
    else
    {
        spareEvents_ = {};
        eventComp_ = IGameobjectHelper::AddBComp<EventMgr>(*this);
    }
    // A view already set through mAppear(...) before Init is initialized and kept; otherwise one
    // is made from appearPath.
    if (mAppear_)
    {
        mAppear_->Initialize();
    }
    else
    {
        LoadAppearance();
    }
}

EntityViews* EntityViews::Current()
{
    return BattleContext::Current().FindSlot<EntityViews>();
}

void Entity::LoadAppearance()
{
    if (appearPath.empty())
    {
        return;
    }
    EntityViews* views = EntityViews::Current();
    if (views == nullptr || !views->make)
    {
        return;
    }
    mAppear_ = views->make(*this);
    if (mAppear_)
    {
        mAppear_->ForceTransform();
    }
}

void Entity::LoadModel(std::string_view path, bool getfullpath)
{
    if (mAppear_)
    {
        mAppear_->LoadModel(path, getfullpath);
    }
}

void Entity::LoadModel(std::string_view path, bool getfullpath, dm::engine::fixmath::FloatVector3 scale,
                       dm::engine::fixmath::FloatVector3 pos)
{
    LoadModel(path, getfullpath);
    if (mAppear_)
    {
        mAppear_->SetModel(scale, pos);
    }
}

dm::engine::fixmath::FloatVector3 Entity::up() const
{
    const auto v = (rotation_ * dm::engine::fixmath::FixedVector3::Up());
    return {v.x.ToFloat(), v.y.ToFloat(), v.z.ToFloat()};
}

dm::engine::fixmath::FloatVector3 Entity::right() const
{
    const auto v = (rotation_ * dm::engine::fixmath::FixedVector3::Right());
    return {v.x.ToFloat(), v.y.ToFloat(), v.z.ToFloat()};
}

void Entity::Simulate(Fixed dt)
{
    if (!active())
    {
        return;
    }
    // A pause stops OnSimulate, and with it the components, but _stffbuff is still stepped below.
    // DoUpdate and LateSimulate do not look at isPause either.
    if (!isPause)
    {
        OnSimulate(dt);
    }
    // Asked again because OnSimulate may have deactivated the entity.
    if (active() && _stffbuff)
    {
        _stffbuff->Simulate(dt);
    }
}

void Entity::OnSimulate(Fixed dt)
{
    IGameobjectHelper::SimulateComps(*this, dt);
}

void Entity::LateSimulate(Fixed dt)
{
    if (active())
    {
        OnLateSimulate(dt);
    }
}

void Entity::OnLateSimulate(Fixed dt)
{
    if (mAppear_)
    {
        mAppear_->OnLateSimulate(dt);
    }
}

void Entity::DoUpdate(Fixed dt)
{
    if (active())
    {
        OnUpdate(dt);
    }
}

void Entity::OnUpdate(Fixed dt)
{
    IGameobjectHelper::UpdateComps(*this, dt);
    if (mAppear_)
    {
        mAppear_->DoUpdate(dt);
    }
}

void Entity::Pause(bool pause)
{
    isPause = pause;
    // Resuming sets the scale to one, whatever it was before the pause.
    timeScale = pause ? Fixed::Zero() : Fixed::One();
    if (mAppear_)
    {
        mAppear_->PauseAnim(pause);
    }
}

void Entity::Reset()
{
    SetHight(Fixed::Zero());
    if (mAppear_)
    {
        mAppear_->OnReset();
    }
    // Forwards, first added first; a reset that removes components ends the walk early.
    for (std::size_t i = 0; i < compList_.size(); ++i)
    {
        // Held by a copy, so a component that removes itself from the list in Reset lives until
        // the call returns.
        std::shared_ptr<IComponent> cp = compList_[i];
        if (cp)
        {
            cp->Reset();
        }
    }
    Pause(false);
}

void Entity::Dispose()
{
    if (!enable)
    {
        return;
    }
    // enable stays true until the teardown ends, so this flag is what stops a nested Dispose, for
    // example one called from a component's own disposal.
    if (disposing_)
    {
        BDebug::LogWarning("Entity::Dispose: entity " + std::to_string(guid) + " is already being disposed");
        return;
    }
    disposing_ = true;
    if (m_world_)
    {
        m_world_->RemoveEntity(this);
    }
    // Taken out of the map before the components are disposed, so that this node survives for the
    // next Init.
    ComponentMap::node_type events = comps_.extract(std::type_index(typeid(EventMgr)));
    IGameobjectHelper::DisposeComps(*this);
    // Kept only when it is the hub the entity was using; any other node is freed on return.
    if (!events.empty() && events.mapped() == eventComp_)
    {
        spareEvents_ = std::move(events);
    }
    sceneExists_ = false;
    // Moved out first, so code that runs during the view's disposal finds mAppear() already null.
    if (auto appear = std::move(mAppear_))
    {
        appear->Dispose();
    }
    m_world_ = nullptr;
    enable = false;
    // Cleared late, so UnRegister calls made while components are disposed still reach the hub.
    // Dropping this reference also lets the count in Init fall to 1.
    eventComp_ = nullptr;
    disposing_ = false;
}

void Entity::Renew()
{
    // Only ever raised, so a holder that stored the number can tell a reused entity from the one
    // it knew at the same address. appearPath and the component containers are left as they are.
    ++generation_;
    guid = 0;
    modelId = 0;
    enable = false;
    isPause = false;
    timeScale = Fixed::One();
    _stffbuff = nullptr;
    height = Fixed::Zero();
    position_ = {};
    rotation_ = {};
    scale_ = dm::engine::fixmath::FixedVector3::One();
    sceneActive_ = true;
    sceneExists_ = true;
}

void Entity::PrepareEvents(std::size_t components)
{
    compList_.reserve(components);
    const std::type_index events(typeid(EventMgr));
    // A spare hub or one in use is enough, so repeated calls make no second one.
    if (!spareEvents_.empty() || comps_.contains(events))
    {
        return;
    }
    // A node can only be had by extracting it from a map, so a temporary one is filled and emptied
    // again.
    ComponentMap made;
    made.emplace(events, IGameobjectHelper::Make<EventMgr>());
    spareEvents_ = made.extract(made.begin());
}

void Entity::Register(std::string_view eventStr, const EventMgr::Handler& callBack)
{
    // Without a hub, as before Init or after Dispose, the registration is silently dropped.
    if (eventComp_)
    {
        eventComp_->Register(eventStr, callBack);
    }
}

void Entity::UnRegister(std::string_view eventStr, const EventMgr::Handler& callBack)
{
    if (eventComp_)
    {
        eventComp_->UnRegister(eventStr, callBack);
    }
}

}  // namespace GamePlay
