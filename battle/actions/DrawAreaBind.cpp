#include "battle/actions/DrawAreaBind.h"

#include "core/log/BDebug.h"

#include "battle/ability/ActionWrapper.h"
#include "battle/ability/BaseRunner.h"
#include "battle/ability/EffectActions.h"
#include "battle/entity/BattleContext.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleScheduler.h"

#include <algorithm>

namespace AbilitySystem
{

namespace
{

// The battle's own frame time, not the process's: battles on other threads have frames of their own.
dm::engine::loop::Routine Passes(DrawAreaHost& host, GamePlay::BattleContext& context)
{
    for (;;)
    {
        const auto* engine = context.FindSlot<GamePlay::World::BattleEngine>();
        host.Pass(engine != nullptr ? engine->ScaledDelta() : 0.0f);
        co_await dm::engine::loop::WaitFrame();
    }
}

}  // namespace

DrawAreaBind* DrawAreaBind::CreatDraw(ActionWrapper& wrapper, const std::shared_ptr<DrawAttackArea>& record)
{
    const auto targets = wrapper.GetTargets();
    if (targets->empty() || !targets->front() || !record)
    {
        return nullptr;
    }
    const float duration = BaseRunner::Read(record->duration, "duration");
    if (duration <= 0.0f)
    {
        BDebug::Log("duration is 0");
        return nullptr;
    }
    const auto runner = wrapper.runner.lock();
    if (!runner)
    {
        return nullptr;
    }
    const bool rectangle = &record->Class() == &DrawRectanglArea::StaticClass();
    const auto& first = targets->front();
    auto bind = std::make_shared<DrawAreaBind>();
    if (IAbilityPresentation* view = AbilityActionServices::Current().presentation)
    {
        bind->view_ = view->SpawnIndicator(
            rectangle ? "Powerup/AttackArea/RectangleArea" : "Powerup/AttackArea/CircleArea", *record,
            first->Unit(), first->point());
    }
    bind->wrapper_ = ActionWrapper::Copy(wrapper);
    bind->record_ = record;
    bind->duration_ = duration;
    DrawAreaBind* raw = bind.get();
    GamePlay::BattleContext::Current().Slot<DrawAreaHost>().Add(std::move(bind));
    runner->AddDrawAreaBind(raw);
    return raw;
}

void DrawAreaBind::Update(float dt)
{
    if (ended() || Pause)
    {
        return;
    }
    elapsed_ += dt;
    if (view_)
    {
        view_->Fill(std::min(1.0f, elapsed_ / duration_));
    }
    if (elapsed_ >= duration_)
    {
        EndDraw();
    }
}

void DrawAreaBind::EndDraw()
{
    if (ended())
    {
        return;
    }
    auto wrapper = std::move(wrapper_);
    wrapper_.reset();
    if (const auto runner = wrapper->runner.lock())
    {
        runner->RemoveDrawAreaBind(this);
    }
    ActionWrapper::Recycle(std::move(wrapper));
    record_.reset();
    if (view_)
    {
        view_->Recycle();
        view_.reset();
    }
}

DrawAreaHost::DrawAreaHost(GamePlay::BattleContext& context) : context_(context) {}

DrawAreaHost::~DrawAreaHost()
{
    // The runners must not keep indicators that are gone; the wrappers go with the battle's pools.
    for (const auto& bind : binds_)
    {
        if (bind->wrapper_)
        {
            if (const auto runner = bind->wrapper_->runner.lock())
            {
                runner->RemoveDrawAreaBind(bind.get());
            }
        }
    }
}

void DrawAreaHost::Add(std::shared_ptr<DrawAreaBind> bind)
{
    binds_.push_back(std::move(bind));
    if (!started_)
    {
        started_ = true;
        context_.Slot<GamePlay::World::BattleScheduler>().StartTask(Passes(*this, context_));
    }
}

void DrawAreaHost::Pass(float dt)
{
    // An indicator that ends may start another: walk a copy, kept between passes so none allocates.
    passing_.assign(binds_.begin(), binds_.end());
    for (const auto& bind : passing_)
    {
        bind->Update(dt);
    }
    passing_.clear();
    std::erase_if(binds_, [](const auto& bind) { return bind->ended(); });
}

}  // namespace AbilitySystem
