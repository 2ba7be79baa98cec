#pragma once

#include "battle/ability/AbilityBattle.h"
#include "battle/actions/ActionServices.h"

#include <memory>
#include <vector>

namespace GamePlay
{
class BattleContext;
}

namespace AbilitySystem
{

class ActionWrapper;
class DrawAttackArea;

/// An attack-area indicator: it fills over the record's duration on the frame clock, holds while its
/// runner pauses it, and ends when full or when its runner stops it. Owned by the battle's
/// DrawAreaHost; its runner lists it while it shows.
class DrawAreaBind : public IDrawAreaBind
{
public:
    /// Resolves the action's targets; with none, or a duration of 0 or less ("duration is 0"), nothing.
    /// Otherwise the rectangle indicator for a DrawRectanglArea record, the circle one for the others,
    /// bound to the first target and registered with the action's runner.
    static DrawAreaBind* CreatDraw(ActionWrapper& wrapper, const std::shared_ptr<DrawAttackArea>& record);

    void EndDraw() override;
    /// One rendered frame.
    void Update(float dt);

    bool ended() const { return wrapper_ == nullptr; }
    float elapsed() const { return elapsed_; }
    float duration() const { return duration_; }
    const DrawAttackArea* record() const { return record_.get(); }

private:
    friend class DrawAreaHost;
    std::shared_ptr<ActionWrapper> wrapper_;
    std::shared_ptr<DrawAttackArea> record_;
    std::shared_ptr<IAreaIndicatorView> view_;
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
};

/// The indicators of one battle and their pass, once a rendered frame (a context slot).
class DrawAreaHost
{
public:
    explicit DrawAreaHost(GamePlay::BattleContext& context);
    ~DrawAreaHost();
    DrawAreaHost(const DrawAreaHost&) = delete;
    DrawAreaHost& operator=(const DrawAreaHost&) = delete;

    /// Fills every live indicator by `dt` and drops the ended ones.
    void Pass(float dt);
    const std::vector<std::shared_ptr<DrawAreaBind>>& binds() const { return binds_; }

private:
    friend class DrawAreaBind;
    void Add(std::shared_ptr<DrawAreaBind> bind);

    GamePlay::BattleContext& context_;
    std::vector<std::shared_ptr<DrawAreaBind>> binds_;
    std::vector<std::shared_ptr<DrawAreaBind>> passing_;
    bool started_ = false;
};

}  // namespace AbilitySystem
