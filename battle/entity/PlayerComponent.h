#pragma once

#include "battle/entity/EComponent.h"
#include "battle/entity/IGameobjectHelper.h"

#include <memory>

namespace GamePlay
{

class Actor;

/// A component of a hero.
class IPlayerComponent
{
public:
    virtual ~IPlayerComponent() = default;
    virtual Actor* m_player() const = 0;
    virtual void BindPlayer(Actor* player) = 0;
};

/// Base of the hero's components: stepped only while bound to its hero.
class PlayerComponent : public EComponent, public IPlayerComponent
{
public:
    Actor* m_player() const override { return m_player_; }
    void BindPlayer(Actor* player) override { m_player_ = player; }
    /// The bound hero as T, or none.
    template <typename T>
    T* Player() const
    {
        return dynamic_cast<T*>(m_player_);
    }

    /// The hero forgotten, then the entity component's disposal.
    void Dispose() override
    {
        m_player_ = nullptr;
        EComponent::Dispose();
    }

    void Update(dm::engine::fixmath::Fixed dt) override
    {
        if (m_player_ != nullptr)
        {
            EComponent::Update(dt);
        }
    }
    void Simulate(dm::engine::fixmath::Fixed dt) override
    {
        if (m_player_ != nullptr)
        {
            EComponent::Simulate(dt);
        }
    }

protected:
    friend struct ComponentSteps;

    void OnSimulate(dm::engine::fixmath::Fixed) override {}
    void OnUpdate(dm::engine::fixmath::Fixed) override {}

    Actor* m_player_ = nullptr;
};

/// The hero's component of type T (made and registered when missing), bound to the hero every time.
template <typename T>
std::shared_ptr<T> AddPlayerComp(Actor& player);

}  // namespace GamePlay

#include "battle/entity/Actor.h"

template <typename T>
std::shared_ptr<T> GamePlay::AddPlayerComp(Actor& player)
{
    std::shared_ptr<T> comp = IGameobjectHelper::AddBComp<T>(player);
    comp->BindPlayer(&player);
    return comp;
}
