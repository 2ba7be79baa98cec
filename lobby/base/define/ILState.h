#pragma once

namespace Quillmere::Core
{

/// The lobby's game states: log-in 0, hall 1, battle 2.
enum class ILGameState : int
{
    Login = 0,
    Hall = 1,
    Battle = 2,
};

/// Base of the three lobby game states; every step is empty here.
class ILState
{
public:
    virtual ~ILState() = default;
    virtual void Init() {}
    virtual void OnEnter() {}
    virtual void Freeze() {}
    virtual void UnFreeze() {}
    virtual void OnExit() {}
    virtual void Destroy() {}
};

}  // namespace Quillmere::Core
