#pragma once

#include "engine/loop/Routine.h"

#include "battle/ai/MonsterServices.h"
#include "battle/view/entity/ActorAppear.h"
#include "battle/view/model/MonsterModel.h"

namespace GamePlay
{

class Monster;

/// The view of a PvE monster: its move-speed animation, rising out of the ground and evaporating.
class MonsterAppear : public ActorAppear, public IMonsterAppear
{
public:
    using ActorAppear::ActorAppear;

    Monster* m_monster() const;
    MonsterModel* mModel() const;

    /// The model initialised and hidden, then the snap.
    void LoadModel(std::string_view path, bool getFullPath) override;
    void OnUpdate(dm::engine::fixmath::Fixed dt) override;
    void OnPlayerDead() override;
    /// "MoveSpeed" from the monster's speed over 8, up to 2, nothing below 0.25; kept while it cannot
    /// walk or the animator is off.
    void MoveSpeed();
    /// Underground, then risen and shown (0.5 s and 0.2 s of game time).
    dm::engine::loop::Routine IE_Appear();
    /// Two seconds after "Die": the burst, the model hidden, the view's object put away.
    dm::engine::loop::Routine IE_Death();

    // What the monster asks of its view (it times its own appearance and death).
    void ShowModel(bool show) override;
    void PlayBurst() override;
};

}  // namespace GamePlay
