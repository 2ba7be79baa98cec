#pragma once

#include "generated/lobby/enums/ILDefineKinds.h"

namespace Quillmere::Core
{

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
