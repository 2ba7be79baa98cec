#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BuffParam.h"
#include "battle/entity/BuffType.h"

namespace GamePlay
{

/// A timed status effect on an actor. The buff manager lists it, starts it with its numbers, steps its
/// timer and unlists it the step after it ended. A duration of 0 or less never times out.
class Buff : public IBuff
{
public:
    using Fixed = dm::engine::fixmath::Fixed;

    BuffType buffType() const override { return buffType_; }
    void buffType(BuffType v) { buffType_ = v; }
    bool enable() const override { return enable_; }
    void enable(bool v) { enable_ = v; }
    int currentOverlay() const override { return currentOverlay_; }
    void currentOverlay(int v) { currentOverlay_ = v; }
    Fixed duration() const override { return duration_; }
    void duration(Fixed v) { duration_ = v; }
    Fixed leftTimer() const override { return leftTimer_; }
    void leftTimer(Fixed v) { leftTimer_ = v; }
    /// Who applied it, while that actor exists (a monster goes with its round; its buffs may last).
    Actor* caster() const override { return caster_.Get(); }
    void caster(Actor* v) { caster_ = v; }
    /// The guid of who applied it, also once that actor is gone; 0 for none.
    std::int64_t casterGuid() const { return caster_.guid(); }
    bool hasCaster() const { return caster_.IsSet(); }
    Actor* mActor() const { return mActor_; }
    void mActor(Actor* v) { mActor_ = v; }
    Fixed startTimer() const { return startTimer_; }

    /// Its numbers; empty lists when the adder gave none.
    BuffParam m_data;

    /// Enabled, timers from the start. Every class calls it first.
    virtual void OnStart();
    void TryBreak() override {}
    virtual void OnRefresh() {}
    virtual void OnExecute() {}
    virtual void OnUpdata(Fixed /*dt*/) {}
    virtual void OnSimulate(Fixed /*dt*/) {}
    /// Disabled, counters and references cleared, its numbers dropped.
    virtual void OnEnd();

    /// Once per battle step: the timer, then the class's step unless the timer ended the buff.
    void Simulate(Fixed dt);
    /// Once per rendered frame while enabled.
    void Updata(Fixed dt);

    /// The actor's property; 0 without an actor or a statistics record.
    static Fixed GetProperty(const Actor* actor, PropertyType type);

protected:
    ActorRef caster_;
    Actor* mActor_ = nullptr;
    BuffType buffType_ = BuffType::None;
    bool enable_ = false;
    Fixed duration_;
    Fixed startTimer_;
    Fixed leftTimer_;
    int currentOverlay_ = 0;
};

}  // namespace GamePlay
