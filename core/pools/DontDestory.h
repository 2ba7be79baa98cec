#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Framework::Util
{

/// Marks the scene object it sits on to survive scene loads.
class DontDestory : public dm::engine::scene::Component
{
protected:
    void Awake() override { GetWorld().DontDestroyOnLoad(GetGameObject()); }
};

}  // namespace Framework::Util
