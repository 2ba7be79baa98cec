/*
 * Drives a monster's model from its entity and times two routines, one for rising and one for
 * death. LoadModel leaves the model hidden until IE_Appear or ShowModel reveals it. Both routines
 * fetch the model, services or view object again after a wait, because these may have gone in the
 * meantime.
 */
#include "battle/view/entity/MonsterAppear.h"

#include "battle/ai/Monster.h"
#include "battle/view/core/ViewServices.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::scene::Vector3;

Monster* MonsterAppear::m_monster() const
{
    return dynamic_cast<Monster*>(m_entity);
}

MonsterModel* MonsterAppear::mModel() const
{
    return dynamic_cast<MonsterModel*>(Model());
}

void MonsterAppear::LoadModel(std::string_view path, bool getFullPath)
{
    AppearModel<ModelBase>::LoadModel(path, getFullPath);
    if (ModelBase* m = Model())
    {
        m->InitModel();
        m->IsVisible(false);
    }
    // Loading put the model at its local origin; the snap restores the entity's height at once.
    ForceTransform();
}

void MonsterAppear::OnUpdate(Fixed dt)
{
    ActorAppear::OnUpdate(dt);
    MoveSpeed();
}

void MonsterAppear::MoveSpeed()
{
    Monster* monster = m_monster();
    ModelBase* m = Model();
    dm::engine::render::Animator* animator = m != nullptr ? m->anim() : nullptr;
    if (monster == nullptr || animator == nullptr || !animator->IsActiveAndEnabled() || !monster->canWalk())
    {
        return;
    }
    // Speed 12 gives 1.5, speed 20 is capped at 2, and speed 2 gives exactly 0.25, which already
    // counts as standing still.
    Fixed r = Min(monster->velocity.Magnitude() / Fixed::FromInt(8), Fixed::FromInt(2));
    if (r <= Fixed::FromFloat(0.25f))
    {
        r = Fixed::Zero();
    }
    m->SetFloat("MoveSpeed", r.ToFloat());
}

void MonsterAppear::OnPlayerDead()
{
    ActorAppear::OnPlayerDead();
    if (ModelBase* m = Model())
    {
        m->SetTrigger("Die");
    }
    ViewServices* views = Services();
    if (views != nullptr && ViewObject() != nullptr)
    {
        // The routine is tied to the view's anchor, and reusing an existing anchor keeps a pooled
        // object from collecting one per death.
        views->Routines().Start(IE_Death(), &ViewObject()->GetOrAddComponent<ViewAnchor>());
    }
}

dm::engine::loop::Routine MonsterAppear::IE_Appear()
{
    if (ModelBase* m = Model())
    {
        m->IsVisible(false);
        // Clears a trigger still pending from an earlier spawn before setting it afresh.
        m->ResetTrigger("Underground");
        m->SetTrigger("Underground");
    }
    co_await dm::engine::loop::WaitSeconds(0.5);
    if (ModelBase* m = Model())
    {
        m->SetTrigger("Spawn");
        m->IsVisible(true);
    }
    co_await dm::engine::loop::WaitSeconds(0.2);
}

dm::engine::loop::Routine MonsterAppear::IE_Death()
{
    co_await dm::engine::loop::WaitSeconds(1.0);
    co_await dm::engine::loop::WaitSeconds(1.0);
    // The burst takes the view's position while the object is still active; the model and then the
    // whole view object are switched off after it.
    PlayBurst();
    ShowModel(false);
    if (auto* go = ViewObject())
    {
        go->SetActive(false);
    }
}

void MonsterAppear::ShowModel(bool show)
{
    if (ModelBase* m = Model())
    {
        m->IsVisible(show);
    }
}

void MonsterAppear::PlayBurst()
{
    if (ViewServices* views = Services())
    {
        views->PlayEffect("SpawnBurst", mTransform() != nullptr ? mTransform()->Position() : Vector3{},
                          nullptr);
    }
}

}  // namespace GamePlay
