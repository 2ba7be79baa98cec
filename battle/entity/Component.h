#pragma once

#include "battle/entity/IComponent.h"

#include <type_traits>

namespace GamePlay
{

class Component;
class EComponent;
class PlayerComponent;

/// Judges from T's declarations which of the owner's walks can do something for a T: a walk does
/// nothing when T's step is one of the bases' (they only test and call the callback) and its callback
/// is one of the bases' empty ones. Any other declaration between T and the bases, or one the judge
/// cannot see (hidden by access or an overload), counts as doing something.
struct ComponentSteps
{
    template <typename M, typename... Bases>
    static constexpr bool kOneOf = (std::is_same_v<M, void (Bases::*)(dm::engine::fixmath::Fixed)> || ...);

    template <typename T>
    static constexpr std::uint8_t Of()
    {
        const bool simulateDoesNothing = requires
        {
            requires kOneOf<decltype(&T::Simulate), Component, EComponent, PlayerComponent>;
            requires kOneOf<decltype(&T::OnSimulate), Component, PlayerComponent>;
        };
        const bool updateDoesNothing = requires
        {
            requires kOneOf<decltype(&T::Update), Component, EComponent, PlayerComponent>;
            requires kOneOf<decltype(&T::OnUpdate), Component, PlayerComponent>;
        };
        return static_cast<std::uint8_t>((simulateDoesNothing ? 0 : IComponent::kSimulateStep) |
                                         (updateDoesNothing ? 0 : IComponent::kUpdateStep));
    }
};

/// Base of every component. The interface's Init, Reset and Dispose are the overridable ones.
class Component : public IComponent
{
public:
    IGameobject* go() const override { return _go; }
    bool enabel() const override { return _enable; }
    /// A real change runs OnEnable or OnDisable.
    void enabel(bool value) override;
    /// Owner set and enabled directly, without OnEnable.
    void Init(IGameobject* igo) override;
    void Reset() override {}
    void Update(dm::engine::fixmath::Fixed dt) override;
    void Simulate(dm::engine::fixmath::Fixed dt) override;
    /// Disabled (OnDisable when it was enabled), then the owner cleared.
    void Dispose() override;

protected:
    friend struct ComponentSteps;

    virtual void OnEnable() {}
    virtual void OnUpdate(dm::engine::fixmath::Fixed) {}
    virtual void OnSimulate(dm::engine::fixmath::Fixed) {}
    virtual void OnDisable() {}

    IGameobject* _go = nullptr;
    bool _enable = false;
};

}  // namespace GamePlay
