#pragma once

#include "engine/scene/Transform.h"
#include "engine/scene/Vector3.h"

#include "assets/lookup/ResUtil.h"

#include <functional>
#include <string_view>

/// What every battle adornment's `Adorn::Load<T>` does: spawns the template at a project path through
/// the scene-object pool under the battle's appearance parent (at the origin, unrotated), then binds it
/// to the owner transform it follows with the adornment's `Init`. The battle sets the parent slot when
/// its appearance parent exists. Main thread.
class AdornLoader
{
public:
    /// The battle's appearance parent (BattleUtil::appearanceParent); unset or null: a scene root.
    static inline std::function<dm::engine::scene::Transform*()> appearanceParent;

    /// The adornment, bound to `transf`; null (logged by the facade) when the template does not spawn.
    template <typename T>
    static T* Load(std::string_view path, dm::engine::scene::Transform* transf)
    {
        dm::engine::scene::Transform* parent = appearanceParent ? appearanceParent() : nullptr;
        T* adorn = ResUtil::SpawnPool<T>(path, true, parent, dm::engine::scene::Vector3::Zero(),
                                         ResUtil::kNoRotation, 0);
        if (adorn != nullptr)
        {
            adorn->Init(transf);
        }
        return adorn;
    }
};
