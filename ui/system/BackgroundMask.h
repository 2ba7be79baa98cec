#pragma once

#include "engine/loop/CoroutineRunner.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Quillmere::UI
{

/// While enabled, a large dimming panel lies just behind the element (two frames after each enabling)
/// and swallows clicks on it.
class BackgroundMask : public dm::engine::scene::Component
{
public:
    static constexpr float MASK_SIZE = 10000.0f;

    dm::engine::scene::Color color{0.0f, 0.0f, 0.0f, 0.8f};
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> m_tranform;
    /// The element's parent (its object: transforms are reached through their objects).
    dm::engine::scene::Ref<dm::engine::scene::GameObject> m_parentTransform;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> mMaskGo;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    dm::engine::loop::Routine Build();
    void DestroyMask();
    dm::engine::loop::CoroutineId task_;
};

}  // namespace Quillmere::UI
